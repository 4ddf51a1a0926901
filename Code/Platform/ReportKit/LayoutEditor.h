// The designer's editing operations on a layout in memory, apart from its widgets: adding,
// removing and reordering items by their paths, and moving and resizing page objects and tables
// as a mouse drags them on the sample page. Positions are millimetres from the top-left corner
// of the area inside the page margins, as the layout keeps them.
#pragma once

#include "Layout.h"
#include "LayoutCheck.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>

namespace ReportKit {

class CLayoutEditor {
public:
    // What can be added: a page object of a kind, a table, a line definition or a footer line
    // of a table, a column of a line.
    enum class NewItem { Text, Picture, Line, Rectangle, Drawing, Table, Row, FooterRow, Column };
    // The part of an item's frame a drag takes hold of: the whole item, an edge or a corner.
    enum class Handle { None, Body, Left, Top, Right, Bottom, TopLeft, TopRight, BottomLeft, BottomRight };

    // Lengths a drag ends on are rounded to this, the designer's number fields' step.
    static constexpr double kStepMm = 0.1;
    // No frame is dragged smaller than this; a line may have no height or no width.
    static constexpr double kSmallestMm = 1.0;

    explicit CLayoutEditor(Layout& layout) : m_layout(layout) {}

    // Adds after the chosen item of the same kind (or at the end of its list) and returns the
    // new item's path; nothing when the chosen item has no place for the kind. A new user drawing
    // shows drawingVariable.
    std::optional<LayoutPath> Add(const LayoutPath& chosen, NewItem kind, const QString& drawingVariable = {});
    // Removes the item; the path of the item to choose next, or nothing when there was nothing to
    // remove there (the page itself included).
    std::optional<LayoutPath> Remove(const LayoutPath& path);
    // One place earlier (step -1) or later (step 1) among the items of its list; the item's new
    // path, or nothing at either end.
    std::optional<LayoutPath> Reorder(const LayoutPath& path, int step);

    // The frame of a page object or a table; nothing for any other item.
    std::optional<QRectF> Rect(const LayoutPath& path) const;
    // The topmost page object or table whose frame holds the point (within grip millimetres of a
    // thin one); only the table tableShown among the tables, as the sample page shows one.
    std::optional<LayoutPath> ItemAt(QPointF point, double grip, int tableShown) const;
    // The handle of the frame under the point: corners and edges within grip of them.
    static Handle HandleAt(const QRectF& frame, QPointF point, double grip);
    // Drags the handle of the item's frame, as it was when the drag began, by delta; the frame
    // stays inside the area and no smaller than kSmallestMm, and its lengths are rounded to
    // kStepMm. The new frame, or nothing for an item without one.
    std::optional<QRectF> Drag(const LayoutPath& path, Handle handle, const QRectF& start, QPointF delta);

private:
    QSizeF Area() const;
    QRectF* RectOf(const LayoutPath& path);
    std::vector<RowDefinition>* RowsOf(const LayoutPath& path);
    RowDefinition* RowOf(const LayoutPath& path);

    Layout& m_layout;
};

} // namespace ReportKit
