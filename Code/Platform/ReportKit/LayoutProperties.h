// The designer's property panel apart from its widgets: which properties the chosen item has,
// and setting them on the layout in memory. A text or a condition that does not parse leaves
// the layout as it was, so the layout never holds what its file could not.
#pragma once

#include "Layout.h"
#include "LayoutCheck.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QSizeF>
#include <QString>

namespace ReportKit {

class CLayoutProperties {
public:
    // What the panel edits. Font stands for the family, size, bold and italic; Page for the
    // paper, its size, the orientation and the margins.
    enum class Property { Name, Text, Condition, Format, File, Variable, X, Y, Width, Height, Pen, Font, Align, Page };

    // The paper index that stands for a size of the user's own, after the named papers.
    static constexpr int kOtherPaper = static_cast<int>(kNamedPapers.size());

    explicit CLayoutProperties(Layout& layout) : m_layout(layout) {}

    // Whether the panel shows the property for the item.
    bool Has(const LayoutPath& path, Property property) const;

    // Sets a text property (Name, Text, Condition, Format, File or Variable) of the item; names,
    // files and variables lose their surrounding blanks. False, with the parser's reason in
    // *error and the layout unchanged, for a text or condition that does not parse; true
    // otherwise, also when the item has no such property.
    bool SetText(const LayoutPath& path, Property property, const QString& text, QString* error = nullptr);
    // Sets a number property (X, Y, Width, Height or Pen); X and Y move the frame, Width and
    // Height resize it from its top-left corner. False when the item has no such property.
    bool SetNumber(const LayoutPath& path, Property property, double value);
    // The font of a text object or a line definition; a family of blanks is the default family.
    // False for any other item.
    bool SetFont(const LayoutPath& path, const FontSpec& font);
    // The alignment of a text object or a column; false for any other item.
    bool SetAlignment(const LayoutPath& path, Qt::Alignment align);

    // The index of the layout's paper among the named papers, or kOtherPaper.
    static int PaperIndex(const QPageSize& pageSize);
    // The named paper of that index; any other index is a paper of exactly sizeMm.
    static QPageSize PaperOf(int index, const QSizeF& sizeMm);
    void SetPage(int paper, const QSizeF& sizeMm, QPageLayout::Orientation orientation, const QMarginsF& margins);

private:
    Layout& m_layout;
};

} // namespace ReportKit
