// The record tree of both file types, the result nodes of the tasks, the hot keys and the
// captions while Ctrl is held, driven with key events.
#include "WindowFixture.h"

#include <Automation/Format.h>

#include <QGroupBox>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QScrollBar>
#include <QToolTip>
#include <QLineEdit>

namespace {

class TreeTest : public WindowFixture {
protected:
    // Formats a day count as a short date. Task i is expected to carry Date(i), so the test files'
    // tasks fall on consecutive days.
    static QString Date(int day) { return Automation::Format(Automation::Variant(46173.0 + day), "Short Date"); }

    // Lists the children's keys, held in UserRole of column 0, in tree order, so comparisons check
    // the order as well.
    static QStringList Keys(QTreeWidgetItem* node)
    {
        QStringList keys;
        for (int i = 0; i < node->childCount(); ++i)
            keys << node->child(i)->data(0, Qt::UserRole).toString();
        return keys;
    }
};

// A competition file has the single root Competition, with it and Results opened and Pilot closed,
// and starts on the competition frame. A catalog file has Catalog as its root and no task or
// result nodes. It starts on the catalog frame with Catalog as the topic.
TEST_F(TreeTest, TheFoldersOfBothFileTypes)
{
    CompetitionMDIForm* competition = Open(NewCompetition());
    ASSERT_NE(competition, nullptr);
    QTreeWidget* tree = Child<QTreeWidget>(competition, "tvwMain");
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    EXPECT_EQ(Keys(competition->Node("Competition")), (QStringList{"Pilot", "Task", "Result", "ReportString"}));
    EXPECT_EQ(Keys(competition->Node("Pilot")), (QStringList{"Glider", "Origin", "Attribute"}));
    EXPECT_EQ(Keys(competition->Node("Attribute")), QStringList{"AttributeValue"});
    EXPECT_EQ(Keys(competition->Node("Task")), QStringList{"Turnpoint"});
    EXPECT_TRUE(competition->Node("Competition")->isExpanded());
    EXPECT_TRUE(competition->Node("Result")->isExpanded());
    EXPECT_FALSE(competition->Node("Pilot")->isExpanded());
    EXPECT_EQ(NodeText(competition, "Pilot"), QStringLiteral("Pilots"));
    EXPECT_EQ(tree->currentItem(), competition->Node("Competition"));
    EXPECT_EQ(competition->CurrentFrame()->objectName(), QStringLiteral("fraCompetition"));

    CompetitionMDIForm* catalog = Open(NewCatalog());
    ASSERT_NE(catalog, nullptr);
    EXPECT_EQ(Keys(catalog->Node("Catalog")), (QStringList{"Pilot", "Turnpoint", "ReportString"}));
    EXPECT_EQ(Keys(catalog->Node("Pilot")), (QStringList{"Glider", "Origin", "Attribute"}));
    EXPECT_EQ(catalog->Node("Task"), nullptr);
    EXPECT_EQ(catalog->Node("Result"), nullptr);
    EXPECT_TRUE(catalog->Node("Catalog")->isExpanded());
    EXPECT_EQ(catalog->CurrentFrame()->objectName(), QStringLiteral("fraCatalog"));
    EXPECT_EQ(catalog->CurrentTopic(), QStringLiteral("Catalog"));
}

// Each of the twelve tasks gets a result node keyed by its task key and captioned with its name
// and date. Only the first nine also get the digit hot keys Ctrl+1 to Ctrl+9.
TEST_F(TreeTest, TwelveTasksHaveTwelveResultNodesAndNineDigitHotKeys)
{
    CompetitionMDIForm* window = Open(NewCompetition("cup.mdb", 12));
    ASSERT_NE(window, nullptr);
    QTreeWidgetItem* results = window->Node("Result");
    ASSERT_EQ(results->childCount(), 12);
    // Task i has the key i, so its node is Result<i>.
    for (int i = 1; i <= 12; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(results->child(i - 1)->data(0, Qt::UserRole).toString(), QStringLiteral("Result%1").arg(i));
        EXPECT_EQ(results->child(i - 1)->text(0), QStringLiteral("Task %1 (%2)").arg(i).arg(Date(i)));
        // For i above 9, Qt::Key_0 + i is no longer a digit key, and no hot key is expected there.
        EXPECT_EQ(window->HotKeys().value(Qt::Key_0 + i), i <= 9 ? QStringLiteral("Result%1").arg(i) : QString());
    }
    QTreeWidget* list = Child<QTreeWidget>(window, "lvwResult");
    for (int i = 1; i <= 9; ++i) {
        SCOPED_TRACE(i);
        // Ctrl with a digit selects that task's result node and shows the result frame titled with
        // the task. It then puts the focus on the result list.
        QTest::keyClick(Child<QTreeWidget>(window, "tvwMain"), Qt::Key(Qt::Key_0 + i), Qt::ControlModifier);
        EXPECT_EQ(window->CurrentTopic(), QStringLiteral("Result%1").arg(i));
        EXPECT_EQ(window->CurrentFrame()->objectName(), QStringLiteral("fraResult"));
        EXPECT_EQ(Child<QGroupBox>(window, "fraResult")->title(), QStringLiteral("Task %1 (%2)").arg(i).arg(Date(i)));
        EXPECT_EQ(QApplication::focusWidget(), list);
    }
    // No messages were recorded while the hot keys were used.
    EXPECT_EQ(TestProgram::Messages().join('|').toStdString(), "");
}

// A long task name gets its room inside the tree as the splitter places it: the column is as wide
// as the entry (the tree scrolls to it) and the tool tip names it whole. The splitter stays where
// it was stored, the summary panel keeps its values whole, and the closed window stores nothing
// the director did not set.
TEST_F(TreeTest, ALongEntryIsReachedWithinTheStoredSplitterPlace)
{
    const QString name = QStringLiteral("T3 Nobody Goes Home Before The Sun Sets Behind The Kitzbüheler Horn");
    const QString path = NewCompetition("cup.mdb", 3);
    // Renames the third task so its result node is wider than the tree.
    Change(path, "UPDATE tblTask SET tasName = ?1 WHERE tasName = 'Task 3'", {Automation::Variant(name)});
    // Gives the summary panel a class value, which is checked for being shown whole further down.
    Change(path, "UPDATE tblCompetition SET comFAIClass = 3");
    // The splitter place is stored before the window opens, so the window starts from it.
    modMain::AppSettings->SetSplitterLeft(2600);
    ASSERT_TRUE(Frame().isVisible()) << "the window opens after the main window shows";
    CompetitionMDIForm* window = Open(path);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->SplitterLeft(), 2600);
    QTreeWidget* tree = Child<QTreeWidget>(window, "tvwMain");
    QTreeWidgetItem* entry = window->Node("Result3");
    ASSERT_TRUE(entry);
    const QRect shown = tree->visualItemRect(entry);
    // The text's right edge is the item's left plus the icon width plus the text's advance, in
    // viewport coordinates.
    const int textRight = shown.left() + tree->iconSize().width() + tree->fontMetrics().horizontalAdvance(entry->text(0));
    // Subtracting the section's viewport position turns that edge into an offset within the
    // column, so a scrolled header is accounted for.
    EXPECT_GE(tree->columnWidth(0), textRight - tree->header()->sectionViewportPosition(0)) << "the column is not cut";
    EXPECT_GT(textRight, tree->viewport()->width()) << "the case needs an entry wider than the tree";
    EXPECT_GT(tree->horizontalScrollBar()->maximum(), 0) << "the tree scrolls to the rest of the entry";

    // Hides any tip first, then sends a tool-tip help event to the viewport at the item's centre.
    // It returns the tip's text if a tip shows, and an empty string otherwise.
    const auto tipAt = [&](QTreeWidgetItem* item) {
        QToolTip::hideText();
        const QPoint at = tree->visualItemRect(item).center();
        QHelpEvent help(QEvent::ToolTip, at, tree->viewport()->mapToGlobal(at));
        QApplication::sendEvent(tree->viewport(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    // The entry shown whole first: a tip once shown lingers a moment after it is hidden.
    EXPECT_EQ(tipAt(window->Node("Pilot")), QString()) << "an entry shown whole has no tip";
    EXPECT_EQ(tipAt(entry), entry->text(0));

    auto* value = Child<QLabel>(window, "lblCompetitionFAIClassValue");
    EXPECT_FALSE(value->text().isEmpty());
    EXPECT_GE(value->width(), value->fontMetrics().horizontalAdvance(value->text())) << value->text().toStdString();

    Close(window);
    // Closing writes back the splitter place unchanged, since it was never moved.
    EXPECT_EQ(modMain::AppSettings->GetSplitterLeft(), 2600);
}

// The first nine task nodes gain their digit in brackets, and folders with a hot key gain its
// letter. Results and tasks 10 to 12 keep their plain captions.
TEST_F(TreeTest, HoldingCtrlShowsTheHotKeyCaptionsOnce)
{
    CompetitionMDIForm* window = Open(NewCompetition("cup.mdb", 12));
    ASSERT_NE(window, nullptr);
    QTreeWidget* tree = Child<QTreeWidget>(window, "tvwMain");
    QTest::keyPress(tree, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(window->CtrlKey());
    EXPECT_EQ(NodeText(window, "Pilot"), QStringLiteral("Pilots (P)"));
    EXPECT_EQ(NodeText(window, "Result"), QStringLiteral("Results"));
    EXPECT_EQ(NodeText(window, "Result1"), QStringLiteral("Task 1 (%1) (1)").arg(Date(1)));
    EXPECT_EQ(NodeText(window, "Result9"), QStringLiteral("Task 9 (%1) (9)").arg(Date(9)));
    EXPECT_EQ(NodeText(window, "Result10"), QStringLiteral("Task 10 (%1)").arg(Date(10)));
    // A repeating Ctrl refreshes nothing: a caption changed meanwhile stays.
    window->Node("Pilot")->setText(0, "marker");
    QTest::keyPress(tree, Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(NodeText(window, "Pilot"), QStringLiteral("marker"));
    // Releasing Ctrl restores every caption, including the marker and the tasks past the ninth.
    QTest::keyRelease(tree, Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(window->CtrlKey());
    EXPECT_EQ(NodeText(window, "Pilot"), QStringLiteral("Pilots"));
    EXPECT_EQ(NodeText(window, "Result1"), QStringLiteral("Task 1 (%1)").arg(Date(1)));
    EXPECT_EQ(NodeText(window, "Result12"), QStringLiteral("Task 12 (%1)").arg(Date(12)));
}

// Activating the other subwindow restores the first window's normal captions even though Ctrl is
// never released. The second window does not take over the held state.
TEST_F(TreeTest, SwitchingWindowsWhileCtrlIsHeldRestoresTheCaptions)
{
    CompetitionMDIForm* first = Open(NewCompetition("first.mdb"));
    CompetitionMDIForm* second = Open(NewCompetition("second.mdb"));
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    Frame().Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(first->parentWidget()));
    QTest::keyPress(Child<QTreeWidget>(first, "tvwMain"), Qt::Key_Control, Qt::ControlModifier);
    EXPECT_EQ(NodeText(first, "Task"), QStringLiteral("Tasks (T)"));
    Frame().Workspace()->setActiveSubWindow(qobject_cast<QMdiSubWindow*>(second->parentWidget()));
    EXPECT_EQ(NodeText(first, "Task"), QStringLiteral("Tasks"));
    EXPECT_FALSE(second->CtrlKey());
}

// Ctrl held in the tree, then Ctrl+V in another window of the program: its release there clears
// the captions, whichever window it reaches.
TEST_F(TreeTest, CtrlReleasedInAnotherWindowRestoresTheCaptions)
{
    CompetitionMDIForm* window = Open(NewCompetition("cup.mdb"));
    ASSERT_NE(window, nullptr);
    QTest::keyPress(Child<QTreeWidget>(window, "tvwMain"), Qt::Key_Control, Qt::ControlModifier);
    ASSERT_EQ(NodeText(window, "Pilot"), QStringLiteral("Pilots (P)"));
    // A plain line edit outside the competition window stands for another window of the program.
    QLineEdit other;
    other.show();
    // V alone, with Ctrl still down (QTest would release Ctrl with it).
    for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
        QKeyEvent key(type, Qt::Key_V, Qt::ControlModifier, QStringLiteral("\x16"));
        QApplication::sendEvent(&other, &key);
    }
    // Pressing and releasing V leaves the captions alone, since only Ctrl's own release ends the
    // held state.
    EXPECT_EQ(NodeText(window, "Pilot"), QStringLiteral("Pilots (P)")) << "Ctrl is still held";
    QTest::keyRelease(&other, Qt::Key_Control, Qt::NoModifier);
    EXPECT_FALSE(window->CtrlKey());
    EXPECT_EQ(NodeText(window, "Pilot"), QStringLiteral("Pilots"));
    EXPECT_EQ(NodeText(window, "Task"), QStringLiteral("Tasks"));
}

TEST_F(TreeTest, FolderHotKeysReachTheirFoldersAndDoNothingWhereTheTreeLacksThem)
{
    CompetitionMDIForm* catalog = Open(NewCatalog());
    ASSERT_NE(catalog, nullptr);
    QTreeWidget* tree = Child<QTreeWidget>(catalog, "tvwMain");
    struct Case {
        Qt::Key key;
        const char* topic;
    };
    // The catalog has no Task node and no M hot key, so Ctrl+T and Ctrl+M leave Pilot selected. N,
    // K and G reach Turnpoint, Catalog and Glider. Each case starts from the topic the previous
    // one left.
    for (const Case& c : {Case{Qt::Key_P, "Pilot"}, Case{Qt::Key_T, "Pilot"}, Case{Qt::Key_M, "Pilot"},
                          Case{Qt::Key_N, "Turnpoint"}, Case{Qt::Key_K, "Catalog"}, Case{Qt::Key_G, "Glider"}}) {
        SCOPED_TRACE(c.topic);
        QTest::keyClick(tree, c.key, Qt::ControlModifier);
        EXPECT_EQ(catalog->CurrentTopic(), QString::fromLatin1(c.topic));
    }
    // Shift with Ctrl is no hot key.
    QTest::keyClick(tree, Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier);
    // The click with Shift leaves Glider, the topic from the last case, selected.
    EXPECT_EQ(catalog->CurrentTopic(), QStringLiteral("Glider"));
}

TEST_F(TreeTest, ADeletedTaskLeavesTheTreeWhenTheResultsAreRebuilt)
{
    const QString path = NewCompetition("cup.mdb", 4);
    CompetitionMDIForm* window = Open(path);
    ASSERT_NE(window, nullptr);
    // The delete goes straight to the database, so the tree changes only when BuildTreeResults
    // runs again.
    window->DatabaseObject()->DatabaseObject().Execute("DELETE FROM tblTask WHERE tasPk = 2");
    window->BuildTreeResults();
    QTreeWidgetItem* results = window->Node("Result");
    ASSERT_EQ(results->childCount(), 3);
    EXPECT_EQ(window->Node("Result2"), nullptr);
    // Digit hot keys follow the nodes' order, not the task keys. After task 2 is gone, Ctrl+2
    // reaches Result3, Ctrl+3 reaches Result4, and Ctrl+4 is free.
    EXPECT_EQ(window->HotKeys().value(Qt::Key_2), QStringLiteral("Result3"));
    EXPECT_EQ(window->HotKeys().value(Qt::Key_3), QStringLiteral("Result4"));
    EXPECT_FALSE(window->HotKeys().contains(Qt::Key_4));
    QTest::keyPress(Child<QTreeWidget>(window, "tvwMain"), Qt::Key_Control, Qt::ControlModifier);
    // The Ctrl caption shows the digit of the node's position, so Task 4 reads "(3)".
    EXPECT_EQ(NodeText(window, "Result4"), QStringLiteral("Task 4 (%1) (3)").arg(Date(4)));
    QTest::keyRelease(Child<QTreeWidget>(window, "tvwMain"), Qt::Key_Control, Qt::NoModifier);
}

} // namespace
