// The designer's property panel rules, without its window: which properties each kind of item
// shows, and what setting a text, a number, a font or an alignment changes in the layout, and
// nothing else; the paper named by the panel's list.
#include <ReportKit/LayoutProperties.h>

#include "SmallLayout.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <string>

namespace {

using namespace ReportKit;
using KitTest::SmallLayout;
using Property = CLayoutProperties::Property;

// Checks CLayoutProperties against a layout built by EveryKind, which holds one item of each kind
// the panel can select. A CLayoutProperties is made on that layout, and its setters change the
// layout in place. Each edit case compares a Dump of the edited layout with the dump of a fresh
// EveryKind layout to which the case's own lambda made the one expected change, so any other
// change shows up as a differing line. Has is checked property by property, and PaperOf and
// PaperIndex as a round trip between list entry, typed size and paper.
const LayoutPath kPage{};
// The object indices are those the expectations below write to: objects[0] is the text, [1] the
// line, [2] the rectangle, and 3 and 4 the picture and drawing that EveryKind appends.
const LayoutPath kText{LayoutPath::Object, 0};
const LayoutPath kLine{LayoutPath::Object, 1};
const LayoutPath kRectangle{LayoutPath::Object, 2};
const LayoutPath kPicture{LayoutPath::Object, 3};
const LayoutPath kDrawing{LayoutPath::Object, 4};
const LayoutPath kTable{LayoutPath::Table, 0};
// Row 0 of table 0, which the expectations reach as tables[0].rows[0].
const LayoutPath kRow{LayoutPath::Row, 0, 0};
// The cases that use this path change tables[0].rows[0].columns[1], the second column of that row.
const LayoutPath kColumn{LayoutPath::Column, 0, 0, false, 1};

// The small layout with a picture and a user drawing after its objects.
Layout EveryKind()
{
    // The picture is appended first and the drawing last, the order kPicture and kDrawing count
    // on.
    Layout layout = SmallLayout();
    for (const ObjectKind kind : {ObjectKind::Picture, ObjectKind::Drawing}) {
        PageObject object;
        object.kind = kind;
        // Both get the same 10 by 10 rectangle at y 30, so only the kind tells them apart.
        object.rect = QRectF(0, 30, 10, 10);
        layout.objects.push_back(object);
    }
    return layout;
}

// Everything the panel edits, one item a line, so that a case sees any change it did not ask for.
std::string Dump(const Layout& layout)
{
    // A rectangle prints as x, y, width and height separated by blanks, e.g. "50 10 20 20" for the
    // rectangle object.
    const auto rect = [](const QRectF& r) { return QStringLiteral("%1 %2 %3 %4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()); };
    const auto font = [](const FontSpec& f) {
        // A font prints as family and size, with " bold" and " italic" appended when set, so Serif
        // at 12 bold gives "Serif 12 bold".
        return QStringLiteral("%1 %2%3%4").arg(f.family).arg(f.size).arg(f.bold ? QStringLiteral(" bold") : QString(), f.italic ? QStringLiteral(" italic") : QString());
    };
    QStringList lines;
    // The six string arguments fill %1 to %6 in one call, then pen, font and alignment fill %7, %8
    // and %9 in turn. Alignment is printed as its integer value, so any flag change shows.
    for (const PageObject& o : layout.objects)
        lines << QStringLiteral("object '%1' [%2] text '%3' if '%4' file '%5' variable '%6' pen %7 font %8 align %9")
                     .arg(o.name, rect(o.rect), o.text.Source(), o.condition.Source(), o.file, o.variable)
                     .arg(o.pen)
                     .arg(font(o.font))
                     .arg(static_cast<int>(o.align));
    for (const TableObject& t : layout.tables) {
        lines << QStringLiteral("table '%1' [%2]").arg(t.name, rect(t.rect));
        // Body rows and footer rows are dumped alike, body rows first, so an edit that lands in
        // the wrong list still changes the dump.
        for (const auto* rows : {&t.rows, &t.footer}) {
            for (const RowDefinition& r : *rows) {
                lines << QStringLiteral("  line if '%1' height %2 font %3").arg(r.condition.Source()).arg(r.height).arg(font(r.font));
                for (const Column& c : r.columns)
                    lines << QStringLiteral("    column '%1' if '%2' format '%3' width %4 align %5")
                                 .arg(c.text.Source(), c.condition.Source(), c.format)
                                 .arg(c.width)
                                 .arg(static_cast<int>(c.align));
            }
        }
    }
    // Joined into one std::string so that a failing EXPECT_EQ shows the two dumps line by line.
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The dump of the layout an edit should leave: every kind with that change, or none.
std::string Expected(void (*change)(Layout&))
{
    // A fresh layout on each call: the expected dump is the untouched EveryKind layout when change
    // is null, otherwise that layout after the case's single change.
    Layout layout = EveryKind();
    if (change)
        change(layout);
    return Dump(layout);
}

struct HasCase {
    const char* name;
    LayoutPath path;
    // Property names joined by single blanks, in the order of Property's enumerators.
    const char* properties;
};

class PropertiesHas : public testing::TestWithParam<HasCase> {};

TEST_P(PropertiesHas, TheRowsThePanelShowsForTheItem)
{
    Layout layout = EveryKind();
    const CLayoutProperties properties(layout);
    // Indexed by the Property value, so this list must keep the enumerators' order from 0 up to
    // Page.
    const char* const names[] = {"Name", "Text", "Condition", "Format", "File",  "Variable", "X",
                                 "Y",    "Width", "Height",   "Pen",    "Font", "Align",    "Page"};
    std::string shown;
    // Walks every enumerator from 0 to Page and appends the name of each one Has reports; for
    // kLine this yields "Name Condition X Y Width Height Pen".
    for (int p = 0; p <= static_cast<int>(Property::Page); ++p) {
        if (properties.Has(GetParam().path, static_cast<Property>(p)))
            shown += (shown.empty() ? "" : " ") + std::string(names[p]);
    }
    EXPECT_EQ(shown, GetParam().properties);
}

// The last case is a path to object 9, past the end of the layout's objects, and must report no
// property at all.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertiesHas,
    testing::Values(HasCase{"Page", kPage, "Page"},
                    HasCase{"Text", kText, "Name Text Condition X Y Width Height Font Align"},
                    HasCase{"Line", kLine, "Name Condition X Y Width Height Pen"},
                    HasCase{"Rectangle", kRectangle, "Name Condition X Y Width Height Pen"},
                    HasCase{"Picture", kPicture, "Name Condition File Variable X Y Width Height"},
                    HasCase{"Drawing", kDrawing, "Name Condition Variable X Y Width Height"},
                    HasCase{"Table", kTable, "Name X Y Width Height"},
                    HasCase{"LineDefinition", kRow, "Condition Height Font"},
                    HasCase{"Column", kColumn, "Text Condition Format Width Align"},
                    HasCase{"AnObjectThatIsNotThere", {LayoutPath::Object, 9}, ""}),
    [](const testing::TestParamInfo<HasCase>& info) { return std::string(info.param.name); });

struct TextCase {
    const char* name;
    LayoutPath path;
    Property property;
    const char* text;
    // Both what SetText must return and whether it must leave the error empty.
    bool taken;
    void (*expect)(Layout&);  // what the edit changes; nothing for a text not taken
};

class PropertiesSetText : public testing::TestWithParam<TextCase> {};

TEST_P(PropertiesSetText, ChangesThatPropertyOfThatItemOnly)
{
    const TextCase& c = GetParam();
    Layout layout = EveryKind();
    QString error;
    // A rejected text must come back false with a message in error; an accepted one must leave
    // error empty, which the next line checks both ways.
    EXPECT_EQ(CLayoutProperties(layout).SetText(c.path, c.property, QString::fromUtf8(c.text), &error), c.taken);
    EXPECT_EQ(error.isEmpty(), c.taken) << error.toStdString();
    // The layout must match the expected one exactly, so a rejected text must also leave
    // everything untouched.
    EXPECT_EQ(Dump(layout), Expected(c.expect));
}

// The parse result is dereferenced without a check, so this is only for texts the cases expect to
// parse.
CTextPattern Pattern(const char* text)
{
    return *CTextPattern::Parse(QString::fromUtf8(text));
}

CCondition Condition(const char* text)
{
    return *CCondition::Parse(QString::fromUtf8(text));
}

// Names, file names and variables are trimmed, while a format keeps its blanks. A text the item
// has no row for, such as a line definition's text or the page's name, is reported as taken yet
// changes nothing, unlike SetNumber, which returns false.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertiesSetText,
    testing::Values(
        TextCase{"TableNameTrimmed", kTable, Property::Name, "  Results ", true,
                 [](Layout& l) { l.tables[0].name = "Results"; }},
        TextCase{"ObjectName", kLine, Property::Name, "Rule", true, [](Layout& l) { l.objects[1].name = "Rule"; }},
        TextCase{"TextOfATextObject", kText, Property::Text, "Task {Task.Name}", true,
                 [](Layout& l) { l.objects[0].text = Pattern("Task {Task.Name}"); }},
        TextCase{"TextOfAColumn", kColumn, Property::Text, "{Pilot.Name}", true,
                 [](Layout& l) { l.tables[0].rows[0].columns[1].text = Pattern("{Pilot.Name}"); }},
        TextCase{"AnUnclosedBraceIsNotTaken", kText, Property::Text, "Task {Task.Name", false, nullptr},
        TextCase{"ConditionOfALine", kRow, Property::Condition, "LineType = 1", true,
                 [](Layout& l) { l.tables[0].rows[0].condition = Condition("LineType = 1"); }},
        TextCase{"ConditionOfAColumnNotItsLine", kColumn, Property::Condition, "Rank != 1", true,
                 [](Layout& l) { l.tables[0].rows[0].columns[1].condition = Condition("Rank != 1"); }},
        TextCase{"ConditionOfAnObject", kPicture, Property::Condition, "ShowLogo = 1", true,
                 [](Layout& l) { l.objects[3].condition = Condition("ShowLogo = 1"); }},
        TextCase{"AConditionWithoutItsOperandIsNotTaken", kRow, Property::Condition, "LineType =", false, nullptr},
        TextCase{"FormatKeepsItsBlanks", kColumn, Property::Format, " 0.00 ", true,
                 [](Layout& l) { l.tables[0].rows[0].columns[1].format = " 0.00 "; }},
        TextCase{"FileTrimmed", kPicture, Property::File, " logo.png ", true,
                 [](Layout& l) { l.objects[3].file = "logo.png"; }},
        TextCase{"VariableTrimmed", kDrawing, Property::Variable, " Formula.Diagram", true,
                 [](Layout& l) { l.objects[4].variable = "Formula.Diagram"; }},
        TextCase{"ALineDefinitionHasNoText", kRow, Property::Text, "{Pilot.Name}", true, nullptr},
        TextCase{"ThePageHasNoName", kPage, Property::Name, "Page", true, nullptr}),
    [](const testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

struct NumberCase {
    const char* name;
    LayoutPath path;
    Property property;
    double value;
    void (*expect)(Layout&);  // nothing: the item has no such number
};

class PropertiesSetNumber : public testing::TestWithParam<NumberCase> {};

TEST_P(PropertiesSetNumber, MovesOrResizesThatItemOnly)
{
    const NumberCase& c = GetParam();
    Layout layout = EveryKind();
    // SetNumber must return true exactly when the case expects a change, and a refused number must
    // leave the dump as EveryKind made it.
    EXPECT_EQ(CLayoutProperties(layout).SetNumber(c.path, c.property, c.value), c.expect != nullptr);
    EXPECT_EQ(Dump(layout), Expected(c.expect));
}

// The rectangle starts at (50, 10) sized 20 by 20, so X = 5 gives (5, 10, 20, 20) with the width
// kept, and Width = 12.5 keeps the left edge at 50. The table starts at (0, 10, 80, 30), so Y = 2
// and Height = 25 each change one value. A column never moves its table, nor sets its line's
// height.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertiesSetNumber,
    testing::Values(
        NumberCase{"XMovesKeepingTheWidth", kRectangle, Property::X, 5,
                   [](Layout& l) { l.objects[2].rect = QRectF(5, 10, 20, 20); }},
        NumberCase{"YMovesATable", kTable, Property::Y, 2,
                   [](Layout& l) { l.tables[0].rect = QRectF(0, 2, 80, 30); }},
        NumberCase{"WidthFromTheLeftEdge", kRectangle, Property::Width, 12.5,
                   [](Layout& l) { l.objects[2].rect = QRectF(50, 10, 12.5, 20); }},
        NumberCase{"WidthOfAColumn", kColumn, Property::Width, 33,
                   [](Layout& l) { l.tables[0].rows[0].columns[1].width = 33; }},
        NumberCase{"HeightOfALine", kRow, Property::Height, 7,
                   [](Layout& l) { l.tables[0].rows[0].height = 7; }},
        NumberCase{"HeightOfATable", kTable, Property::Height, 25,
                   [](Layout& l) { l.tables[0].rect = QRectF(0, 10, 80, 25); }},
        NumberCase{"PenOfALine", kLine, Property::Pen, 0.5, [](Layout& l) { l.objects[1].pen = 0.5; }},
        NumberCase{"AColumnHasNoHeightNorItsLinesHeight", kColumn, Property::Height, 9, nullptr},
        NumberCase{"AColumnDoesNotMoveItsTable", kColumn, Property::X, 9, nullptr},
        NumberCase{"ALineDefinitionHasNoWidth", kRow, Property::Width, 9, nullptr},
        NumberCase{"ATableHasNoPen", kTable, Property::Pen, 1, nullptr},
        NumberCase{"ThePageHasNoPosition", kPage, Property::Y, 9, nullptr}),
    [](const testing::TestParamInfo<NumberCase>& info) { return std::string(info.param.name); });

TEST(PropertiesSetFont, ATextObjectOrALineDefinitionOnly)
{
    const FontSpec bold{QStringLiteral("Serif"), 12, true, false};
    Layout layout = EveryKind();
    CLayoutProperties properties(layout);
    EXPECT_TRUE(properties.SetFont(kText, bold));
    EXPECT_EQ(layout.objects[0].font, bold);
    EXPECT_TRUE(properties.SetFont(kRow, bold));
    EXPECT_EQ(layout.tables[0].rows[0].font, bold);

    // Snapshot taken after the accepted edits, so the dump comparison below checks only the two
    // refused calls.
    const Layout before = layout;
    EXPECT_FALSE(properties.SetFont(kColumn, FontSpec{QStringLiteral("Mono"), 8, false, true}))
        << "a column prints in its line's font";
    EXPECT_FALSE(properties.SetFont(kTable, FontSpec{}));
    EXPECT_EQ(Dump(layout), Dump(before));
}

TEST(PropertiesSetFont, AFamilyOfBlanksIsTheDefaultFamily)
{
    Layout layout = EveryKind();
    ASSERT_TRUE(CLayoutProperties(layout).SetFont(kText, FontSpec{QStringLiteral("  "), 14, false, true}));
    // A family of blanks is replaced by the family of a default-constructed FontSpec; the size and
    // the two flags are kept as given.
    EXPECT_EQ(layout.objects[0].font, (FontSpec{FontSpec().family, 14, false, true}));
}

TEST(PropertiesSetAlignment, ATextObjectOrAColumnOnly)
{
    Layout layout = EveryKind();
    CLayoutProperties properties(layout);
    EXPECT_TRUE(properties.SetAlignment(kText, Qt::AlignRight));
    EXPECT_EQ(layout.objects[0].align, Qt::AlignRight);
    EXPECT_TRUE(properties.SetAlignment(kColumn, Qt::AlignHCenter));
    EXPECT_EQ(layout.tables[0].rows[0].columns[1].align, Qt::AlignHCenter);
    // A line definition and the page take no alignment, and the comparison after them proves the
    // refusals changed nothing.
    const Layout before = layout;
    EXPECT_FALSE(properties.SetAlignment(kRow, Qt::AlignRight));
    EXPECT_FALSE(properties.SetAlignment(kPage, Qt::AlignRight));
    EXPECT_EQ(Dump(layout), Dump(before));
}

struct PaperCase {
    const char* name;
    // Position in the panel's paper list; -1 stands for no entry chosen.
    int index;
    QSizeF sizeMm;  // the panel's size fields
    QSizeF paperMm;
    int indexAfter;  // what the panel's list then shows
};

class PropertiesPaper : public testing::TestWithParam<PaperCase> {};

TEST_P(PropertiesPaper, ANamedPaperOrTheSizeTyped)
{
    const PaperCase& c = GetParam();
    // A named entry gives its own paper whatever the size fields hold; the own-size entry, or no
    // choice, gives a paper of the typed size.
    const QPageSize paper = CLayoutProperties::PaperOf(c.index, c.sizeMm);
    EXPECT_EQ(paper.size(QPageSize::Millimeter), c.paperMm);
    // Mapping the paper back must select the same entry, and a typed size maps to kOther rather
    // than to -1.
    EXPECT_EQ(CLayoutProperties::PaperIndex(paper), c.indexAfter);
}

constexpr int kOther = CLayoutProperties::kOtherPaper;

INSTANTIATE_TEST_SUITE_P(
    Cases, PropertiesPaper,
    testing::Values(PaperCase{"A4IgnoresTheSizeFields", 1, {100, 60}, {210, 297}, 1},
                    PaperCase{"Letter", 3, {0, 0}, {215.9, 279.4}, 3},
                    PaperCase{"OwnSize", kOther, {100, 60}, {100, 60}, kOther},
                    PaperCase{"NoneChosenIsAnOwnSize", -1, {150, 80}, {150, 80}, kOther}),
    [](const testing::TestParamInfo<PaperCase>& info) { return std::string(info.param.name); });

TEST(PropertiesSetPage, PaperOrientationAndMargins)
{
    Layout layout = EveryKind();
    // Entry 0 is A3, and the empty size is ignored because the entry names a paper.
    CLayoutProperties(layout).SetPage(0, {}, QPageLayout::Landscape, QMarginsF(5, 6, 7, 8));
    EXPECT_EQ(layout.pageSize.id(), QPageSize::A3);
    // The page size keeps its A3 id, while PageSizeMm gives 420 by 297, A3's 297 by 420 with width
    // and height swapped.
    EXPECT_EQ(layout.PageSizeMm(), QSizeF(420, 297)) << "turned";
    EXPECT_EQ(layout.margins, QMarginsF(5, 6, 7, 8));
}

} // namespace
