// The list view controller over a real tree widget on competition files: filling from the list's
// query, sorting by header clicks, the settings, the clipboard text of a large selection, and
// copying records by drag and drop between two files.
#include "FormDoubles.h"

#include <CIntelliListView.h>

#include <Clipboard/ClipboardFormats.h>

#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QMimeData>
#include <QTest>
#include <QTreeWidget>

using Automation::Variant;

namespace {

// Answers the overwrite question as scripted and keeps the names it was asked about.
class ScriptedAskOverwrite : public Automation::IAskOverwrite {
public:
    // The caller owns the list of names, and it must outlive this double; every question gets the
    // same scripted answer.
    ScriptedAskOverwrite(QStringList* asked, int answer) : m_asked(asked), m_answer(answer) {}
    void setSingleObject(bool) override {}
    void setObjectName(const QString& name) override { m_name = name; }
    // The display count is ignored, and the name last passed to setObjectName is recorded, so each
    // question shown adds one entry even when a name repeats.
    void Show(int) override { *m_asked << m_name; }
    int Answer() const override { return m_answer; }

private:
    // Not owned; it points at a list local to the test.
    QStringList* m_asked;
    int m_answer;
    QString m_name;
};

// Each test drives the fixture's controller unless it builds its own, and SetUp registers the
// clipboard format before any list exists because Init takes the format.
class ListViewTest : public FormTestBase {
protected:
    void SetUp() override
    {
        FormTestBase::SetUp();
        // A drop is offered only in this format, so the test that copies pilots registers its own
        // format before it builds both of its lists.
        m_format = Clipboard::RegisterClipboardFormat(QStringLiteral("VXUserAttribute"));
    }

    // A list named like its query with the headings given, on the window's database.
    std::unique_ptr<QTreeWidget> List(const char* name, QStringList headings, VXDatabase::CDatabase* db = nullptr,
                                      CIntelliListView* controller = nullptr)
    {
        auto list = std::make_unique<QTreeWidget>();
        list->setObjectName(QLatin1String(name));
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
        list->setHeaderLabels(headings);
        (controller ? controller : &m_controller)->Init(list.get(), db ? db : m_db.get(), m_format, &m_window);
        return list;
    }
    void AddAttributes(VXDatabase::CDatabase& db, const QStringList& names)
    {
        // Each name is its own INSERT, so the keys follow the order given: with Licence and Club,
        // Licence is key 1, as the deletion test relies on.
        for (const QString& name : names)
            db.DatabaseObject().Execute(
                QStringLiteral("INSERT INTO tblAttribute (attName) VALUES (?1)"), {Variant(name)});
    }
    static QStringList Column(const QTreeWidget& list, int column)
    {
        // Reads the texts in display order, so a comparison checks the sort the list actually
        // shows, not the order of insertion.
        QStringList texts;
        for (int i = 0; i < list.topLevelItemCount(); ++i)
            texts << list.topLevelItem(i)->text(column);
        return texts;
    }
    // The sort rank an icon of the fake window stands for (its colour), 0 for none.
    static int Rank(const QTreeWidget& list, int section)
    {
        const QIcon icon = list.headerItem()->icon(section);
        // A section that is not part of the sort carries no icon.
        if (icon.isNull())
            return 0;
        // Reads the red channel of the top-left pixel and divides it by 20 with integer division,
        // so red 40 gives rank 2 and red 45 also gives 2.
        return icon.pixmap(8, 8).toImage().pixelColor(0, 0).red() / 20;
    }

    int16_t m_format = 0;
    CIntelliListView m_controller;
};

TEST_F(ListViewTest, WithoutASavedSortTheListIsInTheQuerysOrder)
{
    // The names go in out of order, and the next check expects them alphabetical, so with no saved
    // sort the query's own order decides.
    AddAttributes(*m_db, {"Licence", "Club", "Age"});
    auto list = List("lvwAttribute", {"", "Attribute"});
    m_controller.FillListView();
    EXPECT_EQ(Column(*list, 1), (QStringList{"Age", "Club", "Licence"}));
    // With no sort, the hidden column 0 repeats field 1, so both columns read the same.
    EXPECT_EQ(Column(*list, 0), Column(*list, 1)) << "the hidden column holds field 1";
    EXPECT_TRUE(list->isColumnHidden(0));
    EXPECT_EQ(Rank(*list, 1), 0);
    // Each item also carries a key text in its user data under column 0.
    EXPECT_TRUE(list->topLevelItem(0)->data(0, Qt::UserRole).toString().startsWith('K'));
}

TEST_F(ListViewTest, HeaderClicksSortAndCtrlClicksBuildASortOfSeveralColumns)
{
    // Two COMMENT rows differ only in their text, so the two-column sort below orders them by that
    // text.
    m_db->DatabaseObject().Execute(
        QStringLiteral("INSERT INTO tblReportString (rstCategory, rstText) VALUES "
                       "('TITLE', 'b'), ('COMMENT', 'c'), ('STATUS', 'a'), ('COMMENT', 'a')"));
    auto list = List("lvwReportString", {"", "Category", "Text"});
    // Key 2 is the second row inserted, COMMENT with text c, and it must stay current when the
    // rows move after the sort.
    m_controller.FillListView(2);

    // With ctrl not held, a click replaces the whole sort with that one column.
    list->header()->sectionClicked(2);
    EXPECT_EQ(m_controller.SortText(), "2");
    EXPECT_EQ(Column(*list, 2), (QStringList{"a", "a", "b", "c"}));
    EXPECT_EQ(Rank(*list, 2), 1);
    ASSERT_TRUE(list->currentItem());
    EXPECT_EQ(list->currentItem()->text(2), "c") << "the current record stays selected";

    // With ctrl held, the clicked column joins as the next rank: the text first, then the
    // category, so the two a rows come out COMMENT before STATUS.
    m_window.ctrl = true;
    list->header()->sectionClicked(1);
    EXPECT_EQ(m_controller.SortText(), "2,1");
    EXPECT_EQ(Column(*list, 1), (QStringList{"COMMENT", "STATUS", "TITLE", "COMMENT"}));
    EXPECT_EQ(Rank(*list, 2), 1);
    EXPECT_EQ(Rank(*list, 1), 2);

    // Ctrl-clicking a column that is already in the sort takes it out, and the remaining column
    // moves up to rank 1.
    list->header()->sectionClicked(2);
    EXPECT_EQ(m_controller.SortText(), "1");
    EXPECT_EQ(Rank(*list, 2), 0);
    EXPECT_EQ(Rank(*list, 1), 1);
    // Ctrl-clicking the only sort column leaves it in place, so the sort never becomes empty this
    // way.
    list->header()->sectionClicked(1);
    EXPECT_EQ(m_controller.SortText(), "1") << "the last sort column stays";
    EXPECT_EQ(Column(*list, 0), (QStringList{"COMMENT", "COMMENT", "STATUS", "TITLE"})) << "the main sort column";

    // Without ctrl, a click on a column outside the sort starts a fresh one-column sort.
    m_window.ctrl = false;
    list->header()->sectionClicked(2);
    EXPECT_EQ(m_controller.SortText(), "2");
}

TEST_F(ListViewTest, TenSortColumnsShowNineIconsAndAParameterQuerySortsTheSame)
{
    m_db->DatabaseObject().Execute(QStringLiteral("INSERT INTO tblTask (tasName) VALUES ('T1')"));
    m_db->DatabaseObject().Execute(
        QStringLiteral("INSERT INTO tblPilot (pilLastName, pilNumber) VALUES ('Zed', 1), ('Abe', 2)"));
    m_db->DatabaseObject().Execute(
        QStringLiteral("INSERT INTO tblResult (pilPk, tasPk) SELECT pilPk, 1 FROM tblPilot"));
    // One blank heading and nine numbered ones make ten sections, and section 0 is the hidden one.
    QStringList headings = {""};
    for (int i = 1; i <= 9; ++i)
        headings << QString::number(i);
    auto list = List("lvwResult", headings);
    // Parameter 1 is the task key, so the result query lists the rows of task 1.
    m_controller.setQueryParameter(1);
    m_window.ctrl = true;
    m_controller.FillListView();
    // The ten ctrl-clicks end with the hidden section 0, which makes a ten-part sort.
    for (int section : {2, 1, 3, 4, 5, 6, 7, 8, 9, 0})
        list->header()->sectionClicked(section);
    EXPECT_EQ(m_controller.SortText(), "2,1,3,4,5,6,7,8,9,0");
    EXPECT_EQ(Rank(*list, 2), 1);
    EXPECT_EQ(Rank(*list, 9), 9);
    // Ranks past nine reuse the ninth icon, so the tenth column shows rank 9 as well.
    EXPECT_EQ(Rank(*list, 0), 9) << "the tenth column shows the ninth icon too";
    // Column 2 holds the last name, the first sort key, which puts Abe before Zed.
    EXPECT_EQ(Column(*list, 2), (QStringList{"Abe", "Zed"}));
    EXPECT_TRUE(m_messages.errors.isEmpty());
}

// A pilot without a result stands in the task's list with no place, whatever place a scoring run
// stored for him; his status, and every placed pilot's place, stay as stored.
TEST_F(ListViewTest, APilotWithoutAResultShowsNoPlace)
{
    m_db->DatabaseObject().Execute(QStringLiteral("INSERT INTO tblTask (tasName) VALUES ('T1')"));
    // The pilots get keys 1 to 4 in the order they are inserted.
    m_db->DatabaseObject().Execute(QStringLiteral(
        "INSERT INTO tblPilot (pilLastName, pilNumber) VALUES ('Goal', 1), ('Unseen', 2), ('Waiting', 3), ('Down', 4)"));
    // Unseen has no status and Waiting has the status nyp with a trailing blank; both have a
    // stored place of 9, which the list must hide.
    m_db->DatabaseObject().Execute(QStringLiteral(
        "INSERT INTO tblResult (pilPk, tasPk, resStatus, resPlace) VALUES (1, 1, 'GOAL', 1), (2, 1, NULL, 9), "
        "(3, 1, 'nyp ', 9), (4, 1, 'LO', 2)"));
    QStringList headings = {""};
    for (int i = 1; i <= 9; ++i)
        headings << QString::number(i);
    auto list = List("lvwResult", headings);
    m_controller.setQueryParameter(1);
    m_controller.FillListView();
    // Builds name=place/hidden for each row and sorts the strings, so the comparison does not
    // depend on the row order.
    const auto places = [&] {
        QStringList shown;
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            shown << list->topLevelItem(i)->text(2) + QLatin1Char('=') + list->topLevelItem(i)->text(9) + QLatin1Char('/')
                         + list->topLevelItem(i)->text(0);
        shown.sort();
        return shown;
    };
    // Before any sort, the hidden column shows field 1, for example 4 for Down, and only the
    // placed pilots show a place.
    EXPECT_EQ(places(), (QStringList{"Down=2/4", "Goal=1/1", "Unseen=/2", "Waiting=/3"}));
    // Sorted by the place, the first column shows it too: none for a pilot without a result.
    list->header()->sectionClicked(9);
    // Once the list is sorted by the place, the hidden column shows the place, so the two pilots
    // without a result are blank there as well.
    EXPECT_EQ(places(), (QStringList{"Down=2/2", "Goal=1/1", "Unseen=/", "Waiting=/"}));
    EXPECT_TRUE(m_messages.errors.isEmpty());
}

TEST_F(ListViewTest, SortAndWidthsSurviveInTheSettings)
{
    AddAttributes(*m_db, {"Licence", "Club"});
    {
        // This controller lives in a block, so it is gone before the next one with the same list
        // name reads the settings back.
        CIntelliListView controller;
        auto list = List("lvwAttributeValue", {"", "Value", "Attribute"}, nullptr, &controller);
        controller.FillListView();
        // The defaults are saved first, so the later save has to overwrite them.
        controller.SaveSettings(); // nothing but the defaults yet
        list->header()->resizeSection(1, 200);
        m_window.ctrl = false;
        list->header()->sectionClicked(2);
        controller.SaveSettings();
    }
    // A new controller on the same list name reads back the sort and the width when it fills.
    CIntelliListView controller;
    auto list = List("lvwAttributeValue", {"", "Value", "Attribute"}, nullptr, &controller);
    controller.FillListView();
    EXPECT_EQ(controller.SortText(), "2");
    EXPECT_EQ(list->header()->sectionSize(1), 200);
    EXPECT_EQ(Rank(*list, 2), 1);
    // A list never filled writes nothing, so it cannot wipe the stored sort.
    {
        // This one is never filled, and its save must leave the stored sort of 2 in place.
        CIntelliListView idle;
        auto other = List("lvwAttributeValue", {"", "Value", "Attribute"}, nullptr, &idle);
        idle.SaveSettings();
    }
    CIntelliListView third;
    auto again = List("lvwAttributeValue", {"", "Value", "Attribute"}, nullptr, &third);
    third.FillListView();
    EXPECT_EQ(third.SortText(), "2");
}

TEST_F(ListViewTest, AStoredSortBeyondTheFieldsIsDroppedAndExtraHeadingsStayEmpty)
{
    AddAttributes(*m_db, {"Licence", "Club"});
    // The settings file is written before the list is built, so the fill reads this value under
    // ListView with the key name.Sort.
    QFile ini(m_dir.filePath("Vexal.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    // The stored sort names column 7, which is past the two fields, and it holds text that is not
    // a number; the test expects the whole sort to be dropped, with no error and both rows kept.
    ini.write("[ListView]\nlvwAttribute.Sort=7,1;DROP TABLE tblAttribute,x\n");
    ini.close();
    // There are four headings for two fields, so columns 2 and 3 get no text.
    auto list = List("lvwAttribute", {"", "Attribute", "Too", "Many"});
    m_controller.FillListView();
    EXPECT_TRUE(m_messages.errors.isEmpty()) << qPrintable(m_messages.errors.join('\n'));
    EXPECT_EQ(m_controller.SortText(), "");
    EXPECT_EQ(Column(*list, 1), (QStringList{"Club", "Licence"}));
    EXPECT_EQ(Column(*list, 3), (QStringList{"", ""}));
    EXPECT_EQ(Count(*m_db, "tblAttribute"), 2);
}

TEST_F(ListViewTest, ARefillAfterTheRecordWasDeletedSelectsNothingByKey)
{
    AddAttributes(*m_db, {"Licence", "Club"});
    auto list = List("lvwAttribute", {"", "Attribute"});
    // The fill selects key 1, which is Licence, the first row inserted.
    m_controller.FillListView(1);
    ASSERT_TRUE(list->currentItem());
    EXPECT_EQ(list->currentItem()->text(1), "Licence");
    m_db->DatabaseObject().Execute(QStringLiteral("DELETE FROM tblAttribute WHERE attPk = 1"));
    // A refill after the deletion has no record to reselect, so nothing is selected.
    m_controller.FillListView();
    EXPECT_TRUE(list->selectedItems().isEmpty());
    EXPECT_TRUE(m_messages.errors.isEmpty());
    // Selecting the deleted key raises an invalid procedure call error instead of doing nothing.
    EXPECT_VB_ERROR(m_controller.SelectListViewItem(1), Automation::errInvalidProcedureCall);
}

TEST_F(ListViewTest, ALargeSelectionGivesAtMost8192Keys)
{
    // One transaction holds all 9000 inserts, and the names are padded to five digits, A00000 to
    // A08999, so name order matches key order.
    Dao::Transaction transaction(m_db->DatabaseObject());
    for (int i = 0; i < 9000; ++i)
        m_db->DatabaseObject().Execute(QStringLiteral("INSERT INTO tblAttribute (attName) VALUES (?1)"),
                                       {Variant(QStringLiteral("A%1").arg(i, 5, 10, QLatin1Char('0')))});
    transaction.Commit();
    auto list = List("lvwAttribute", {"", "Attribute"});
    m_controller.FillListView();
    list->selectAll();
    // The clipboard text is the database path followed by the selected keys, separated by
    // semicolons, and it stops at MaxKeys keys even with 9000 rows selected.
    const QStringList parts = m_controller.ListViewClipboardSetData().split(';');
    EXPECT_EQ(parts.front(), m_db->Path());
    EXPECT_EQ(parts.size(), 1 + CIntelliListView::MaxKeys);
    EXPECT_EQ(parts.at(1), "1");

    // The caller owns the returned mime data.
    std::unique_ptr<QMimeData> drag(m_controller.DragData());
    const QByteArray bytes = drag->data(Clipboard::ClipboardMimeType(m_format));
    // The bytes are capped at MaxDragBytes, and each part after the path parses to its position,
    // so no key is cut short and the keys keep list order from 1.
    EXPECT_LE(bytes.size(), CIntelliListView::MaxDragBytes);
    const QList<QByteArray> keys = bytes.split(';');
    EXPECT_EQ(keys.front(), m_db->Path().toUtf8());
    for (int i = 1; i < keys.size(); ++i)
        ASSERT_EQ(keys.at(i).toInt(), i) << "whole keys in list order";

    // With nothing selected, the text is the path alone with no separator.
    list->clearSelection();
    EXPECT_EQ(m_controller.ListViewClipboardSetData(), m_db->Path());
}

TEST_F(ListViewTest, ADropCopiesTheRecordsOfAnotherFileAndAsksAboutExistingOnes)
{
    // A folder name with a space and a file name with an accented letter check that the path
    // survives the UTF-8 encoding of the drag.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("other files")));
    auto source = NewFile(QStringLiteral("other files/source é.mdb"));
    const auto addPilots = [](VXDatabase::CDatabase& db, const char* values) {
        db.DatabaseObject().Execute(
            QStringLiteral("INSERT INTO tblPilot (pilLastName, pilFirstName, pilNumber) VALUES ")
            + QLatin1String(values));
    };
    addPilots(*source, "('Ames', 'Ann', 7), ('Bell', 'Bob', 8), ('Cole', 'Cy', 9)");
    // The target already has Ames Ann, which makes exactly one overwrite question.
    addPilots(*m_db, "('Ames', 'Ann', 1)");
    // Both the source list and the target list are built after this, so the drag and the drop use
    // the same VXPilot format.
    m_format = Clipboard::RegisterClipboardFormat(QStringLiteral("VXPilot"));
    CIntelliListView from;
    auto sourceList = List("lvwPilot", {"", "Last Name", "First Name", "Number"}, source.get(), &from);
    from.FillListView();
    sourceList->selectAll();
    std::unique_ptr<QMimeData> drag(from.DragData());

    QStringList asked;
    // The controller gets its question from this factory; answering yes overwrites Ames, so her
    // number becomes 7.
    m_controller.setAskOverwriteFactory(
        [&asked] { return std::make_unique<ScriptedAskOverwrite>(&asked, Automation::IAskOverwrite::AnswerYes); });
    auto list = List("lvwPilot", {"", "Last Name", "First Name", "Number"});
    m_controller.FillListView();
    // As the list receives the drag: entered, then dropped.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, drag.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(list->viewport(), &drop);

    EXPECT_TRUE(m_messages.errors.isEmpty()) << qPrintable(m_messages.errors.join('\n'));
    EXPECT_EQ(asked.size(), 1) << "the one pilot the target has already";
    EXPECT_EQ(Count(*m_db, "tblPilot"), 3);
    EXPECT_EQ(Value(*m_db, "SELECT pilNumber FROM tblPilot WHERE pilLastName = 'Ames'"), Variant(7)) << "overwritten";
    EXPECT_EQ(Column(*list, 1), (QStringList{"Ames", "Bell", "Cole"})) << "the list is filled again";
    // After the copy, the busy state is cleared and no progress window is left visible.
    EXPECT_FALSE(m_busy.busy);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && window->inherits("ProgressForm"));
}

TEST_F(ListViewTest, ADropFromTheSameFileByAnotherPathCopiesNothing)
{
    AddAttributes(*m_db, {"Licence"});
    const QString link = m_dir.filePath("link.mdb");
    // The link reaches the same file by another path, and the drop must see that it is the same
    // file, so it neither copies nor asks.
    ASSERT_TRUE(QFile::link(m_db->Path(), link));
    auto list = List("lvwAttribute", {"", "Attribute"});
    m_controller.FillListView();
    QMimeData data;
    // The data holds the link's path and then key 1.
    data.setData(Clipboard::ClipboardMimeType(m_format), (link + ";1").toUtf8());
    QStringList asked;
    m_controller.setAskOverwriteFactory(
        [&asked] { return std::make_unique<ScriptedAskOverwrite>(&asked, Automation::IAskOverwrite::AnswerYes); });
    m_controller.Drop(&data);
    EXPECT_EQ(Count(*m_db, "tblAttribute"), 1);
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_TRUE(m_messages.errors.isEmpty());
}

TEST_F(ListViewTest, AFailedDropIsReportedAndTheWindowsAreRestored)
{
    auto list = List("lvwAttribute", {"", "Attribute"});
    m_controller.FillListView();
    QMimeData data;
    // The source file does not exist, so the copy fails; the failure is reported under one title
    // and the windows are restored.
    data.setData(Clipboard::ClipboardMimeType(m_format), (m_dir.filePath("missing.mdb") + ";1;2").toUtf8());
    m_controller.Drop(&data);
    EXPECT_EQ(ErrorTitles(), QStringList{"Unable to copy the records"});
    EXPECT_FALSE(m_busy.busy);
    for (QWidget* window : QApplication::topLevelWidgets())
        EXPECT_FALSE(window->isVisible() && window->inherits("ProgressForm"));
}

TEST_F(ListViewTest, AFinishedCompetitionRefusesDropsAndOtherFormatsAreRefused)
{
    auto list = List("lvwAttribute", {"", "Attribute"});
    QMimeData data;
    // The path x is not a real file, yet CanDrop still accepts the data because the format
    // matches.
    data.setData(Clipboard::ClipboardMimeType(m_format), "x;1");
    EXPECT_TRUE(m_controller.CanDrop(&data));
    QMimeData other;
    other.setData(Clipboard::ClipboardMimeType(Clipboard::RegisterClipboardFormat("VXPilot")), "x;1");
    EXPECT_FALSE(m_controller.CanDrop(&other));
    // The list's drag events ask the controller.
    const auto entered = [&list](const QMimeData* offered) {
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, offered, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(list->viewport(), &enter);
        // The enter counts as accepted only if its action is also a copy.
        return enter.isAccepted() && enter.dropAction() == Qt::CopyAction;
    };
    EXPECT_TRUE(entered(&data));
    EXPECT_FALSE(entered(&other));
    // The database is closed and reopened after comFinished is set, so the reopened file carries
    // the flag, and then even data in the right format is refused.
    m_db->DatabaseObject().Execute(QStringLiteral("UPDATE tblCompetition SET comFinished = -1"));
    m_db->CloseDB();
    m_db->OpenDB();
    EXPECT_FALSE(m_controller.CanDrop(&data));
    EXPECT_FALSE(entered(&data)) << "the cursor refuses a drop on a finished competition";
}

TEST_F(ListViewTest, DoubleClickRunsPropertiesAndTheRightButtonThePopUpMenu)
{
    AddAttributes(*m_db, {"Licence"});
    auto list = List("lvwAttribute", {"", "Attribute"});
    m_controller.FillListView();
    list->show();
    // The point lies on the first row, so a double-click there runs properties once.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    EXPECT_EQ(m_window.propertiesRun, 1);
    m_window.propertiesEnabled = false;
    // With properties disabled, a double-click does not run properties again.
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, QPoint(20, 5));
    EXPECT_EQ(m_window.propertiesRun, 1);
    // A right click opens the pop-up menu once.
    QTest::mouseClick(list->viewport(), Qt::RightButton, Qt::NoModifier, QPoint(20, 5));
    EXPECT_EQ(m_window.popups, 1);
}

} // namespace
