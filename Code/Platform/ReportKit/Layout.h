// A report layout as the kit holds it in memory: the page, the page objects and the named
// tables with their line definitions. LayoutFile.cpp reads and writes it as XML (the format is
// described there). Lengths are millimetres; object positions count from the top-left corner of
// the area inside the page margins.
#pragma once

#include "Condition.h"
#include "TextPattern.h"

#include <QFont>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>

#include <array>
#include <vector>

namespace ReportKit {

// The paper sizes a layout names rather than gives in millimetres.
struct NamedPaper {
    const char* name;
    QPageSize::PageSizeId id;
};
inline constexpr std::array<NamedPaper, 5> kNamedPapers = {{{"A3", QPageSize::A3},
                                                            {"A4", QPageSize::A4},
                                                            {"A5", QPageSize::A5},
                                                            {"Letter", QPageSize::Letter},
                                                            {"Legal", QPageSize::Legal}}};

struct FontSpec {
    QString family = QStringLiteral("Sans Serif");
    double size = 10.0;  // points
    bool bold = false;
    bool italic = false;

    QFont ToFont() const;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

enum class ObjectKind { Text, Picture, Line, Rectangle, Drawing };

struct PageObject {
    ObjectKind kind = ObjectKind::Text;
    QString name;  // optional; the name EnableObject switches it by
    QRectF rect;
    CCondition condition;  // on variables
    CTextPattern text;     // a text object's text
    FontSpec font;
    Qt::Alignment align = Qt::AlignLeft;
    QString file;      // a picture from this file, relative to the layout's folder
    QString variable;  // a picture from this drawing variable; the variable of a user-drawn object
    double pen = 0.2;  // width of a line or a rectangle's border
};

struct Column {
    double width = 20.0;
    Qt::Alignment align = Qt::AlignLeft;
    QString format;  // for the names of its text that bring no pattern of their own
    CTextPattern text;
    CCondition condition;
    // A text wider than the column goes on under itself, a line of the row's height each, and
    // the table line grows to hold it; otherwise it is cut, and ends in an ellipsis.
    bool wrap = false;
};

// A kind of table line: the first definition whose condition holds for the fields and
// variables of the moment prints the line.
struct RowDefinition {
    CCondition condition;
    double height = 5.0;
    FontSpec font;
    std::vector<Column> columns;
};

struct TableObject {
    QString name;
    QRectF rect;
    std::vector<RowDefinition> rows;
    // Printed at the end of the table; its height stays free at the foot of every page.
    std::vector<RowDefinition> footer;

    double FooterHeight() const;
};

struct Layout {
    QPageSize pageSize{QPageSize::A4};
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins{10, 10, 10, 10};
    std::vector<PageObject> objects;
    std::vector<TableObject> tables;

    // The page as printed, turned by the orientation.
    QSizeF PageSizeMm() const;
    // Every name a text, condition, picture or column of the layout names, each once.
    QStringList UsedNames() const;
};

// kitOK; kitLayoutNotFound when the file does not exist; kitNotALayout, with the reason and the
// line in *error, for any other file.
int ReadLayout(const QString& path, Layout& layout, QString* error = nullptr);
// False, with the reason in *error, when the file cannot be written.
bool WriteLayout(const Layout& layout, const QString& path, QString* error = nullptr);
// Whether the file holds a report layout (its first element is <layout>), whatever its name;
// a link is followed.
bool HoldsLayout(const QString& path);

} // namespace ReportKit
