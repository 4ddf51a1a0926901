// The window's rules without a window, and its texts in the English language file.
#include "WindowFixture.h"

#include "CompetitionWindowParts.h"

#include <CLanguage.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

#include <vector>

namespace {

using namespace CompetitionWindow;

// The clipboard text holds the kind, then the source file's path and any further fields, separated
// by semicolons. A paste is offered only when the kind matches and the path differs from the
// current file's path.
TEST(CompetitionWindowRules, ClipboardTextOffersPasteOnlyForItsKindFromAnotherFile)
{
    // The kind keeps its sign and gets a leading zero, so -16371 is written as "-016371".
    EXPECT_EQ(ClipboardKindText(int16_t(-16371)), QStringLiteral("-016371"));
    struct Case {
        const char* text;
        bool offered;
    };
    // Each case is judged against the current file "/data/B.mdb". "A" is another file, so the
    // paste is offered, while B itself is refused. "b" differs from B only in case and is still
    // offered, so the path comparison is case-sensitive. A path with no further fields is enough,
    // but a bare kind is not. A kind one apart and an empty text are both refused.
    const Case cases[] = {
        {"-016371;/data/A.mdb;4;9;12", true},
        {"-016371;/data/B.mdb;4", false},
        {"-016371;/data/b.mdb;4", true},
        {"-016371;/data/A.mdb", true},
        {"-016371", false},
        {"-016372;/data/A.mdb;4", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Every case uses the same kind and current file, so only the clipboard text varies.
        EXPECT_EQ(PasteOffered(QString::fromLatin1(c.text), int16_t(-16371), QStringLiteral("/data/B.mdb")), c.offered);
    }
}

TEST(CompetitionWindowRules, TopicsMapToTheirListsAndResultNodesToTheirTask)
{
    struct Case {
        const char* topic;
        const char* list;
        int task;
    };
    // Only exact topic names find a list, so lowercase "pilot" finds none, and "Competition" and
    // "Catalog" are folders with no list. Any name that starts with "Result" maps to the result
    // list, and the digits after it give the task key. So "Result12x" still yields 12, while plain
    // "Result" yields 0.
    const Case cases[] = {{"Pilot", "Pilot", 0},       {"AttributeValue", "AttributeValue", 0}, {"Result", "Result", 0},
                          {"Result12", "Result", 12}, {"Result12x", "Result", 12},            {"Competition", nullptr, 0},
                          {"Catalog", nullptr, 0},    {"pilot", nullptr, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.topic);
        const ListTopic* topic = FindListTopic(QString::fromLatin1(c.topic));
        EXPECT_EQ(topic ? QString::fromLatin1(topic->topic) : QString(), QString::fromLatin1(c.list));
        // ResultTaskKey is checked for every name, so names that are not results must yield 0.
        EXPECT_EQ(ResultTaskKey(QString::fromLatin1(c.topic)), c.task);
    }
}

// Add needs a list topic in a competition still being edited. Remove, copy and properties need
// items in that list. Paste needs a list topic, editing and an offered paste. The competition
// folder offers only properties. A result node offers only properties, even with items and an
// offered paste. The results folder and an empty selection offer nothing. A finished competition's
// list keeps copy and properties but loses add, remove and paste.
TEST(CompetitionWindowRules, EditCommandsFollowTheNodeAndWhetherTheCompetitionIsFinished)
{
    struct Case {
        const char* name;
        EditNode node;
        EditCommands expected;
    };
    // selected, listTopic, resultsFolder, editing, hasItems, pasteOffered -> add, remove, copy, paste, properties
    const Case cases[] = {
        {"nothing selected", {false, false, false, true, false, false}, {false, false, false, false, false}},
        {"empty list", {true, true, false, true, false, true}, {true, false, false, true, false}},
        {"filled list", {true, true, false, true, true, false}, {true, true, true, false, true}},
        {"filled list, paste offered", {true, true, false, true, true, true}, {true, true, true, true, true}},
        {"finished competition's list", {true, true, false, false, true, true}, {false, false, true, false, true}},
        {"competition folder", {true, false, false, true, false, false}, {false, false, false, false, true}},
        {"result node", {true, false, false, true, true, true}, {false, false, false, false, true}},
        {"results folder", {true, false, true, true, false, false}, {false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const EditCommands got = PlanEditCommands(c.node);
        EXPECT_EQ(got.add, c.expected.add);
        EXPECT_EQ(got.remove, c.expected.remove);
        EXPECT_EQ(got.copy, c.expected.copy);
        EXPECT_EQ(got.paste, c.expected.paste);
        EXPECT_EQ(got.properties, c.expected.properties);
    }
}

// The key is the letter between "(" and a ")" that ends the caption. So "Pilots (P)" yields
// Qt::Key_P and a bare "(T)" yields Qt::Key_T. A space after the bracket, no bracket at all, a
// lone ")" and an empty caption all yield 0.
TEST(CompetitionWindowRules, AFolderCaptionNamesItsHotKeyBeforeItsClosingBracket)
{
    struct Case {
        const char* caption;
        int key;
    };
    const Case cases[] = {{"Pilots (P)", Qt::Key_P}, {"Catalogue (K)", Qt::Key_K}, {"(T)", Qt::Key_T},
                          {"Pilots", 0},             {"Pilots (P) ", 0},       {")", 0},
                          {"", 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        EXPECT_EQ(CaptionHotKey(QString::fromLatin1(c.caption)), c.key);
    }
}

// The first two cases cover both ways a press and release can report the modifier. If
// ControlModifier is set on Ctrl's own press and cleared on its release, or the reverse, the
// captions switch either way. Alternative comes once when Ctrl goes down and Normal when it comes
// up. Keep leaves the captions as they are.
TEST(CompetitionWindowRules, CtrlChangesTheCaptionsOnceOnEitherPlatformsKeyStates)
{
    using Captions = CtrlKeyState::Captions;
    struct Step {
        bool press;
        int key;
        Qt::KeyboardModifiers shift;
        Captions captions;
        bool held;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    // In the last case, P pressed with ControlModifier marks Ctrl as held without switching the
    // captions, yet the later Ctrl release still returns Normal. A hot key released while Ctrl
    // stays down keeps Ctrl held.
    const Case cases[] = {
        {"press and release carry the state",
         {{true, Qt::Key_Control, Qt::ControlModifier, Captions::Alternative, true},
          {false, Qt::Key_Control, Qt::NoModifier, Captions::Normal, false}}},
        {"press and release carry none",
         {{true, Qt::Key_Control, Qt::NoModifier, Captions::Alternative, true},
          {false, Qt::Key_Control, Qt::ControlModifier, Captions::Normal, false}}},
        {"a repeating Ctrl changes nothing",
         {{true, Qt::Key_Control, Qt::ControlModifier, Captions::Alternative, true},
          {true, Qt::Key_Control, Qt::ControlModifier, Captions::Keep, true},
          {false, Qt::Key_Control, Qt::NoModifier, Captions::Normal, false}}},
        {"a hot key released while Ctrl stays down",
         {{true, Qt::Key_Control, Qt::ControlModifier, Captions::Alternative, true},
          {true, Qt::Key_P, Qt::ControlModifier, Captions::Keep, true},
          {false, Qt::Key_P, Qt::ControlModifier, Captions::Keep, true},
          {false, Qt::Key_Control, Qt::NoModifier, Captions::Normal, false}}},
        {"keys without Ctrl",
         {{true, Qt::Key_A, Qt::NoModifier, Captions::Keep, false},
          {false, Qt::Key_A, Qt::NoModifier, Captions::Keep, false}}},
        {"Ctrl held when the window got the keys",
         {{true, Qt::Key_P, Qt::ControlModifier, Captions::Keep, true},
          {false, Qt::Key_Control, Qt::NoModifier, Captions::Normal, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from a fresh state, since the held flag carries over from one step to
        // the next.
        CtrlKeyState state;
        int i = 0;
        for (const Step& step : c.steps) {
            SCOPED_TRACE(i++);
            const Captions got = step.press ? state.KeyDown(step.key, step.shift) : state.KeyUp(step.key, step.shift);
            EXPECT_EQ(got, step.captions);
            EXPECT_EQ(state.Held(), step.held);
        }
    }
    // Reset drops a held Ctrl without returning captions. The Ctrl release that follows therefore
    // returns Keep rather than Normal.
    CtrlKeyState activated;
    activated.KeyDown(Qt::Key_Control, Qt::ControlModifier);
    activated.Reset();
    EXPECT_FALSE(activated.Held());
    EXPECT_EQ(activated.KeyUp(Qt::Key_Control, Qt::NoModifier), Captions::Keep);
}

// Directions 0 to 3 ask for the first, previous, next and last record. At position 0 the first two
// stay and beep, and at position 4 of 5 the last two do. With a single record, previous and next
// both beep. Directions outside 0 to 3, such as 4 or -1, stay without a beep.
TEST(CompetitionWindowRules, ARecordFormMovesWithinItsListAndBeepsAtTheEnds)
{
    using Step = RecordMove::Step;
    struct Case {
        int position, count, direction;
        Step step;
        bool beep;
    };
    const Case cases[] = {
        {2, 5, 0, Step::First, false}, {2, 5, 1, Step::Previous, false}, {2, 5, 2, Step::Next, false},
        {2, 5, 3, Step::Last, false},  {0, 5, 0, Step::Stay, true},      {0, 5, 1, Step::Stay, true},
        {4, 5, 2, Step::Stay, true},   {4, 5, 3, Step::Stay, true},      {0, 1, 1, Step::Stay, true},
        {0, 1, 2, Step::Stay, true},   {2, 5, 4, Step::Stay, false},     {2, 5, -1, Step::Stay, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.position << " of " << c.count << ", direction " << c.direction);
        const RecordMove move = PlanRecordMove(c.position, c.count, c.direction);
        EXPECT_EQ(move.step, c.step);
        EXPECT_EQ(move.beep, c.beep);
    }
}

// The bar keeps 500 from each edge. In a width of 12000, 499 and -200 rise to 500, 11501 drops to
// 11500, and 11500 itself stands. When the two margins overlap, as in a width of 800, the expected
// place is 300.
TEST(CompetitionWindowRules, TheSplitterStaysClearOfBothEdges)
{
    struct Case {
        int wanted, width, left;
    };
    const Case cases[] = {{3000, 12000, 3000}, {499, 12000, 500},     {-200, 12000, 500},
                          {11501, 12000, 11500}, {11500, 12000, 11500}, {600, 800, 300}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.wanted << " in " << c.width);
        EXPECT_EQ(SplitterBarLeft(c.wanted, c.width), c.left);
    }
}

class TextsTest : public WindowFixture {};

// Each list's headings come from the CompetitionMDIForm section of the language file, under "lvw"
// plus the topic, split at semicolons. They are compared with the field count of the stored query
// of the same name.
TEST_F(TextsTest, EveryListHasOneHeadingMoreThanItsQueryShowsFields)
{
    const QString path = NewCompetition();
    Dao::Database db = Dao::OpenDatabase(path);
    for (const ListTopic& topic : ListTopics()) {
        const QString list = QStringLiteral("lvw") + QString::fromLatin1(topic.topic);
        SCOPED_TRACE(list.toStdString());
        const QStringList headings = modMain::AppLanguage->LoadString("CompetitionMDIForm", list).split(';');
        // The query's first field is the key, which the hidden first column stands for; the
        // origins' list carries the nation's key last, for no column.
        const int unshown = list == QLatin1String("lvwOrigin") ? 1 : 0;
        EXPECT_EQ(headings.size(), db.QueryDefs(list).FieldCount() - unshown);
    }
    db.Close();
}

// Each file is opened and several nodes are selected so their frames show before the texts are
// checked. A label, group box title or list heading that reads exactly "?" fails the test. So does
// a button text or tree caption that contains a "?".
TEST_F(TextsTest, TheTranslatedWindowShowsNoQuestionMark)
{
    // A competition with two tasks, so the tree has result nodes, and a catalog.
    for (const QString& path : {NewCompetition("cup.mdb", 2), NewCatalog()}) {
        SCOPED_TRACE(path.toStdString());
        CompetitionMDIForm* window = Open(path);
        ASSERT_NE(window, nullptr);
        for (const char* node : {"Pilot", "Result1", "Catalog", "Competition"})
            window->SelectNode(node);
        for (QLabel* label : window->findChildren<QLabel*>())
            EXPECT_NE(label->text(), QStringLiteral("?")) << label->objectName().toStdString();
        for (QAbstractButton* button : window->findChildren<QAbstractButton*>())
            EXPECT_FALSE(button->text().contains('?')) << button->objectName().toStdString();
        for (QGroupBox* frame : window->findChildren<QGroupBox*>())
            EXPECT_NE(frame->title(), QStringLiteral("?")) << frame->objectName().toStdString();
        for (QTreeWidget* list : window->findChildren<QTreeWidget*>()) {
            for (int i = 0; i < list->columnCount(); ++i)
                EXPECT_NE(list->headerItem()->text(i), QStringLiteral("?")) << list->objectName().toStdString();
        }
        QTreeWidget* tree = Child<QTreeWidget>(window, "tvwMain");
        QTreeWidgetItemIterator it(tree);
        for (; *it; ++it)
            EXPECT_FALSE((*it)->text(0).contains('?')) << (*it)->data(0, Qt::UserRole).toString().toStdString();
        // The hot-key captions as well.
        QTest::keyPress(tree, Qt::Key_Control, Qt::ControlModifier);
        for (QTreeWidgetItemIterator alt(tree); *alt; ++alt)
            EXPECT_FALSE((*alt)->text(0).contains('?')) << (*alt)->data(0, Qt::UserRole).toString().toStdString();
        // Releasing Ctrl here leaves the window in its normal captions for the next file's pass.
        QTest::keyRelease(tree, Qt::Key_Control, Qt::NoModifier);
    }
}

} // namespace
