// The layout designer driven through its real widgets: a layout built from nothing, saved, read
// back and printed; a shipped layout changed and saved; the checks against the report's names;
// the sample view; closing with unsaved changes; a save that cannot be written.
#include <KitTestSupport.h>

#include <ReportKit/KitTypes.h>
#include <ReportKit/LayoutDesigner.h>
#include <ReportKit/ListPrintJob.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <stdexcept>

using namespace ReportKit;

// Texts in the test's messages as texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

// Names as a report's definition pass hands them over: each name's contents are the name itself.
std::vector<NameEntry> ReportNames()
{
    // The last member of each entry sorts the name: false puts it under Variables and true under
    // Fields, in this order, as ListsVariablesAndFieldsApartWithTheirTypes expects. Because each
    // name's contents are its own text, the sample view shows "{Task.Name}" as "Task.Name".
    return {{"Task.Name", "Task.Name", kitTypeText, false},
            {"Task.Distance", "Task.Distance", kitTypeNumeric, false},
            {"Report.Title", "Report.Title", kitTypeText, false},
            {"Formula.Diagram", "Formula.Diagram", kitTypeUserDrawing, false},
            {"Table.LineType", "Table.LineType", kitTypeText, true},
            {"Result.Rank", "Result.Rank", kitTypeNumeric, true},
            {"Result.Name", "Result.Name", kitTypeText, true},
            {"Result.Score", "Result.Score", kitTypeNumeric, true},
            {"Result.Goal", "Result.Goal", kitTypeBoolean, true}};
}

// Gives an empty array when the file cannot be opened, so a comparison of bytes still runs on a
// file that was never written.
QByteArray FileBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets a fresh temporary folder and empty records of questions and messages. `answer`
// decides how every question is answered, and `drawing` records the mode of each paint call.
class Designer : public ::testing::Test {
protected:
    // A designer on the file, loaded and shown, whose questions and messages are recorded.
    std::unique_ptr<LayoutDesigner> Open(const QString& file, std::vector<NameEntry> names = ReportNames())
    {
        // The session is built from the fixture's `drawing` and `pageKinds` at this moment. A test
        // that changes either must do so before calling Open. "Report.Subtitle" is the name the
        // designer treats as defined only when printing, and "Report.PageType" is the variable
        // that a kind of page sets.
        DesignSession session{QStringLiteral("Design Results"), file, std::move(names), {QStringLiteral("Report.Subtitle")},
                              drawing, QStringLiteral("Report.PageType"), pageKinds};
        auto designer = std::make_unique<LayoutDesigner>(session);
        // Records the text and answers with `answer`, so a test that closes with unsaved changes
        // sets `answer` first. The default No closes without saving.
        designer->setQuestion([this](QWidget*, const QString& text) {
            questions << text;
            return answer;
        });
        // Messages are recorded, not shown, so tests can count them: each refused or failed save
        // adds one.
        designer->setMessage([this](QWidget*, const QString& text) { messages << text; });
        // This also holds for a file that does not exist yet. Loading then starts a new layout
        // with one table, which BuildsALayoutFromNothing relies on.
        EXPECT_EQ(designer->Load(), kitOK);
        // Shown and made the active window, so that simulated clicks and typed keys reach the
        // widgets as they would for a user.
        designer->show();
        QApplication::setActiveWindow(designer.get());
        return designer;
    }

    // Looks up a descendant widget by its object name. A missing widget records a failure naming
    // it and returns null. EXPECT is used because gtest's ASSERT macros can only be used in
    // functions returning void.
    template <typename T>
    static T* Child(LayoutDesigner& designer, const char* name)
    {
        T* child = designer.findChild<T*>(QLatin1String(name));
        EXPECT_TRUE(child) << name;
        return child;
    }

    static void Add(LayoutDesigner& designer, const char* action)
    {
        // The actions live in the menu of the add button, found by object name.
        QAction* add = Child<QToolButton>(designer, "cmdAdd")->menu()->findChild<QAction*>(QLatin1String(action));
        // An action that is absent, or disabled for the current selection, fails the test here
        // instead of being triggered to no effect.
        ASSERT_TRUE(add && add->isEnabled()) << action;
        add->trigger();
    }

    // Types the text into a field of the panel, as the user replaces what stands there.
    static void Type(LayoutDesigner& designer, const char* field, const QString& text)
    {
        // The click gives the edit focus. Select-all plus Delete clears the old text as a user
        // would.
        auto* edit = Child<QLineEdit>(designer, field);
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // keyClicks sends one key at a time, so the designer sees every intermediate text. Typing
        // "Task {Task.Name" leaves "Task " in the layout, the last prefix that parsed.
        QTest::keyClicks(edit, text);
    }

    static void SetNumber(LayoutDesigner& designer, const char* field, double value)
    {
        // setValue sets the value directly, without keystrokes, so the designer gets a single
        // change of value.
        Child<QDoubleSpinBox>(designer, field)->setValue(value);
    }

    static void DoubleClickName(LayoutDesigner& designer, const QString& name)
    {
        auto* names = Child<QTreeWidget>(designer, "lstNames");
        // The search is recursive because the names sit under the Variables and Fields group
        // items. Exactly one match is required, so a name listed twice fails.
        const QList<QTreeWidgetItem*> found = names->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1) << name.toStdString();
        // Emits the tree's own signal, the one the designer reacts to, without needing the item's
        // position on screen.
        emit names->itemDoubleClicked(found.front(), 0);
    }

    // Collects the problem texts, both for readable failure output and for direct comparison with
    // an expected list.
    QStringList ProblemTexts(const LayoutDesigner& designer) const
    {
        QStringList texts;
        for (const LayoutProblem& problem : designer.Problems())
            texts << problem.text;
        return texts;
    }

    // Removed with the fixture, so no test sees another test's files.
    QTemporaryDir folder;
    QStringList questions;
    QStringList messages;
    QMessageBox::StandardButton answer = QMessageBox::No;
    // With it left empty, the sample view gives each table its own page, as
    // PreviewsEachTableWithSampleContentsAndOneLineOfEveryDefinition expects.
    std::vector<PageKind> pageKinds;  // none: the report prints no kinds of page
    std::vector<int32_t> paintModes;
    // Replaced before Open in ADrawingThatFailsInTheSampleViewLeavesItsFrame.
    DrawingCallback drawing = [this](const QString&, QPainter* painter, QRect rect, int32_t mode) {
        paintModes.push_back(mode);
        painter->drawEllipse(rect);
    };
};

TEST_F(Designer, BuildsALayoutFromNothingThatSavesReadsBackAndPrints)
{
    const QString file = folder.filePath(QStringLiteral("New.lay"));
    auto designer = Open(file);
    // A new layout counts as modified before any edit, so it has to be saved before it exists on
    // disk.
    ASSERT_EQ(designer->CurrentLayout().tables.size(), 1u) << "a new layout starts with one table";
    EXPECT_TRUE(designer->IsModified());

    // A page text with a name put in by a double-click.
    Add(*designer, "actAddText");
    // The added text is the current item, so the panel's text field edits it. The double-click
    // below appends "{Task.Name}" at the cursor, giving "Results of {Task.Name}" as read back.
    Type(*designer, "txtText", QStringLiteral("Results of "));
    DoubleClickName(*designer, QStringLiteral("Task.Name"));
    SetNumber(*designer, "txtWidth", 120);
    // The table is chosen again so that txtName is the table's name field and not the text's.
    designer->Select({LayoutPath::Table, 0});
    Type(*designer, "txtName", QStringLiteral("ResultTable"));

    // Two line definitions chosen by the line type, with their columns.
    Add(*designer, "actAddRow");
    // The new line definition is the current item, and its condition selects it when
    // Table.LineType is "Header".
    Type(*designer, "txtCondition", QStringLiteral("Table.LineType = \"Header\""));
    for (const char* heading : {"Rank", "Pilot", "Score"}) {
        Add(*designer, "actAddColumn");
        Type(*designer, "txtText", QLatin1String(heading));
        // Adding a column makes that column current, so row 0 of table 0 is chosen again before
        // the next add.
        designer->Select({LayoutPath::Row, 0, 0});
    }
    designer->Select({LayoutPath::Table, 0});
    Add(*designer, "actAddRow");
    // Type replaces the field's text. The keyClicks below then append at the cursor, which gives
    // the full condition `Table.LineType = "Line"` that is read back.
    Type(*designer, "txtCondition", QStringLiteral("Table.LineType = "));
    QTest::keyClicks(Child<QLineEdit>(*designer, "txtCondition"), QStringLiteral("\"Line\""));
    // Each column of the second row gets a name, a number format and an index into the alignment
    // combo box. Index 2 reads back as Qt::AlignRight.
    struct {
        const char* name;
        const char* format;
        int align;
    } const columns[] = {{"Result.Rank", "0", 2}, {"Result.Name", "", 0}, {"Result.Score", "0.0", 2}};
    for (const auto& column : columns) {
        // Chosen on each pass because the previous pass left its new column current.
        designer->Select({LayoutPath::Row, 0, 1});
        Add(*designer, "actAddColumn");
        // Clicking the text field makes the double-click fill the column's text with the name in
        // braces, and not another field.
        QTest::mouseClick(Child<QLineEdit>(*designer, "txtText"), Qt::LeftButton);
        DoubleClickName(*designer, QLatin1String(column.name));
        // An empty format clears the field, as for Result.Name.
        Type(*designer, "txtFormat", QLatin1String(column.format));
        Child<QComboBox>(*designer, "cboAlign")->setCurrentIndex(column.align);
    }
    // No problem is listed: every name used is known, and the fields are used only in table lines.
    EXPECT_TRUE(designer->Problems().empty()) << ProblemTexts(*designer).join(QLatin1Char('\n')).toStdString();

    // Saving through the button must produce no message and clear the modified state.
    QTest::mouseClick(Child<QPushButton>(*designer, "cmdSave"), Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('\n')).toStdString();
    EXPECT_FALSE(designer->IsModified());

    // ReadLayout parses the file independently of the designer, so these checks see what was
    // really written.
    Layout read;
    ASSERT_EQ(ReadLayout(file, read), kitOK);
    ASSERT_EQ(read.objects.size(), 1u);
    // Names are stored in braces inside the literal text.
    EXPECT_EQ(read.objects[0].text.Source(), "Results of {Task.Name}");
    EXPECT_DOUBLE_EQ(read.objects[0].rect.width(), 120);
    ASSERT_EQ(read.tables.size(), 1u);
    EXPECT_EQ(read.tables[0].name, "ResultTable");
    ASSERT_EQ(read.tables[0].rows.size(), 2u);
    EXPECT_EQ(read.tables[0].rows[0].condition.Source(), "Table.LineType = \"Header\"");
    EXPECT_EQ(read.tables[0].rows[1].condition.Source(), "Table.LineType = \"Line\"");
    ASSERT_EQ(read.tables[0].rows[1].columns.size(), 3u);
    EXPECT_EQ(read.tables[0].rows[1].columns[2].text.Source(), "{Result.Score}");
    EXPECT_EQ(read.tables[0].rows[1].columns[2].format, "0.0");
    EXPECT_EQ(read.tables[0].rows[1].columns[2].align, Qt::AlignRight);

    // The design part has already run, so only the printing check is skipped when pdftotext is
    // missing.
    if (KitTest::Poppler(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed (scripts/install-deps installs them)";
    KitTest::Job job;
    // The print job writes to this PDF, which pdftotext reads below.
    job.windows->pdfFile = folder.filePath(QStringLiteral("New.pdf"));
    job->DefineVariable(QStringLiteral("Task.Name"), QStringLiteral("Race 3"), kitTypeText);
    // Defined empty before Start. Before each PrintLine the line type is set again, and that value
    // picks the line definition whose condition matches: "Header" picks row 0, "Line" picks row 1.
    job->DefineField(QStringLiteral("Table.LineType"), QString(), kitTypeText);
    ASSERT_EQ(job->Start(kitListProject, file, kitTargetPrinter, 0, nullptr, QStringLiteral("Print")), kitOK);
    ASSERT_EQ(job->PrintOptionsDialog(nullptr, QStringLiteral("Print")), kitOK);
    ASSERT_EQ(job->BeginPage(), kitOK);
    job->DefineField(QStringLiteral("Table.LineType"), QStringLiteral("Header"), kitTypeText);
    ASSERT_EQ(job->PrintLine(), kitOK);
    job->DefineField(QStringLiteral("Table.LineType"), QStringLiteral("Line"), kitTypeText);
    // The scores run through the format "0.0": 812.46 prints as "812.5" and 790 as "790.0", as the
    // last check expects.
    for (const auto& [rank, name, score] : {std::tuple{"1", "Ada Wing", "812.46"}, std::tuple{"2", "Bo Kite", "790"}}) {
        job->DefineField(QStringLiteral("Result.Rank"), QLatin1String(rank), kitTypeNumeric);
        job->DefineField(QStringLiteral("Result.Name"), QLatin1String(name), kitTypeText);
        job->DefineField(QStringLiteral("Result.Score"), QLatin1String(score), kitTypeNumeric);
        ASSERT_EQ(job->PrintLine(), kitOK);
    }
    ASSERT_EQ(job->End(0), kitOK);
    // "-layout" keeps the page's columns on one output line each, and "-" writes the text to
    // standard output.
    QStringList lines = QString::fromUtf8(KitTest::RunPoppler(QStringLiteral("pdftotext"),
                                                              {QStringLiteral("-layout"), job.windows->pdfFile,
                                                               QStringLiteral("-")}))
                            .split(QLatin1Char('\n'));
    // Blanks between columns depend on the alignment and the font; the texts do not.
    for (QString& line : lines)
        line.remove(QLatin1Char(' '));
    // Blank lines are dropped, so the first four lines are the title, the header and the two
    // result lines.
    lines.removeAll(QString());
    // With every blank removed, "Results of Race 3" becomes "ResultsofRace3".
    EXPECT_EQ(lines.mid(0, 4), (QStringList{"ResultsofRace3", "RankPilotScore", "1AdaWing812.5", "2BoKite790.0"}));
}

TEST_F(Designer, ChangesAColumnOfAShippedLayoutAndSavesIt)
{
    // The shipped layout is copied, so the edit and the save touch only the temporary folder.
    const QString file = folder.filePath(QStringLiteral("TaskResultGAP.lay"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(VX_APP_DIR "/Reports/TaskResultGAP.lay"), file));
    Layout shipped;
    ASSERT_EQ(ReadLayout(file, shipped), kitOK);
    // Every name the layout uses, as a report would define it; the subtitle comes when printing.
    std::vector<NameEntry> names;
    // Every name the layout uses becomes a variable. Formula.Diagram is given the user drawing
    // type and every other name the text type. Report.Subtitle is left out because the session
    // already lists it as defined only when printing.
    for (const QString& name : shipped.UsedNames()) {
        if (name != QLatin1String("Report.Subtitle"))
            names.push_back({name, name, name == QLatin1String("Formula.Diagram") ? kitTypeUserDrawing : kitTypeText,
                             false});
    }
    auto designer = Open(file, names);
    // Warnings are allowed, but no problem may be an error.
    for (const LayoutProblem& problem : designer->Problems())
        EXPECT_FALSE(problem.error) << problem.text.toStdString();

    const auto& rows = shipped.tables[0].rows;
    int row = -1;
    int column = -1;
    // Finds the first column of table 0, row by row, whose text uses any name. Both loops stop
    // once `column` is set. For example, if row 0 holds only literal headings and row 1's first
    // column is "{Result.Rank}", the result is row 1, column 0.
    for (size_t r = 0; r < rows.size() && column < 0; ++r) {
        for (size_t c = 0; c < rows[r].columns.size() && column < 0; ++c) {
            if (!rows[r].columns[c].text.Names().isEmpty()) {
                row = static_cast<int>(r);
                column = static_cast<int>(c);
            }
        }
    }
    // Fails when no column of the shipped table uses a name.
    ASSERT_GE(column, 0);
    designer->Select({LayoutPath::Column, 0, row, false, column});
    Type(*designer, "txtFormat", QStringLiteral("0.000"));
    SetNumber(*designer, "txtWidth", 31.5);
    // Save is called directly and reports success as a bool.
    ASSERT_TRUE(designer->Save());

    Layout saved;
    ASSERT_EQ(ReadLayout(file, saved), kitOK);
    // The layout read before opening is changed the same way, so it becomes the expected result.
    Column& expected = shipped.tables[0].rows[static_cast<size_t>(row)].columns[static_cast<size_t>(column)];
    expected.format = QStringLiteral("0.000");
    expected.width = 31.5;
    // Everything else is as it was: the file written from the expected layout is the same.
    const QString other = folder.filePath(QStringLiteral("Expected.lay"));
    ASSERT_TRUE(WriteLayout(shipped, other));
    EXPECT_EQ(FileBytes(file), FileBytes(other));
}

// One layout body with a single expected problem. `saves` says whether Save still succeeds despite
// that problem.
struct CheckCase {
    const char* what;
    const char* body;
    int code;  // of the one error, 0 for none
    const char* text;
    bool saves;
};

class DesignerChecks : public Designer, public ::testing::WithParamInterface<CheckCase> {};

TEST_P(DesignerChecks, ListTheProblemAndStopASaveOnlyForAnError)
{
    const CheckCase& check = GetParam();
    // Writes the body into a layout file in the folder and returns its path. The bytes are kept to
    // prove that a refused save leaves the file untouched.
    const QString file = KitTest::WriteLayout(folder, QLatin1String(check.body));
    const QByteArray before = FileBytes(file);
    auto designer = Open(file);
    // Each case produces exactly one problem, so front() below is that problem.
    ASSERT_EQ(designer->Problems().size(), 1u) << ProblemTexts(*designer).join(QLatin1Char('\n')).toStdString();
    const LayoutProblem& problem = designer->Problems().front();
    // A problem with a nonzero code is an error. The subtitle case, with code 0, is only a notice.
    EXPECT_EQ(problem.error, check.code != 0);
    EXPECT_EQ(problem.code, check.code);
    EXPECT_EQ(problem.text, QLatin1String(check.text));
    auto* list = Child<QListWidget>(*designer, "lstProblems");
    ASSERT_EQ(list->count(), 1);
    // The list item may put text in front of the problem's text, so only the end is compared.
    EXPECT_TRUE(list->item(0)->text().endsWith(QLatin1String(check.text)));

    // Changing a margin gives the save something to write, so a save that goes through changes the
    // file.
    SetNumber(*designer, "txtMarginTop", 12);
    // An error stops the save with one message and leaves the file as it was. A notice lets it
    // save silently.
    EXPECT_EQ(designer->Save(), check.saves);
    EXPECT_EQ(messages.size(), check.saves ? 0 : 1);
    if (check.saves)
        EXPECT_NE(FileBytes(file), before);
    else
        EXPECT_EQ(FileBytes(file), before);
}

// A table whose one line definition shows Result.Name, a field the session lists. Later tests add
// it to a layout body as its table.
const char* const kTable = R"(<table name="T" x="0" y="10" width="80" height="30"><row height="5"><column width="20">{Result.Name}</column></row></table>)";

// The error texts end with where the problem sits, such as "page object 1 (text Head)" or "table
// T, line definition 1". Each case's name is built from `what`.
INSTANTIATE_TEST_SUITE_P(
    Cases, DesignerChecks,
    ::testing::Values(
        CheckCase{"unknown name in a text",
                  R"(<text x="0" y="0" width="80" height="5">{Task.Nmae}</text>
<table name="T" x="0" y="10" width="80" height="30"/>)",
                  kitUnknownName, "Unknown variable or field in expression: Task.Nmae (page object 1 (text))", false},
        CheckCase{"unknown name in a line condition",
                  R"(<table name="T" x="0" y="10" width="80" height="30"><row condition='Table.Kind = "A"' height="5"/></table>)",
                  kitUnknownName, "Unknown variable or field in expression: Table.Kind (table T, line definition 1)",
                  false},
        CheckCase{"field on the page",
                  R"(<text name="Head" x="0" y="0" width="80" height="5">{Result.Name}</text>
<table name="T" x="0" y="10" width="80" height="30"/>)",
                  kitUnknownName,
                  "Unknown variable or field in expression: Result.Name is a field, which only table lines show (page "
                  "object 1 (text Head))",
                  false},
        CheckCase{"no table", R"(<text x="0" y="0" width="80" height="5">{Task.Name}</text>)", kitNoTable,
                  "No table object found", false},
        CheckCase{"subtitle", R"(<text x="0" y="0" width="80" height="5">{Report.Subtitle}</text>
<table name="T" x="0" y="10" width="80" height="30"/>)",
                  0, "Defined only when printing, not shown here: Report.Subtitle (page object 1 (text))", true}),
    [](const auto& info) { return KitTest::CaseName(info.param.what); });

TEST_F(Designer, RefusesToSaveWhatTheLayoutFileCannotHold)
{
    // The file is new, so a refused save must not create it.
    const QString file = folder.filePath(QStringLiteral("New.lay"));
    auto designer = Open(file);
    Add(*designer, "actAddPicture");
    // The added picture has neither a picture file nor a variable, which the layout file cannot
    // hold.
    ASSERT_EQ(ProblemTexts(*designer), QStringList{"page object 1 (picture): a picture needs a picture file or a variable"});
    EXPECT_FALSE(designer->Save());
    EXPECT_FALSE(QFile::exists(file));
    // With the picture current, the double-click fills its variable instead of inserting text.
    DoubleClickName(*designer, QStringLiteral("Report.Title"));
    EXPECT_EQ(designer->CurrentLayout().objects[0].variable, "Report.Title") << "a double-click fills the variable";
    EXPECT_TRUE(designer->Save());
}

TEST_F(Designer, ListsVariablesAndFieldsApartWithTheirTypes)
{
    auto designer = Open(folder.filePath(QStringLiteral("New.lay")));
    auto* names = Child<QTreeWidget>(*designer, "lstNames");
    // The two top-level items are the Variables and Fields groups, in that order.
    ASSERT_EQ(names->topLevelItemCount(), 2);
    // Gives each child as "name:type", from the first two columns of the tree.
    const auto listed = [](QTreeWidgetItem* group) {
        QStringList items;
        for (int i = 0; i < group->childCount(); ++i)
            items << group->child(i)->text(0) + QLatin1Char(':') + group->child(i)->text(1);
        return items;
    };
    EXPECT_EQ(names->topLevelItem(0)->text(0), "Variables");
    // Names keep the order of ReportNames, and types are shown in lower-case words, such as "user
    // drawing".
    EXPECT_EQ(listed(names->topLevelItem(0)), (QStringList{"Task.Name:text", "Task.Distance:numeric",
                                                           "Report.Title:text", "Formula.Diagram:user drawing"}));
    EXPECT_EQ(names->topLevelItem(1)->text(0), "Fields");
    EXPECT_EQ(listed(names->topLevelItem(1)), (QStringList{"Table.LineType:text", "Result.Rank:numeric",
                                                           "Result.Name:text", "Result.Score:numeric",
                                                           "Result.Goal:boolean"}));

    // A condition takes the bare name where the cursor stands, a text the name in braces.
    designer->Select({LayoutPath::Table, 0});
    // The table is current, so the row is added to it, and then the column to that row, which
    // leaves the new column current.
    Add(*designer, "actAddRow");
    Add(*designer, "actAddColumn");
    // After the condition is typed, the cursor is put at its start, so the double-click inserts
    // the bare name there, giving "Result.Goal = -1".
    Type(*designer, "txtCondition", QStringLiteral(" = -1"));
    Child<QLineEdit>(*designer, "txtCondition")->setCursorPosition(0);
    DoubleClickName(*designer, QStringLiteral("Result.Goal"));
    // After the click on the text field, the same double-click action inserts the name in braces
    // instead.
    QTest::mouseClick(Child<QLineEdit>(*designer, "txtText"), Qt::LeftButton);
    DoubleClickName(*designer, QStringLiteral("Result.Score"));
    const Column& column = designer->CurrentLayout().tables[0].rows[0].columns[0];
    EXPECT_EQ(column.condition.Source(), "Result.Goal = -1");
    EXPECT_EQ(column.text.Source(), "{Result.Score}");
}

TEST_F(Designer, ATextThatDoesNotParseLeavesTheLayoutAsItWas)
{
    auto designer = Open(folder.filePath(QStringLiteral("New.lay")));
    Add(*designer, "actAddText");
    // The opening brace is never closed. Since each key is sent on its own, the layout keeps "Task
    // ", the last text typed that parsed.
    Type(*designer, "txtText", QStringLiteral("Task {Task.Name"));
    EXPECT_EQ(designer->CurrentLayout().objects[0].text.Source(), "Task ") << "the last text that parsed";
    EXPECT_TRUE(Child<QLabel>(*designer, "lblStatus")->text().startsWith(QLatin1String("The text is not taken")));
    // The save is refused with one message, because the text shown is not the one that would be
    // saved.
    EXPECT_FALSE(designer->Save()) << "the text shown is not the one that would be saved";
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QLatin1String("The text is not taken")));
    // The closing brace completes the name, so the whole text parses, the status line clears and
    // saving works again.
    QTest::keyClick(Child<QLineEdit>(*designer, "txtText"), Qt::Key_BraceRight);
    EXPECT_EQ(designer->CurrentLayout().objects[0].text.Source(), "Task {Task.Name}");
    EXPECT_TRUE(Child<QLabel>(*designer, "lblStatus")->text().isEmpty());
    EXPECT_TRUE(designer->Save());
}

TEST_F(Designer, PreviewsEachTableWithSampleContentsAndOneLineOfEveryDefinition)
{
    // The second text's condition compares Task.Name with "Other". Sample contents make Task.Name
    // equal to "Task.Name", so the condition is false and "Hidden" is not drawn. The name No.Such
    // is not in the session.
    const QString file = KitTest::WriteLayout(folder, QStringLiteral(R"(
<text x="0" y="0" width="80" height="5">Task {Task.Name}, {Task.Distance|0.0} km</text>
<text x="0" y="5" width="80" height="5" condition='Task.Name = "Other"'>Hidden</text>
<drawing x="40" y="10" width="40" height="20" variable="Formula.Diagram"/>
<table name="A" x="0" y="10" width="80" height="30">
  <row condition='Table.LineType = "Header"' height="5"><column width="30">Rank</column></row>
  <row condition='Table.LineType = "Line"' height="5"><column width="30">{Result.Rank}</column><column width="30">{No.Such}</column></row>
  <footer><row height="5"><column width="40">End</column></row></footer>
</table>
<table name="B" x="0" y="10" width="40" height="30">
  <row height="5"><column width="40">{Result.Name}</column></row>
</table>)"));
    auto designer = Open(file);
    // Two tables and no kinds of page give two sample pages, one for each table.
    const std::vector<RecordedPage>& pages = designer->SamplePages();
    ASSERT_EQ(pages.size(), 2u);
    // Each line definition prints one sample line, and the footer prints too. A name the session
    // does not know stays as written, braces included.
    EXPECT_EQ(pages[0].Texts(QStringLiteral("A")), (QStringList{"Rank", "Result.Rank", "{No.Such}", "End"}));
    EXPECT_EQ(pages[1].Texts(QStringLiteral("B")), QStringList{"Result.Name"});
    // Texts with an empty table name gives the page's own texts, with each name replaced by its
    // contents.
    EXPECT_EQ(pages[0].Texts(QString()).first(), "Task Task.Name, Task.Distance km");
    EXPECT_FALSE(pages[0].Texts(QString()).contains(QStringLiteral("Hidden")));
    // The drawing was painted at least once, and every call used the design view mode.
    ASSERT_FALSE(paintModes.empty());
    for (int32_t mode : paintModes)
        EXPECT_EQ(mode, kitPaintDesignView);
    EXPECT_EQ(Child<QLabel>(*designer, "lblPreviewPage")->text(), "Sample page 1 of 2: table A");

    // The view follows the layout as it is edited, on the page of the chosen table.
    designer->Select({LayoutPath::Column, 1, 0, false, 0});
    // Choosing a column of table B turns the view to table B's page.
    EXPECT_EQ(Child<QLabel>(*designer, "lblPreviewPage")->text(), "Sample page 2 of 2: table B");
    Type(*designer, "txtText", QStringLiteral("Pilot {Result.Name}"));
    // Typing into the column changes the sample page at once, with the name shown as its contents.
    EXPECT_EQ(designer->SamplePages()[1].Texts(QStringLiteral("B")), QStringList{"Pilot Result.Name"});
}

TEST_F(Designer, PreviewsEveryKindOfPageTheReportPrints)
{
    // Each kind has a name, a table and a variable. NoSuchTable is not in the layout and
    // Formula.Unused is not used by it, so neither kind gets a page.
    pageKinds = {{QStringLiteral("ResultPage"), QStringLiteral("Results"), QString()},
                 {QStringLiteral("MissingTablePage"), QStringLiteral("NoSuchTable"), QString()},
                 {QStringLiteral("StatisticsPage"), QString(), QStringLiteral("Task.Distance")},
                 {QStringLiteral("UnusedPage"), QString(), QStringLiteral("Formula.Unused")},
                 {QStringLiteral("DiagramPage"), QString(), QStringLiteral("Formula.Diagram")}};
    // The page element sets the page size and its four margins.
    const QString file = KitTest::WriteLayout(folder, QStringLiteral(R"(
<text x="0" y="0" width="80" height="5">{Report.PageType}</text>
<text x="0" y="5" width="80" height="5" condition='Report.PageType = "StatisticsPage"'>{Task.Distance} km</text>
<drawing x="0" y="10" width="40" height="20" variable="Formula.Diagram" condition='Report.PageType = "DiagramPage"'/>
<table name="Results" x="0" y="10" width="80" height="30">
  <row height="5"><column width="40">{Result.Name}</column></row>
</table>
<table name="Extra" x="0" y="10" width="80" height="30">
  <row height="5"><column width="40">Extra line</column></row>
</table>)"),
                                              QStringLiteral(R"(<page width="100" height="60" left="10" top="10" right="10" bottom="10"/>)"));
    // Report.PageType is defined as "ResultPage". The table Extra, which no kind shows, is drawn
    // with that value on its page, as the fourth page's texts show.
    auto designer = Open(file, [] {
        std::vector<NameEntry> names = ReportNames();
        names.push_back({"Report.PageType", "ResultPage", kitTypeText, false});
        return names;
    }());
    // Kinds the report would not print of this layout (no such table, a name it does not use)
    // have no page; a table no kind shows has its own, with the variable as defined.
    const std::vector<RecordedPage>& pages = designer->SamplePages();
    // Four pages: ResultPage, StatisticsPage and DiagramPage, then table Extra on its own.
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_EQ(pages[0].Texts(), (QStringList{"ResultPage", "Result.Name"}));
    // Report.PageType takes the kind's name on each page, so the statistics text's condition holds
    // only here. This kind names no table, so no table lines appear.
    EXPECT_EQ(pages[1].Texts(), (QStringList{"StatisticsPage", "Task.Distance km"}));
    EXPECT_EQ(pages[2].Texts(), QStringList{"DiagramPage"});
    // The diagram page's only text is the page type, so the drawing is found among the items.
    EXPECT_TRUE(std::any_of(pages[2].items.begin(), pages[2].items.end(),
                            [](const PageItem& item) { return item.kind == PageItem::Drawing; }));
    EXPECT_EQ(pages[3].Texts(), (QStringList{"ResultPage", "Extra line"}));

    auto* caption = Child<QLabel>(*designer, "lblPreviewPage");
    // The first caption is the one shown after loading. Each click on the next button turns one
    // page.
    QStringList captions{caption->text()};
    for (int i = 1; i < 4; ++i) {
        QTest::mouseClick(Child<QPushButton>(*designer, "cmdPreviewNext"), Qt::LeftButton);
        captions << caption->text();
    }
    EXPECT_EQ(captions, (QStringList{"Sample page 1 of 4: ResultPage, table Results", "Sample page 2 of 4: StatisticsPage",
                                     "Sample page 3 of 4: DiagramPage", "Sample page 4 of 4: table Extra"}));
    // A table's items are shown on the page of its lines.
    designer->Select({LayoutPath::Row, 0, 0});
    // Choosing a line definition shows the page of its table.
    EXPECT_EQ(caption->text(), "Sample page 1 of 4: ResultPage, table Results");
    designer->Select({LayoutPath::Table, 1});
    EXPECT_EQ(caption->text(), "Sample page 4 of 4: table Extra");
}

// The sample page as the designer shows it: where a point of the area inside the margins lies on
// the preview label, and whether the chosen item's frame is drawn there.
struct ShownPage {
    // The label that holds the rendered sample page as its pixmap.
    QLabel* label;
    double scale = 0;  // pixels per millimetre
    QPointF corner;    // the page's corner on the label

    // The pixmap spans the page width. For example, a pixmap 600 pixels wide for a 100 mm page
    // gives 6 pixels per millimetre. It is centred across the label's contents and sits at their
    // top.
    explicit ShownPage(QLabel* shown, double pageWidthMm) : label(shown)
    {
        const QPixmap pixmap = label->pixmap();
        scale = pixmap.width() / pageWidthMm;
        corner = QPointF(label->contentsRect().left() + (label->contentsRect().width() - pixmap.width()) / 2,
                         label->contentsRect().top());
    }
    // Adds the 10 mm margin to both coordinates and scales. With a scale of 6, At(50, 10) lies 360
    // and 120 pixels from the corner.
    QPoint At(double xMm, double yMm) const { return (corner + QPointF(xMm + 10, yMm + 10) * scale).toPoint(); }
    // The frame is red on a page otherwise black and white.
    bool FramedAt(double xMm, double yMm) const
    {
        // Works in pixmap coordinates, so the corner is not added, unlike At.
        const QImage image = label->pixmap().toImage();
        const QPoint p = ((QPointF(xMm + 10, yMm + 10)) * scale).toPoint();
        // Looks for a reddish pixel in a 5 by 5 pixel square around the point, which allows for
        // rounding and line width.
        for (int dx = -2; dx <= 2; ++dx) {
            for (int dy = -2; dy <= 2; ++dy) {
                const QColor c = image.pixelColor(p + QPoint(dx, dy));
                if (c.red() > 150 && c.green() < 80 && c.blue() < 80)
                    return true;
            }
        }
        return false;
    }
};

TEST_F(Designer, TheMouseMovesAndResizesAnItemShowingItsFrame)
{
    // The rectangle covers x 40 to 60 and y 5 to 15. The table covers x 0 to 80 and y 10 to 40.
    const QString file = KitTest::WriteLayout(
        folder, QStringLiteral(R"(<rectangle x="40" y="5" width="20" height="10"/>)") + QLatin1String(kTable));
    auto designer = Open(file);
    // Resized and the events processed, so the preview is laid out at its larger size before it is
    // measured.
    designer->resize(1400, 900);
    QApplication::processEvents();
    ShownPage page(Child<QLabel>(*designer, "lblPreview"), 100);
    // More than 2 pixels per millimetre, so the 0.5 mm tolerances and the 2-pixel search below
    // have pixels to work with.
    ASSERT_GT(page.scale, 2.0);

    // A press on the rectangle chooses it; dragging it moves the frame along, and the numbers.
    QTest::mousePress(page.label, Qt::LeftButton, {}, page.At(50, 10));
    // The press at (50, 10), the rectangle's centre, chose it.
    EXPECT_EQ(designer->CurrentPath(), (LayoutPath{LayoutPath::Object, 0}));
    // Moving by -5 and +10 shifts the top-left corner from (40, 5) to (35, 15). The frame and the
    // position fields already follow before the release.
    QTest::mouseMove(page.label, page.At(45, 20));
    EXPECT_TRUE(page.FramedAt(35, 15)) << "the frame's new top-left corner";
    EXPECT_FALSE(page.FramedAt(40, 5)) << "not where it was";
    EXPECT_NEAR(Child<QDoubleSpinBox>(*designer, "txtX")->value(), 35, 0.5);
    EXPECT_NEAR(Child<QDoubleSpinBox>(*designer, "txtY")->value(), 15, 0.5);
    QTest::mouseRelease(page.label, Qt::LeftButton, {}, page.At(45, 20));
    const QRectF moved = designer->CurrentLayout().objects[0].rect;
    EXPECT_NEAR(moved.x(), 35, 0.5);
    EXPECT_NEAR(moved.y(), 15, 0.5);
    EXPECT_EQ(moved.size(), QSizeF(20, 10)) << "a move keeps the size";
    EXPECT_TRUE(designer->IsModified());

    // Its bottom-right corner pulled out: a larger frame at the same place.
    QTest::mousePress(page.label, Qt::LeftButton, {}, page.At(moved.right(), moved.bottom()));
    // The press was on the bottom-right corner (55, 25). Pulling it by 10 and 5 gives 30 by 15 at
    // the same top-left corner.
    QTest::mouseMove(page.label, page.At(moved.right() + 10, moved.bottom() + 5));
    QTest::mouseRelease(page.label, Qt::LeftButton, {}, page.At(moved.right() + 10, moved.bottom() + 5));
    const QRectF resized = designer->CurrentLayout().objects[0].rect;
    EXPECT_EQ(resized.topLeft(), moved.topLeft());
    EXPECT_NEAR(resized.width(), 30, 0.5);
    EXPECT_NEAR(resized.height(), 15, 0.5);
    EXPECT_NEAR(Child<QDoubleSpinBox>(*designer, "txtWidth")->value(), resized.width(), 1e-9);

    // The numbers can still be typed, and the file keeps what the mouse did.
    SetNumber(*designer, "txtHeight", 12.5);
    // A height typed after the mouse edits is saved along with the position and width the mouse
    // set.
    ASSERT_TRUE(designer->Save());
    Layout saved;
    ASSERT_EQ(ReadLayout(file, saved), kitOK);
    EXPECT_EQ(saved.objects[0].rect, QRectF(resized.topLeft(), QSizeF(resized.width(), 12.5)));

    // A press on the table's area (no object there) chooses the table.
    QTest::mouseClick(page.label, Qt::LeftButton, {}, page.At(10, 35));
    // The click at (10, 35) lies in the table but outside the moved rectangle, which spans x 35 to
    // 65, so the table becomes current.
    EXPECT_EQ(designer->CurrentPath(), (LayoutPath{LayoutPath::Table, 0}));
}

TEST_F(Designer, ADrawingThatFailsInTheSampleViewLeavesItsFrame)
{
    // Every paint call throws, so nothing can be drawn for the diagram.
    drawing = [](const QString&, QPainter*, QRect, int32_t) { throw std::runtime_error("no task computed"); };
    auto designer = Open(KitTest::WriteLayout(
        folder, QStringLiteral(R"(<drawing x="0" y="0" width="40" height="20" variable="Formula.Diagram"/>)") +
                    QLatin1String(kTable)));
    // The sample page is still built, and it shows the drawing's variable name as a text where the
    // drawing would be.
    ASSERT_EQ(designer->SamplePages().size(), 1u);
    EXPECT_TRUE(designer->SamplePages()[0].Texts().contains(QStringLiteral("Formula.Diagram")));
}

// `answer` is the reply to the close question, `closes` says whether the window goes away, and
// `saved` says whether the edit reaches the file.
struct CloseCase {
    const char* what;
    QMessageBox::StandardButton answer;
    bool closes;
    bool saved;
};

class DesignerClosing : public Designer, public ::testing::WithParamInterface<CloseCase> {};

TEST_P(DesignerClosing, WithUnsavedChangesAsksFirst)
{
    const CloseCase& close = GetParam();
    answer = close.answer;
    const QString file = KitTest::WriteLayout(folder, QLatin1String(kTable));
    const QByteArray before = FileBytes(file);
    auto designer = Open(file);
    designer->Select({LayoutPath::Column, 0, 0, false, 0});
    // Typing into the column makes the layout modified, so closing must ask.
    Type(*designer, "txtText", QStringLiteral("{Result.Rank}"));
    QTest::mouseClick(Child<QPushButton>(*designer, "cmdClose"), Qt::LeftButton);
    EXPECT_EQ(questions.size(), 1);
    // Cancel keeps the designer open. No and Yes close it.
    EXPECT_EQ(designer->isVisible(), !close.closes);
    if (close.saved) {
        Layout read;
        ASSERT_EQ(ReadLayout(file, read), kitOK);
        EXPECT_EQ(read.tables[0].rows[0].columns[0].text.Source(), "{Result.Rank}");
    } else {
        EXPECT_EQ(FileBytes(file), before) << "byte for byte";
        // After No or Cancel the file is unchanged, but the designer still holds the edit.
        EXPECT_EQ(designer->CurrentLayout().tables[0].rows[0].columns[0].text.Source(), "{Result.Rank}");
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, DesignerClosing,
                         ::testing::Values(CloseCase{"no", QMessageBox::No, true, false},
                                           CloseCase{"cancel", QMessageBox::Cancel, false, false},
                                           CloseCase{"yes", QMessageBox::Yes, true, true}),
                         [](const auto& info) { return KitTest::CaseName(info.param.what); });

TEST_F(Designer, ClosingWithoutChangesAsksNothing)
{
    auto designer = Open(KitTest::WriteLayout(folder, QLatin1String(kTable)));
    // Choosing an item alone is no change, so closing asks no question.
    designer->Select({LayoutPath::Column, 0, 0, false, 0});
    QTest::mouseClick(Child<QPushButton>(*designer, "cmdClose"), Qt::LeftButton);
    EXPECT_TRUE(questions.isEmpty());
    EXPECT_FALSE(designer->isVisible());
}

TEST_F(Designer, ASaveThatCannotBeWrittenKeepsTheDesignerOpenWithItsChanges)
{
    // The folders in this path do not exist, so every save of it fails.
    const QString file = folder.filePath(QStringLiteral("Missing/Folder/New.lay"));
    // Yes makes the close below try to save again.
    answer = QMessageBox::Yes;
    auto designer = Open(file);
    Add(*designer, "actAddText");
    Type(*designer, "txtText", QStringLiteral("Kept"));
    QTest::mouseClick(Child<QPushButton>(*designer, "cmdSave"), Qt::LeftButton);
    ASSERT_EQ(messages.size(), 1);
    // The message names the path it could not write.
    EXPECT_TRUE(messages[0].startsWith(QStringLiteral("The layout could not be saved as ") + file)) << messages[0].toStdString();
    // Closing asks, the save fails again, and the designer stays with the changes.
    QTest::mouseClick(Child<QPushButton>(*designer, "cmdClose"), Qt::LeftButton);
    // The failed save during closing adds a second message and keeps the designer open.
    EXPECT_EQ(messages.size(), 2);
    EXPECT_TRUE(designer->isVisible());
    EXPECT_TRUE(designer->IsModified());
    EXPECT_EQ(designer->CurrentLayout().objects.at(0).text.Source(), "Kept");
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(Designer, EditsThePageAndMovesAndRemovesItems)
{
    const QString file = KitTest::WriteLayout(folder, QStringLiteral(R"(
<text x="0" y="0" width="80" height="5">One</text>
<text x="0" y="5" width="80" height="5">Two</text>
)") + QLatin1String(kTable));
    auto designer = Open(file);
    // The empty path chooses the page, whose panel holds the paper and orientation fields.
    designer->Select({});
    Child<QComboBox>(*designer, "cboPaper")->setCurrentText(QStringLiteral("A5"));
    // Index 1 reads back as landscape.
    Child<QComboBox>(*designer, "cboOrientation")->setCurrentIndex(1);
    designer->Select({LayoutPath::Object, 1});
    // Moving object 1 up makes it object 0, and the selection follows it. Up is then disabled at
    // the first place.
    QTest::mouseClick(Child<QPushButton>(*designer, "cmdUp"), Qt::LeftButton);
    EXPECT_EQ(designer->CurrentPath(), (LayoutPath{LayoutPath::Object, 0}));
    EXPECT_FALSE(Child<QPushButton>(*designer, "cmdUp")->isEnabled());
    designer->Select({LayoutPath::Object, 1});
    // Object 1 is now "One", so removing it leaves only "Two".
    QTest::mouseClick(Child<QPushButton>(*designer, "cmdRemove"), Qt::LeftButton);
    ASSERT_TRUE(designer->Save());

    Layout read;
    ASSERT_EQ(ReadLayout(file, read), kitOK);
    EXPECT_EQ(read.pageSize.id(), QPageSize::A5);
    EXPECT_EQ(read.orientation, QPageLayout::Landscape);
    ASSERT_EQ(read.objects.size(), 1u);
    EXPECT_EQ(read.objects[0].text.Source(), "Two");
}

TEST(DesignerThroughTheKit, TheDesignCallOpensTheDesignerModallyAndAnswersZeroWhenItCloses)
{
    QTemporaryDir folder;
    const QString file = folder.filePath(QStringLiteral("New.lay"));
    CListPrintJob job;
    // Variables are defined after StartVariables and fields after StartFields, and the designer
    // lists them in its two groups.
    job.StartVariables();
    job.DefineVariable(QStringLiteral("Task.Name"), QStringLiteral("Task.Name"), kitTypeText);
    job.StartFields();
    job.DefineField(QStringLiteral("Result.Name"), QStringLiteral("Result.Name"), kitTypeText);
    QString title;
    int names = 0;
    // A zero timer runs once the modal designer's event loop is running. The callback saves first,
    // so closing asks nothing, and closing ends Design.
    QTimer::singleShot(0, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || modal->objectName() != QLatin1String("LayoutDesigner"))
            return;
        title = modal->windowTitle();
        auto* list = modal->findChild<QTreeWidget*>(QStringLiteral("lstNames"));
        // One variable plus one field gives two names.
        names = list->topLevelItem(0)->childCount() + list->topLevelItem(1)->childCount();
        // Saved first, so closing asks nothing.
        modal->findChild<QPushButton*>(QStringLiteral("cmdSave"))->click();
        modal->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    });
    // Design returns only after the modal designer closes.
    EXPECT_EQ(job.Design(nullptr, QStringLiteral("Design Results"), kitListProject, file), kitOK);
    EXPECT_EQ(title, "Design Results");
    EXPECT_EQ(names, 2);
    Layout read;
    // The new layout was saved under the path Design was given, with the one table a new layout
    // starts with.
    ASSERT_EQ(ReadLayout(file, read), kitOK) << "the new layout is saved under the path it was opened on";
    EXPECT_EQ(read.tables.size(), 1u);
}

} // namespace
