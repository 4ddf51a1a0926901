// The designer's rules about the chosen item, without its window: which commands it allows
// (and that each allowed one does something and each refused one would not), what a press of
// the mouse takes hold of, where its frame stands on the sample page, what a new layout starts
// from and which variable a new user drawing shows.
#include <ReportKit/KitTypes.h>
#include <ReportKit/LayoutEditor.h>

#include "SmallLayout.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace ReportKit {

// Declared in ReportKit so that gtest finds it by argument-dependent lookup and shows the five
// flags when a Commands comparison fails.
void PrintTo(const CLayoutEditor::Commands& c, std::ostream* os)
{
    *os << "{remove " << c.remove << ", up " << c.up << ", down " << c.down << ", addRow " << c.addRow
        << ", addColumn " << c.addColumn << "}";
}

} // namespace ReportKit

namespace {

using namespace ReportKit;
using KitTest::SmallLayout;
using Commands = CLayoutEditor::Commands;
using NewItem = CLayoutEditor::NewItem;

// An empty path stands for the page itself.
const LayoutPath kPage{};

// Every item of the layout, as the designer's tree lists them.
std::vector<LayoutPath> EveryPath(const Layout& layout)
{
    // The order is the page, then the objects, then each table followed by its lines and then its
    // footer lines, with each line followed by its columns.
    std::vector<LayoutPath> paths{kPage};
    for (int i = 0; i < static_cast<int>(layout.objects.size()); ++i)
        paths.push_back({LayoutPath::Object, i});
    for (int t = 0; t < static_cast<int>(layout.tables.size()); ++t) {
        paths.push_back({LayoutPath::Table, t});
        const TableObject& table = layout.tables[static_cast<size_t>(t)];
        // Footer lines use the same Row and Column kinds as ordinary lines; only the footer flag
        // in their path differs.
        for (const bool footer : {false, true}) {
            const std::vector<RowDefinition>& rows = footer ? table.footer : table.rows;
            for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
                paths.push_back({LayoutPath::Row, t, r, footer});
                for (int c = 0; c < static_cast<int>(rows[static_cast<size_t>(r)].columns.size()); ++c)
                    paths.push_back({LayoutPath::Column, t, r, footer, c});
            }
        }
    }
    return paths;
}

// The name labels the test case, and commands holds the five flags expected for the item at path.
struct CommandsCase {
    const char* name;
    LayoutPath path;
    Commands commands;
};

class EditorCommands : public testing::TestWithParam<CommandsCase> {};

TEST_P(EditorCommands, FollowTheChosenItemsPlaceInItsList)
{
    Layout layout = SmallLayout();
    // In SmallLayout there are three objects and two tables. Table 0 has two lines of two columns
    // and one footer line, and table 1 has a single line, so Up and Down depend on where the item
    // stands in its list.
    EXPECT_EQ(CLayoutEditor(layout).CommandsFor(GetParam().path), GetParam().commands);
}

//                                         remove  up     down   addRow addColumn
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorCommands,
    testing::Values(CommandsCase{"ThePageNone", kPage, {false, false, false, false, false}},
                    CommandsCase{"FirstObject", {LayoutPath::Object, 0}, {true, false, true, false, false}},
                    CommandsCase{"LastObject", {LayoutPath::Object, 2}, {true, true, false, false, false}},
                    CommandsCase{"LastTableTakesLines", {LayoutPath::Table, 1}, {true, true, false, true, false}},
                    CommandsCase{"FirstLineTakesColumns", {LayoutPath::Row, 0, 0}, {true, false, true, true, true}},
                    CommandsCase{"OnlyFooterLineStays", {LayoutPath::Row, 0, 0, true}, {true, false, false, true, true}},
                    CommandsCase{"LastColumnOfALine", {LayoutPath::Column, 0, 0, false, 1}, {true, true, false, true, true}},
                    CommandsCase{"OnlyLineOfTheSecondTable", {LayoutPath::Row, 1, 0}, {true, false, false, true, true}}),
    [](const testing::TestParamInfo<CommandsCase>& info) { return std::string(info.param.name); });

// The buttons the designer enables are exactly the operations that do something: a command
// enabled for nothing, or one refused where its operation would work, is a fault either way.
TEST(EditorCommands, AgreeWithTheOperationsForEveryItem)
{
    // The start layout stays unchanged. Each operation runs on a fresh copy, so one operation's
    // change cannot make the next one work or fail.
    const Layout start = SmallLayout();
    for (const LayoutPath& path : EveryPath(start)) {
        SCOPED_TRACE(testing::PrintToString(path));
        Layout layout = start;
        const Commands commands = CLayoutEditor(layout).CommandsFor(path);
        // An operation counts as working when it returns a value; an empty optional means it was
        // refused.
        const auto works = [&start](auto operation) {
            Layout copy = start;
            return operation(CLayoutEditor(copy)).has_value();
        };
        EXPECT_EQ(commands.remove, works([&path](CLayoutEditor e) { return e.Remove(path); }));
        EXPECT_EQ(commands.up, works([&path](CLayoutEditor e) { return e.Reorder(path, -1); }));
        EXPECT_EQ(commands.down, works([&path](CLayoutEditor e) { return e.Reorder(path, 1); }));
        // One Add Line flag covers both ordinary and footer lines, so both kinds of addition must
        // agree with it.
        EXPECT_EQ(commands.addRow, works([&path](CLayoutEditor e) { return e.Add(path, NewItem::Row); }));
        EXPECT_EQ(commands.addRow, works([&path](CLayoutEditor e) { return e.Add(path, NewItem::FooterRow); }));
        EXPECT_EQ(commands.addColumn, works([&path](CLayoutEditor e) { return e.Add(path, NewItem::Column); }));
    }
}

// The name labels the case, chosen is the item already selected and at is the point pressed. path
// and handle are what should be taken hold of, with no path when nothing is there.
struct GrabCase {
    const char* name;
    LayoutPath chosen;
    QPointF at;
    std::optional<LayoutPath> path;
    CLayoutEditor::Handle handle;
};

class EditorGrab : public testing::TestWithParam<GrabCase> {};

TEST_P(EditorGrab, TheChosenItemStaysInHandOverTheItemsAboveIt)
{
    Layout layout = SmallLayout();
    const CLayoutEditor editor(layout);
    const GrabCase& c = GetParam();
    // With no grab expected, the test ends after checking that none was made.
    const std::optional<CLayoutEditor::Grab> grab = editor.GrabAt(c.chosen, c.at, 1.0, 0);
    ASSERT_EQ(grab.has_value(), c.path.has_value());
    if (!grab)
        return;
    EXPECT_EQ(grab->path, *c.path);
    EXPECT_EQ(grab->handle, c.handle);
    // The frame a drag starts from must be the grabbed item's own rectangle.
    EXPECT_EQ(std::optional<QRectF>(grab->frame), editor.Rect(*c.path)) << "the frame the drag starts from";
}

// The rectangle (50, 10, 20, 20) lies over table A (0, 10, 80, 30); table A is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorGrab,
    testing::Values(
        GrabCase{"TheChosenTableUnderTheRectangle", {LayoutPath::Table, 0}, {60, 20}, LayoutPath{LayoutPath::Table, 0},
                 CLayoutEditor::Handle::Body},
        GrabCase{"WithThePageChosenTheRectangle", kPage, {60, 20}, LayoutPath{LayoutPath::Object, 2},
                 CLayoutEditor::Handle::Body},
        GrabCase{"AnotherObjectChosenTheCornerUnderTheMouse", {LayoutPath::Object, 0}, {70, 30},
                 LayoutPath{LayoutPath::Object, 2}, CLayoutEditor::Handle::BottomRight},
        GrabCase{"TheChosenLineByItsEndOverTheTable", {LayoutPath::Object, 1}, {49.5, 20}, LayoutPath{LayoutPath::Object, 1},
                 CLayoutEditor::Handle::Right},
        GrabCase{"ALineDefinitionChosenTheTableThere", {LayoutPath::Row, 0, 0}, {5, 25}, LayoutPath{LayoutPath::Table, 0},
                 CLayoutEditor::Handle::Body},
        GrabCase{"NothingThere", kPage, {75, 5}, std::nullopt, CLayoutEditor::Handle::None}),
    [](const testing::TestParamInfo<GrabCase>& info) { return std::string(info.param.name); });

// tableShown is the table whose page the sample shows, or -1 for none. frame is the expected
// frame, or none where the item does not appear.
struct FrameCase {
    const char* name;
    LayoutPath path;
    int tableShown;
    std::optional<QRectF> frame;  // millimetres from the page's corner
};

class EditorFrameOnPage : public testing::TestWithParam<FrameCase> {};

TEST_P(EditorFrameOnPage, WhereTheSamplePageShowsTheItem)
{
    Layout layout = SmallLayout();
    // Object 3 is a copy of the flat line object 1, given a rectangle that runs from x 50 back by
    // 40 mm.
    layout.objects.push_back(layout.objects[1]);
    layout.objects[3].rect = QRectF(50, 20, -40, 5);  // a line drawn right to left
    const FrameCase& c = GetParam();
    // The frame is the layout rectangle moved by the 10 mm margins. Object 0 at (0, 0) shows at
    // (10, 10), and the backwards line's x from 10 to 50 shows as 20 to 60.
    const std::optional<QRectF> frame = CLayoutEditor(layout).FrameOnPage(c.path, c.tableShown);
    ASSERT_EQ(frame.has_value(), c.frame.has_value());
    if (frame) {
        EXPECT_EQ(*frame, *c.frame);
    }
}

// The margins are 10 mm; table A stands at 10 mm in the area, 80 x 30 mm, its lines 5 mm high
// and its columns 20 mm wide.
INSTANTIATE_TEST_SUITE_P(
    Cases, EditorFrameOnPage,
    testing::Values(FrameCase{"AnObjectOnAnyPage", {LayoutPath::Object, 0}, -1, QRectF(10, 10, 30, 5)},
                    FrameCase{"AFlatLineShowsAMillimetreHigh", {LayoutPath::Object, 1}, 0, QRectF(20, 29.5, 40, 1)},
                    FrameCase{"ALineDrawnBackwardsFramedForwards", {LayoutPath::Object, 3}, 0, QRectF(20, 30, 40, 5)},
                    FrameCase{"TheTableOnItsPage", {LayoutPath::Table, 0}, 0, QRectF(10, 20, 80, 30)},
                    FrameCase{"NotOnTheOtherTablesPage", {LayoutPath::Table, 0}, 1, std::nullopt},
                    FrameCase{"NotWhereNoTableIsShown", {LayoutPath::Row, 0, 0}, -1, std::nullopt},
                    FrameCase{"TheSecondLineBelowTheFirst", {LayoutPath::Row, 0, 1}, 0, QRectF(10, 25, 80, 5)},
                    FrameCase{"TheFooterLineBelowTheLines", {LayoutPath::Row, 0, 0, true}, 0, QRectF(10, 30, 80, 5)},
                    FrameCase{"AColumnBesideTheOneBefore", {LayoutPath::Column, 0, 0, false, 1}, 0,
                              QRectF(30, 20, 20, 5)},
                    FrameCase{"ThePageHasNoFrame", kPage, 0, std::nullopt}),
    [](const testing::TestParamInfo<FrameCase>& info) { return std::string(info.param.name); });

TEST(EditorFrameOnPage, ALineShowsOnlyWhileItFitsInTheTable)
{
    // Table A is 30 mm high: lines of 12 and 12 mm, and a footer of 6 mm that ends on its bottom.
    Layout layout = SmallLayout();
    layout.tables[0].rows[0].height = 12;
    layout.tables[0].rows[1].height = 12;
    layout.tables[0].footer[0].height = 6;
    // The editor is built before the footer's height changes; the test expects it to see the
    // change in the layout it was given.
    CLayoutEditor editor(layout);
    // The footer starts after the two lines, at 20 + 12 + 12 = 44, and ends at 50, the table's
    // bottom.
    EXPECT_EQ(editor.FrameOnPage({LayoutPath::Row, 0, 0, true}, 0), QRectF(10, 44, 80, 6));
    layout.tables[0].footer[0].height = 6.1;
    // At 6.1 mm the footer would end at 50.1, past the table's 50, so it is not shown.
    EXPECT_EQ(editor.FrameOnPage({LayoutPath::Row, 0, 0, true}, 0), std::nullopt);
    EXPECT_EQ(editor.FrameOnPage({LayoutPath::Row, 0, 1}, 0), QRectF(10, 32, 80, 12));
}

TEST(EditorNewLayout, OneTableBelowAHeadingBandOnTheDefaultPage)
{
    // The table starts 20 mm down, leaving a heading band, and its height 257 is the area's 277
    // less those 20 mm.
    const Layout layout = CLayoutEditor::NewLayout();
    EXPECT_TRUE(layout.objects.empty());
    ASSERT_EQ(layout.tables.size(), 1u);
    EXPECT_EQ(layout.tables[0].name, "Table");
    // A4 portrait with margins of 10 mm: an area of 190 x 277 mm.
    EXPECT_EQ(layout.tables[0].rect, QRectF(0, 20, 190, 257));
    // Checked with empty name lists, a new layout must raise no complaint.
    EXPECT_TRUE(CheckLayout(layout, {}, {}).empty()) << "a new layout saves as it is";
}

struct DrawingCase {
    const char* name;
    std::vector<NameEntry> names;
    const char* variable;
};

class EditorDrawingVariable : public testing::TestWithParam<DrawingCase> {};

// The result is the first name of type kitTypeUserDrawing whose last flag is not set. Text names,
// plain drawings with a file and flagged entries are passed over, and the result is empty when
// none is left.
TEST_P(EditorDrawingVariable, TheFirstUserDrawingVariable)
{
    EXPECT_EQ(CLayoutEditor::DrawingVariable(GetParam().names), GetParam().variable);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditorDrawingVariable,
    testing::Values(
        DrawingCase{"NoNames", {}, ""},
        DrawingCase{"TheFirstOfTwo",
                    {{"Pilot.Name", "", kitTypeText, false},
                     {"Formula.Diagram", "", kitTypeUserDrawing, false},
                     {"Task.Diagram", "", kitTypeUserDrawing, false}},
                    "Formula.Diagram"},
        DrawingCase{"NotAField", {{"Line.Diagram", "", kitTypeUserDrawing, true}}, ""},
        DrawingCase{"NotAPicture", {{"Logo", "logo.png", kitTypeDrawing, false}}, ""}),
    [](const testing::TestParamInfo<DrawingCase>& info) { return std::string(info.param.name); });

} // namespace
