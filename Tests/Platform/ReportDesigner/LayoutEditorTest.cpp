// The designer's editing operations on a small layout, case by case: where an added item goes,
// what is chosen after a removal, reordering at the ends of a list, which handle of a frame the
// mouse takes hold of, which item it hits, and where a drag leaves a frame.
#include <ReportKit/LayoutEditor.h>

#include "SmallLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace ReportKit;
using Handle = CLayoutEditor::Handle;
using NewItem = CLayoutEditor::NewItem;
using KitTest::SmallLayout;

// The layout's items in short: the objects' kinds, then each table with the column counts of its
// line definitions and, after "|", of its footer lines.
std::string Shape(const Layout& layout)
{
    std::string shape;
    // Each object adds one letter, picked from the string by the integer value of its kind, so the
    // kinds' order must match the letters; by the add cases, a new text shows as T and a new
    // drawing as D.
    for (const PageObject& o : layout.objects)
        shape += "TPLRD"[static_cast<int>(o.kind)];
    // Each table adds " name(", one digit per line definition, "|", one digit per footer line,
    // then ")". For example, kStart's table A has lines of 2 and 1 columns and one footer line of
    // 0 columns.
    for (const TableObject& t : layout.tables) {
        shape += " " + t.name.toStdString() + "(";
        for (const RowDefinition& r : t.rows)
            shape += std::to_string(r.columns.size());
        shape += "|";
        for (const RowDefinition& r : t.footer)
            shape += std::to_string(r.columns.size());
        shape += ")";
    }
    return shape;
}

// A default path means the page itself: Add puts a new item last for it, while Remove and Reorder
// refuse it.
const LayoutPath kPage{};
// SmallLayout's shape: three objects, table A with line definitions of 2 and 1 columns and one
// empty footer line, and table B with one empty line definition and no footer.
constexpr const char* kStart = "TLR A(21|0) B(0|)";

// added is the path Add must return, or nullopt where that kind cannot go under the chosen item;
// shape is the layout afterwards, kStart when nothing changed.
struct AddCase {
    const char* name;
    LayoutPath chosen;
    NewItem kind;
    std::optional<LayoutPath> added;
    const char* shape;
};

class EditorAdd : public testing::TestWithParam<AddCase> {};

TEST_P(EditorAdd, GoesAfterTheChosenItemOrAtTheEndOfItsList)
{
    Layout layout = SmallLayout();
    // Guards every case's expected shape, so a change to SmallLayout fails here first rather than
    // in each shape comparison.
    ASSERT_EQ(Shape(layout), kStart);
    const AddCase& c = GetParam();
    // The third argument is the variable a new drawing takes; only drawings are checked for it
    // below.
    EXPECT_EQ(CLayoutEditor(layout).Add(c.chosen, c.kind, QStringLiteral("Formula.Diagram")), c.added);
    EXPECT_EQ(Shape(layout), c.shape);
    // c.added is tested first because it is dereferenced for the object index.
    if (c.kind == NewItem::Drawing && c.added) {
        EXPECT_EQ(layout.objects[static_cast<size_t>(c.added->object)].variable, "Formula.Diagram");
    }
}

// The paths read kind, then numbers: {Column, 0, 0, false, 1} is column 1 of line definition 0 of
// table 0, outside the footer. Adding a Row with that column chosen puts an empty line definition
// at index 1, so A(21) becomes A(201). With the page chosen, a drawing goes after the three
// objects, at index 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorAdd,
    testing::Values(
        AddCase{"TextAfterTheChosenObject", {LayoutPath::Object, 0}, NewItem::Text, LayoutPath{LayoutPath::Object, 1},
                "TTLR A(21|0) B(0|)"},
        AddCase{"DrawingWithThePageChosenGoesLast", kPage, NewItem::Drawing, LayoutPath{LayoutPath::Object, 3},
                "TLRD A(21|0) B(0|)"},
        AddCase{"TableAfterTheTableOfTheChosenLine", {LayoutPath::Row, 0, 1}, NewItem::Table,
                LayoutPath{LayoutPath::Table, 1}, "TLR A(21|0) Table(|) B(0|)"},
        AddCase{"TableWithAnObjectChosenGoesLast", {LayoutPath::Object, 1}, NewItem::Table,
                LayoutPath{LayoutPath::Table, 2}, "TLR A(21|0) B(0|) Table(|)"},
        AddCase{"LineDefinitionAfterTheLineOfTheChosenColumn", {LayoutPath::Column, 0, 0, false, 1}, NewItem::Row,
                LayoutPath{LayoutPath::Row, 0, 1}, "TLR A(201|0) B(0|)"},
        AddCase{"FooterLineWithALineChosenGoesLastInTheFooter", {LayoutPath::Row, 0, 0}, NewItem::FooterRow,
                LayoutPath{LayoutPath::Row, 0, 1, true}, "TLR A(21|00) B(0|)"},
        AddCase{"ColumnAfterTheChosenColumn", {LayoutPath::Column, 0, 0, false, 0}, NewItem::Column,
                LayoutPath{LayoutPath::Column, 0, 0, false, 1}, "TLR A(31|0) B(0|)"},
        AddCase{"ColumnWithALineChosenGoesLast", {LayoutPath::Row, 1, 0}, NewItem::Column,
                LayoutPath{LayoutPath::Column, 1, 0, false, 0}, "TLR A(21|0) B(1|)"},
        AddCase{"NoLineDefinitionForAnObject", {LayoutPath::Object, 0}, NewItem::Row, std::nullopt, kStart},
        AddCase{"NoColumnForATable", {LayoutPath::Table, 0}, NewItem::Column, std::nullopt, kStart},
        AddCase{"NoColumnForALineThatIsNotThere", {LayoutPath::Row, 0, 5}, NewItem::Column, std::nullopt, kStart}),
    [](const testing::TestParamInfo<AddCase>& info) { return std::string(info.param.name); });

// next is what Remove returns as the choice afterwards, or nullopt when nothing was removed.
struct RemoveCase {
    const char* name;
    LayoutPath path;
    std::optional<LayoutPath> next;
    const char* shape;
};

class EditorRemove : public testing::TestWithParam<RemoveCase> {};

TEST_P(EditorRemove, ChoosesTheItemThatTakesItsPlace)
{
    Layout layout = SmallLayout();
    const RemoveCase& c = GetParam();
    EXPECT_EQ(CLayoutEditor(layout).Remove(c.path), c.next);
    EXPECT_EQ(Shape(layout), c.shape);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorRemove,
    testing::Values(
        RemoveCase{"LastObjectChoosesTheOneBefore", {LayoutPath::Object, 2}, LayoutPath{LayoutPath::Object, 1},
                   "TL A(21|0) B(0|)"},
        RemoveCase{"FirstTableChoosesTheNext", {LayoutPath::Table, 0}, LayoutPath{LayoutPath::Table, 0}, "TLR B(0|)"},
        RemoveCase{"OnlyFooterLineChoosesItsTable", {LayoutPath::Row, 0, 0, true}, LayoutPath{LayoutPath::Table, 0},
                   "TLR A(21|) B(0|)"},
        RemoveCase{"LastColumnChoosesTheOneBefore", {LayoutPath::Column, 0, 0, false, 1},
                   LayoutPath{LayoutPath::Column, 0, 0, false, 0}, "TLR A(11|0) B(0|)"},
        RemoveCase{"OnlyColumnChoosesItsLine", {LayoutPath::Column, 0, 1, false, 0}, LayoutPath{LayoutPath::Row, 0, 1},
                   "TLR A(20|0) B(0|)"},
        RemoveCase{"ThePageStays", kPage, std::nullopt, kStart},
        RemoveCase{"AnObjectThatIsNotThere", {LayoutPath::Object, 7}, std::nullopt, kStart}),
    [](const testing::TestParamInfo<RemoveCase>& info) { return std::string(info.param.name); });

// step is the offset to move by: -1 toward the front and 1 toward the back in these cases. moved
// is the item's new path, or nullopt when there is no neighbour that way.
struct ReorderCase {
    const char* name;
    LayoutPath path;
    int step;
    std::optional<LayoutPath> moved;
    const char* shape;
};

class EditorReorder : public testing::TestWithParam<ReorderCase> {};

TEST_P(EditorReorder, SwapsWithItsNeighbourWithinItsList)
{
    Layout layout = SmallLayout();
    const ReorderCase& c = GetParam();
    EXPECT_EQ(CLayoutEditor(layout).Reorder(c.path, c.step), c.moved);
    EXPECT_EQ(Shape(layout), c.shape);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorReorder,
    testing::Values(
        ReorderCase{"ObjectDown", {LayoutPath::Object, 0}, 1, LayoutPath{LayoutPath::Object, 1}, "LTR A(21|0) B(0|)"},
        ReorderCase{"FirstObjectUp", {LayoutPath::Object, 0}, -1, std::nullopt, kStart},
        ReorderCase{"TableUp", {LayoutPath::Table, 1}, -1, LayoutPath{LayoutPath::Table, 0}, "TLR B(0|) A(21|0)"},
        ReorderCase{"LineUp", {LayoutPath::Row, 0, 1}, -1, LayoutPath{LayoutPath::Row, 0, 0}, "TLR A(12|0) B(0|)"},
        ReorderCase{"OnlyFooterLineDown", {LayoutPath::Row, 0, 0, true}, 1, std::nullopt, kStart},
        ReorderCase{"ThePage", kPage, 1, std::nullopt, kStart}),
    [](const testing::TestParamInfo<ReorderCase>& info) { return std::string(info.param.name); });

struct HandleCase {
    const char* name;
    QRectF frame;
    QPointF at;
    Handle handle;
};

class EditorHandle : public testing::TestWithParam<HandleCase> {};

TEST_P(EditorHandle, CornersAndEdgesWithinTheGrip)
{
    // The third argument is the grip distance, 1 in every case.
    EXPECT_EQ(CLayoutEditor::HandleAt(GetParam().frame, GetParam().at, 1.0), GetParam().handle);
}

// Right edge at 70, bottom at 30.
const QRectF kBox(50, 10, 20, 20);
// Zero height: a horizontal line from x 10 to x 50 at y 20.
const QRectF kFlat(10, 20, 40, 0);

// With a grip of 1, handles reach outside the frame as well as inside. (70.8, 9.5) is 0.8 right of
// and 0.5 above the top right corner and still takes it, while (75, 20), 5 beyond the right edge,
// takes nothing. On a flat frame a point 0.5 off the middle is Body, not Top or Bottom, and a
// point 2 below is None. The last frame stores x 50 with width -40, yet the point near x 10 still
// gives Left, so handles follow the sides as drawn.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorHandle,
    testing::Values(HandleCase{"TopLeft", kBox, {50.5, 10.5}, Handle::TopLeft},
                    HandleCase{"BottomRight", kBox, {70, 30}, Handle::BottomRight},
                    HandleCase{"TopRightJustOutside", kBox, {70.8, 9.5}, Handle::TopRight},
                    HandleCase{"BottomLeft", kBox, {49.2, 30.9}, Handle::BottomLeft},
                    HandleCase{"Top", kBox, {60, 10.2}, Handle::Top},
                    HandleCase{"Left", kBox, {49.5, 20}, Handle::Left},
                    HandleCase{"Right", kBox, {70.6, 25}, Handle::Right},
                    HandleCase{"Bottom", kBox, {55, 29.5}, Handle::Bottom},
                    HandleCase{"Inside", kBox, {60, 20}, Handle::Body},
                    HandleCase{"Beside", kBox, {75, 20}, Handle::None},
                    HandleCase{"FlatLineHeldInTheMiddle", kFlat, {30, 20.5}, Handle::Body},
                    HandleCase{"FlatLineByItsStart", kFlat, {10.3, 20}, Handle::Left},
                    HandleCase{"FlatLineByItsEnd", kFlat, {49.5, 19.5}, Handle::Right},
                    HandleCase{"BelowAFlatLine", kFlat, {30, 22}, Handle::None},
                    HandleCase{"LineDrawnRightToLeft", QRectF(50, 20, -40, 0), {10.3, 20}, Handle::Left}),
    [](const testing::TestParamInfo<HandleCase>& info) { return std::string(info.param.name); });

// tableShown is the index of the table the designer shows, -1 for none; hit is the expected path.
struct HitCase {
    const char* name;
    QPointF at;
    int tableShown;
    std::optional<LayoutPath> hit;
};

class EditorHit : public testing::TestWithParam<HitCase> {};

TEST_P(EditorHit, TheTopmostItemUnderTheMouse)
{
    Layout layout = SmallLayout();
    EXPECT_EQ(CLayoutEditor(layout).ItemAt(GetParam().at, 1.0, GetParam().tableShown), GetParam().hit);
}

// (55, 15) lies on both the rectangle (object 2, 50,10 by 20 by 20 per the drag cases) and table
// A, and the object wins. (5, 25) is on a table only and gives whichever table index is shown, or
// nothing with -1. (30, 20.6) is 0.6 off the flat line, within the grip of 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorHit,
    testing::Values(HitCase{"TheText", {5, 2}, 0, LayoutPath{LayoutPath::Object, 0}},
                    HitCase{"TheRectangleOverTheTable", {55, 15}, 0, LayoutPath{LayoutPath::Object, 2}},
                    HitCase{"NearTheFlatLine", {30, 20.6}, 0, LayoutPath{LayoutPath::Object, 1}},
                    HitCase{"TheTableShown", {5, 25}, 0, LayoutPath{LayoutPath::Table, 0}},
                    HitCase{"TheOtherTableShown", {5, 25}, 1, LayoutPath{LayoutPath::Table, 1}},
                    HitCase{"NoTableShown", {5, 25}, -1, std::nullopt},
                    HitCase{"NothingThere", {75, 5}, 0, std::nullopt}),
    [](const testing::TestParamInfo<HitCase>& info) { return std::string(info.param.name); });

// frame is the expected result, or nullopt where Drag refuses.
struct DragCase {
    const char* name;
    LayoutPath path;
    Handle handle;
    QPointF delta;
    std::optional<QRectF> frame;
};

class EditorDrag : public testing::TestWithParam<DragCase> {};

TEST_P(EditorDrag, LeavesTheFrameInsideTheAreaOnTenthsOfAMillimetre)
{
    Layout layout = SmallLayout();
    CLayoutEditor editor(layout);
    const DragCase& c = GetParam();
    // Rect is nullopt for paths without a frame, such as a line definition; an empty QRectF is
    // then passed as the start so Drag can refuse it.
    const std::optional<QRectF> start = editor.Rect(c.path);
    const std::optional<QRectF> frame = editor.Drag(c.path, c.handle, start.value_or(QRectF()), c.delta);
    ASSERT_EQ(frame.has_value(), c.frame.has_value());
    if (!frame)
        return;
    // Compared within 1e-9 because a frame rounded to tenths, such as 12.3, need not come out as
    // exactly the same double as the literal.
    for (const auto& [got, expected] : {std::pair{frame->left(), c.frame->left()}, std::pair{frame->top(), c.frame->top()},
                                        std::pair{frame->width(), c.frame->width()},
                                        std::pair{frame->height(), c.frame->height()}})
        EXPECT_NEAR(got, expected, 1e-9) << "left, top, width, height";
    // Drag writes the new frame back into the layout, so Rect must now return it.
    EXPECT_EQ(editor.Rect(c.path), frame) << "the layout holds the new frame";
}

// The area is 80 x 40. Moving object 2 (50,10,20,20) by 40,40 stops with its right at 80 and its
// bottom at 40, and moving object 0 by 12.34,3.21 rounds to 12.3,3.2. Dragging object 2's left
// edge by 30 would pass its right at 70, so it stops at 69 with width 1, and the y delta of 7 is
// ignored. The flat line may reach width 0. The table's top edge ignores the x delta: top 10 - 4 =
// 6, height 30 + 4 = 34.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorDrag,
    testing::Values(
        DragCase{"MoveRoundedToTenths", {LayoutPath::Object, 0}, Handle::Body, {12.34, 3.21}, QRectF(12.3, 3.2, 30, 5)},
        DragCase{"MoveStopsAtTheFarEdges", {LayoutPath::Object, 2}, Handle::Body, {40, 40}, QRectF(60, 20, 20, 20)},
        DragCase{"MoveStopsAtTheCorner", {LayoutPath::Object, 0}, Handle::Body, {-5, -5}, QRectF(0, 0, 30, 5)},
        DragCase{"BottomRightCorner", {LayoutPath::Object, 2}, Handle::BottomRight, {5, -3}, QRectF(50, 10, 25, 17)},
        DragCase{"TopLeftCorner", {LayoutPath::Object, 2}, Handle::TopLeft, {-10, -10}, QRectF(40, 0, 30, 30)},
        DragCase{"LeftEdgeBeyondTheRightKeepsTheSmallestWidth", {LayoutPath::Object, 2}, Handle::Left, {30, 7},
                 QRectF(69, 10, 1, 20)},
        DragCase{"RightEdgeStopsAtTheArea", {LayoutPath::Object, 2}, Handle::Right, {25, 0}, QRectF(50, 10, 30, 20)},
        DragCase{"ALineMayShrinkToNothing", {LayoutPath::Object, 1}, Handle::Right, {-50, 0}, QRectF(10, 20, 0, 0)},
        DragCase{"TableTopEdge", {LayoutPath::Table, 0}, Handle::Top, {3, -4}, QRectF(0, 6, 80, 34)},
        DragCase{"ALineDefinitionHasNoFrame", {LayoutPath::Row, 0, 0}, Handle::Body, {1, 1}, std::nullopt},
        DragCase{"NoHandleNoDrag", {LayoutPath::Object, 0}, Handle::None, {1, 1}, std::nullopt}),
    [](const testing::TestParamInfo<DragCase>& info) { return std::string(info.param.name); });

TEST(EditorDragLine, ALineDrawnRightToLeftKeepsItsDirection)
{
    Layout layout = SmallLayout();
    // Top left becomes (50, 20) and bottom right (10, 25). Moving by (2, 1) shifts both points and
    // keeps the negative width rather than normalising it.
    layout.objects[1].rect = QRectF(50, 20, -40, 5);
    CLayoutEditor editor(layout);
    const std::optional<QRectF> frame = editor.Drag({LayoutPath::Object, 1}, Handle::Body, layout.objects[1].rect, {2, 1});
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->topLeft(), QPointF(52, 21));
    EXPECT_EQ(frame->bottomRight(), QPointF(12, 26));
}

} // namespace
