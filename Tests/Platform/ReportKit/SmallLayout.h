// The small layout the designer's editing tests work on, and how a failed expectation prints a
// path in it.
#pragma once

#include <ReportKit/Layout.h>
#include <ReportKit/LayoutCheck.h>

#include <ostream>

namespace ReportKit {

inline void PrintTo(const LayoutPath& path, std::ostream* os)
{
    *os << "{kind " << path.kind << ", object " << path.object << ", row " << path.row << (path.footer ? " footer" : "")
        << ", column " << path.column << "}";
}

} // namespace ReportKit

namespace KitTest {

// A page of 100 x 60 mm with margins of 10 mm: an area of 80 x 40 mm. A text, a line and a
// rectangle; table A with two line definitions (two columns and one) and a footer line, table B
// with one line definition.
inline ReportKit::Layout SmallLayout()
{
    using namespace ReportKit;
    Layout layout;
    layout.pageSize = QPageSize(QSizeF(100, 60), QPageSize::Millimeter, {}, QPageSize::ExactMatch);
    layout.margins = QMarginsF(10, 10, 10, 10);
    const auto object = [](ObjectKind kind, QRectF rect) {
        PageObject o;
        o.kind = kind;
        o.rect = rect;
        return o;
    };
    layout.objects = {object(ObjectKind::Text, {0, 0, 30, 5}), object(ObjectKind::Line, {10, 20, 40, 0}),
                      object(ObjectKind::Rectangle, {50, 10, 20, 20})};
    TableObject a;
    a.name = QStringLiteral("A");
    a.rect = QRectF(0, 10, 80, 30);
    a.rows = {RowDefinition{}, RowDefinition{}};
    a.rows[0].columns = {Column{}, Column{}};
    a.rows[1].columns = {Column{}};
    a.footer = {RowDefinition{}};
    TableObject b;
    b.name = QStringLiteral("B");
    b.rect = QRectF(0, 20, 40, 20);
    b.rows = {RowDefinition{}};
    layout.tables = {a, b};
    return layout;
}

} // namespace KitTest
