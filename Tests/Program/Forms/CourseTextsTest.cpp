// The English language file carries every text the turnpoint form, the task form and the task
// turnpoint editor look up: each translated from it shows no "?", its lists hold their entries
// in the order of the stored keywords, and every message and question of the three is there.
#include "CourseFixture.h"

#include <TaskForm.h>
#include <TaskTurnpointForm.h>
#include <TurnpointForm.h>
#include <VXPositionControl.h>

#include <QAbstractButton>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>

namespace {

// Fixture whose checks compare each named child of a loaded form with that form's section of the
// language file. Each check treats the text "?" as a text the file lacks.
class CourseTextsTest : public CourseTestBase {
protected:
    // The position control translates its own children from its own section.
    static bool InsidePositionControl(QWidget* w)
    {
        // Walks up the whole parent chain. A widget with no parent ends the loop at once and
        // counts as outside the position control.
        for (QWidget* p = w->parentWidget(); p; p = p->parentWidget())
            if (qobject_cast<VXPositionControl*>(p))
                return true;
        return false;
    }
    // The window title is compared with the new-record caption, so the forms checked here are
    // expected to be shown for a new record. Both captions must still be in the file.
    void ExpectNoQuestionMarks(QWidget* form, const QString& section)
    {
        CLanguage& language = *modMain::AppLanguage;
        for (const char* key : {"frmCaption", "frmCaptionNew"})
            EXPECT_NE(language.LoadString(section, QLatin1String(key)), "?") << key;
        EXPECT_EQ(form->windowTitle(), language.LoadString(section, "frmCaptionNew"));
        // findChildren searches recursively, so widgets inside nested frames are checked too.
        // Unnamed widgets and Qt's own "qt_" children have no key of their own and are skipped.
        for (QWidget* w : form->findChildren<QWidget*>()) {
            const QString name = w->objectName();
            if (name.isEmpty() || name.startsWith("qt_") || InsidePositionControl(w))
                continue;
            SCOPED_TRACE(qPrintable(name));
            // A label's text must equal the file's text under the label's object name exactly.
            if (auto* label = qobject_cast<QLabel*>(w))
                EXPECT_EQ(label->text(), language.LoadString(section, name));
            // A button also needs a "<name>.ToolTip" key. The tooltip the widget actually shows is
            // checked below for every widget.
            if (auto* button = qobject_cast<QAbstractButton*>(w)) {
                EXPECT_EQ(button->text(), language.LoadString(section, name));
                EXPECT_NE(language.LoadString(section, name + ".ToolTip"), "?");
            }
            // A frame title is only checked for "?", not compared with its key, because the task
            // turnpoint editor gives fraFrom the text of another key, fraFromStart.
            if (auto* frame = qobject_cast<QGroupBox*>(w))
                EXPECT_NE(frame->title(), "?");
            EXPECT_NE(w->toolTip(), "?");
            // A widget with a Tag property must have a control name in the file, which is the name
            // a message uses for that box.
            if (w->property("Tag").isValid())
                EXPECT_NE(language.LoadControlName(section, name), "?") << "the name a message gives the box";
            if (auto* combo = qobject_cast<QComboBox*>(w))
                for (int i = 0; i < combo->count(); ++i)
                    EXPECT_NE(combo->itemText(i), "?");
        }
    }
};

TEST_F(CourseTextsTest, EachFormShowsTheTextsOfTheEnglishFile)
{
    {
        auto form = Open<TurnpointForm>("Turnpoint");
        ASSERT_TRUE(m_loaded);
        ExpectNoQuestionMarks(form.get(), "TurnpointForm");
    }
    {
        auto form = Open<TaskForm>("Task");
        ASSERT_TRUE(m_loaded);
        ExpectNoQuestionMarks(form.get(), "TaskForm");
        // The column headings come from one ";"-separated string under lvwTaskTurnpoints. For
        // example, "a;b;c;d;e;f;g" splits into 7 entries, one per column, in column order.
        QTreeWidgetItem* header = form->findChild<QTreeWidget*>("lvwTaskTurnpoints")->headerItem();
        QStringList headings;
        for (int i = 0; i < header->columnCount(); ++i)
            headings << header->text(i);
        EXPECT_EQ(headings, modMain::AppLanguage->LoadString("TaskForm", "lvwTaskTurnpoints").split(';'));
        EXPECT_EQ(headings.size(), 7);
    }
    {
        // The editor is built by hand rather than through Open because it needs a data object, a
        // course collection and a position type before Load. With the empty course Course({}), the
        // test expects the From frame to show the fraFromStart text.
        auto editor = std::make_unique<TaskTurnpointForm>();
        editor->setDatabase(m_db.get());
        editor->setDataObject(m_db->CreateDataObject(QStringLiteral("doTaskTurnpoint")));
        editor->setDataObjectCollection(Course({}));
        editor->setTaskPositionType(QStringLiteral("GEO"));
        ASSERT_TRUE(editor->Load());
        ExpectNoQuestionMarks(editor.get(), "TaskTurnpointForm");
        EXPECT_EQ(editor->findChild<QGroupBox*>("fraFrom")->title(),
                  modMain::AppLanguage->LoadString("TaskTurnpointForm", "fraFromStart"));
    }
}

TEST_F(CourseTextsTest, ListsHoldOneEntryPerStoredKeywordInItsOrder)
{
    // One list box: the section that holds it, its key, and how many ";"-separated entries that
    // key must hold.
    struct Case {
        const char* section;
        const char* list;
        int entries; // the DataList texts of the box's Tag, or the codes the form maps
    };
    // For example, cboType's string must split into exactly 4 entries. A missing or extra ";"
    // changes the count and fails the case.
    const Case cases[] = {{"TaskForm", "cboType", 4}, {"TaskForm", "cboScoring", 2}, {"TaskForm", "cboStartMethod", 2},
                          {"TaskForm", "cboPositionType", 5}, {"TaskTurnpointForm", "cboTime", 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.list);
        const QStringList entries = modMain::AppLanguage->LoadString(c.section, c.list).split(';');
        EXPECT_EQ(entries.size(), c.entries);
    }
    // The first gate entry is "no gate", the others name their keyword.
    const QStringList gates = modMain::AppLanguage->LoadString("TaskTurnpointForm", "cboTime").split(';');
    // Entry 0 is left unchecked because it names no keyword. Entries 1 and 2 must carry the SS and
    // ES keywords, in that order.
    EXPECT_TRUE(gates.at(1).contains("SS"));
    EXPECT_TRUE(gates.at(2).contains("ES"));
    const QStringList types = modMain::AppLanguage->LoadString("TaskForm", "cboPositionType").split(';');
    // i walks the entries in step with the codes. Entry 0 must contain GEO and entry 4 must
    // contain CIR, so the list order follows the order of the codes.
    int i = 0;
    for (const char* code : {"GEO", "UTM", "SWG", "ABM", "CIR"})
        EXPECT_TRUE(types.at(i++).contains(QLatin1String(code))) << code;
}

TEST_F(CourseTextsTest, EveryMessageAndTextTheFormsBuildIsThere)
{
    CLanguage& language = *modMain::AppLanguage;
    for (const char* key : {"MessageTurnpointIDExists", "MessageTurnpointExists", "MessageTaskExists",
             "MessageTaskNoTurnpoints", "QuestionTaskTurnpointDelete", "MessageTaskTurnpointDifferentMapDates",
             "MessageTaskTurnpointDifferentMapDatesChange", "MessageTaskTurnpointNoMapDate",
             "MessageTaskTurnpointNoMapDateChange",
             "MessageTaskFreeDistanceHeadingCirceled", "QuestionTaskResultsTypeChanged",
             "QuestionTaskTurnpointsCountChanged", "MessageTaskStartWindowNeeded", "MessageTaskStartWindowInvalid",
             "MessageTaskFinishWindowInvalid", "MessageTaskOpenDistanceNeedsOneTurnpoint",
             "MessageTaskOpenDistanceHeadingNeedsTwoTurnpoints", "MessageTaskNeedsTwoTurnpoints",
             "MessageTaskInvalidTimeGates", "MessageTaskNeedsTimeGates", "MessageTaskRaceAssignSSTime",
             "MessageMissingValue", "MessageInvalidValue"})
        EXPECT_NE(language.BuildMessage(QLatin1String(key)), "?") << key;
    // The editor's caption and all the From-frame titles it can choose between must each be in the
    // file.
    for (const char* key : {"frmCaptionNew", "fraFromStart", "fraFromTurnpoint", "fraFrom", "fraFromTo", "fraPositionFrom"})
        EXPECT_NE(language.LoadString("TaskTurnpointForm", QLatin1String(key)), "?") << key;
    for (const char* key : {"lblTurnpointStart", "lblTurnpointGoal"})
        EXPECT_NE(language.LoadString("Global", QLatin1String(key)), "?") << key;
    // The messages with a parameter take it.
    EXPECT_TRUE(language.BuildMessage("MessageTurnpointIDExists", Automation::Variant("Alpha")).contains("Alpha"));
    // The number 2 passed as a Variant must appear as the text "2" in the built question.
    EXPECT_TRUE(language.BuildMessage("QuestionTaskTurnpointDelete", Automation::Variant(2)).contains("2"));
}

} // namespace
