// The designer's editing operations on a layout in memory, apart from its widgets: finding the
// item a path leads to, adding, removing and reordering items by their paths, which of those the
// chosen item allows, and moving and resizing page objects and tables as a mouse drags them on
// the sample page. Positions are millimetres from the top-left corner of the area inside the
// page margins, as the layout keeps them. The property panel's edits are in LayoutProperties.h.
#pragma once

#include "Layout.h"
#include "LayoutCheck.h"
#include "Names.h"

#include <QPointF>
#include <QRectF>
#include <QString>

#include <optional>
#include <vector>

namespace ReportKit {

// The item a path leads to; null when it leads to none. A line definition's path and its
// columns' paths lead to their table and their list of lines (the footer lines for a footer
// path), a column's path to its line as well.
PageObject* ObjectAt(Layout& layout, const LayoutPath& path);
const PageObject* ObjectAt(const Layout& layout, const LayoutPath& path);
TableObject* TableAt(Layout& layout, const LayoutPath& path);
const TableObject* TableAt(const Layout& layout, const LayoutPath& path);
std::vector<RowDefinition>* RowsAt(Layout& layout, const LayoutPath& path);
const std::vector<RowDefinition>* RowsAt(const Layout& layout, const LayoutPath& path);
RowDefinition* RowAt(Layout& layout, const LayoutPath& path);
const RowDefinition* RowAt(const Layout& layout, const LayoutPath& path);
Column* ColumnAt(Layout& layout, const LayoutPath& path);
const Column* ColumnAt(const Layout& layout, const LayoutPath& path);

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

    // What the designer's commands may do with the chosen item: remove it, move it one place up
    // or down its list, add a line definition or a footer line to its table, a column to its line.
    struct Commands {
        bool remove = false;
        bool up = false;
        bool down = false;
        bool addRow = false;
        bool addColumn = false;
        friend bool operator==(const Commands&, const Commands&) = default;
    };

    explicit CLayoutEditor(Layout& layout) : m_layout(layout) {}

    // A report whose layout has not been made yet starts from this: the default page with one
    // table over the area below a band of 20 mm left free for a heading.
    static Layout NewLayout();
    // The variable a new user drawing shows: the first variable of the user drawing type.
    static QString DrawingVariable(const std::vector<NameEntry>& names);

    Commands CommandsFor(const LayoutPath& path) const;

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
    // What a press of the mouse at the point takes hold of: the chosen item's frame where the
    // point is within grip of it, even under another item, so that a chosen item stays in hand;
    // otherwise the item ItemAt finds there, which the designer then chooses. Nothing when the
    // press hits no item.
    struct Grab {
        LayoutPath path;
        Handle handle = Handle::None;
        QRectF frame;  // as the press found it
    };
    std::optional<Grab> GrabAt(const LayoutPath& chosen, QPointF point, double grip, int tableShown) const;
    // Drags the handle of the item's frame, as it was when the drag began, by delta; the frame
    // stays inside the area and no smaller than kSmallestMm, and its lengths are rounded to
    // kStepMm. The new frame, or nothing for an item without one.
    std::optional<QRectF> Drag(const LayoutPath& path, Handle handle, const QRectF& start, QPointF delta);

    // Where the item stands on the sample page that shows the table tableShown (-1: none), in
    // millimetres from the page's corner, as the designer frames it there. A page object stands on
    // every page. A table's items stand only on its own page: its line definitions one below the
    // other, footer lines last, each the table's width and its own height, a column beside the
    // columns before it; a line that no longer fits in the table's frame is not shown. A frame
    // thinner than a millimetre is widened to one so that it shows. Nothing for the page.
    std::optional<QRectF> FrameOnPage(const LayoutPath& path, int tableShown) const;

private:
    QSizeF Area() const;
    QRectF* RectOf(const LayoutPath& path);

    Layout& m_layout;
};

} // namespace ReportKit
