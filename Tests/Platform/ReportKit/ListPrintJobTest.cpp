// List print jobs on small layouts: lines that fit or not, line kinds, tables switched, page
// objects by their conditions, page ranges, Cancel, the return codes, pictures and user drawings.
#include "KitTestSupport.h"

#include <ReportKit/KitTypes.h>

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

using namespace ReportKit;
using KitTest::Job;
using KitTest::Line;
using KitTest::WriteLayout;

namespace {

// Two tables over the same place; the result table has lines of 5 and 8 mm in 20 mm.
const QString kTables = QStringLiteral(R"(
  <text name="PageHead" x="0" y="0" width="80" height="5" condition='Report.PageType = "ResultPage"'>Results {Report.Title}</text>
  <text name="StatHead" x="0" y="0" width="80" height="5" condition='Report.PageType = "StatisticsPage"'>Statistics</text>
  <text x="40" y="5" width="40" height="5" condition='Report.DistanceUnit = 1'>km</text>
  <text x="40" y="5" width="40" height="5" condition='Report.DistanceUnit = 2'>mi</text>
  <table name="ResultTable" x="0" y="10" width="80" height="20">
    <row condition='Table.LineType = "Small"' height="5"><column width="80">{Table.LineType}:{Item}</column></row>
    <row condition='Table.LineType = "Big"' height="8"><column width="80">{Table.LineType}:{Item}</column></row>
    <row condition='Table.LineType = "Header"' height="5">
      <column width="20">{ColumnHeader.Task1}</column><column width="20">{ColumnHeader.Task2}</column>
    </row>
    <row condition='Table.LineType = "Titled"' height="5"><column width="80">{Report.Title}:{Item}</column></row>
  </table>
  <table name="CommentTable" x="0" y="10" width="80" height="20">
    <row height="5"><column width="80">Comment:{Item}</column></row>
  </table>)");

// Drives a list print job end to end on small layouts and checks what it prints, what it refuses
// and the codes it returns. The fixture writes the two-table layout into a temporary folder before
// each test. Each test then defines variables, gives the next line's fields through Line, calls
// Start, and alternates BeginPage with PrintLine before EndTable and End. Results are read back
// from the job's Pages, as text lists or positioned items, and from job.windows, whose fields
// decide how the print dialog, progress box and printer list answer and record what the preview
// and designer were given. A PrintLine that returns kitLineDoesNotFit is followed by BeginPage and
// the same line printed again, the loop a report runs.
class JobTest : public ::testing::Test {
protected:
    // Each test gets a fresh folder and layout file, removed with the fixture's QTemporaryDir.
    void SetUp() override { layout = WriteLayout(folder, kTables); }

    // The variables every job of these tests defines, then the start of a preview.
    void StartPreview(Job& job)
    {
        // Variables and fields are given before Start. Start must return kitOK, and on failure
        // ErrorDetail says why.
        DefineVariables(job);
        job->StartFields();
        Line(*job.job, QString());
        ASSERT_EQ(job->Start(kitListProject, layout, kitTargetPreview, 0, nullptr, QStringLiteral("Generating")), kitOK)
            << job->ErrorDetail().toStdString();
    }

    static void DefineVariables(Job& job, const QString& pageType = QStringLiteral("ResultPage"),
                                const QString& unit = QStringLiteral(" 1"))
    {
        job->StartVariables();
        job->DefineVariable(QStringLiteral("Report.PageType"), pageType, kitTypeText);
        job->DefineVariable(QStringLiteral("Report.Title"), QStringLiteral("T"), kitTypeText);
        job->DefineVariable(QStringLiteral("Report.DistanceUnit"), unit, kitTypeNumeric);
        job->DefineVariable(QStringLiteral("ColumnHeader.Task1"), QStringLiteral("0"), kitTypeNumeric);
        job->DefineVariable(QStringLiteral("ColumnHeader.Task2"), QStringLiteral("0"), kitTypeNumeric);
    }

    QTemporaryDir folder;
    QString layout;
};

TEST_F(JobTest, LinesFitUntilTheTableIsFullCountedByTheKindNowSet)
{
    Job job;
    StartPreview(job);
    ASSERT_EQ(job->BeginPage(), kitOK);
    struct Step {
        const char* kind;
        int remaining;  // before the line, with its kind set
        int code;
    };
    // 20 mm of table: 8 + 5 + 5 fill 18 mm, so neither a 5 mm nor an 8 mm line fits any more.
    const Step steps[] = {{"Big", 2, kitOK},   {"Small", 2, kitOK}, {"Big", 0, kitLineDoesNotFit},
                          {"Small", 1, kitOK}, {"Small", 0, kitLineDoesNotFit}};
    int n = 0;
    // Each step sets the kind before asking, so RemainingLines counts lines of that kind's height.
    // Big on 20 mm gives 2; after it, Small on 12 mm gives 2. The 7 mm left then hold no Big (0)
    // but one Small, which leaves 2 mm for nothing.
    for (const Step& step : steps) {
        ++n;
        Line(*job.job, QString::fromUtf8(step.kind), QString::number(n));
        // An empty table name and ":ResultTable" must give the same count here, the empty name
        // meaning the table the lines now go to.
        EXPECT_EQ(job->RemainingLines(QString()), step.remaining) << "step " << n;
        EXPECT_EQ(job->RemainingLines(QStringLiteral(":ResultTable")), step.remaining) << "step " << n;
        EXPECT_EQ(job->PrintLine(), step.code) << "step " << n;
    }
    ASSERT_EQ(job->BeginPage(), kitOK);
    EXPECT_EQ(job->CurrentPage(), 2);
    Line(*job.job, QStringLiteral("Big"), QStringLiteral("6"));
    EXPECT_EQ(job->RemainingLines(QString()), 2);
    EXPECT_EQ(job->PrintLine(), kitOK);
    ASSERT_EQ(job->Pages().size(), 2u);
    // Only the accepted lines appear, in print order.
    EXPECT_EQ(job->Pages()[0].Texts(QStringLiteral("ResultTable")), (QStringList{"Big:1", "Small:2", "Small:4"}));
    EXPECT_EQ(job->Pages()[1].Texts(QStringLiteral("ResultTable")), (QStringList{"Big:6"}));
}

TEST_F(JobTest, ALineWhoseFieldsChooseNoDefinitionPrintsNothing)
{
    Job job;
    StartPreview(job);
    ASSERT_EQ(job->BeginPage(), kitOK);
    // No row condition matches the kind "ResultsGoal".
    Line(*job.job, QStringLiteral("ResultsGoal"), QStringLiteral("x"));
    // Counted with the lowest definition of the table, 5 mm.
    EXPECT_EQ(job->RemainingLines(QString()), 4);
    // The unmatched line is accepted, yet it draws nothing and takes no room, so a Small line
    // still counts 4 (20 / 5).
    EXPECT_EQ(job->PrintLine(), kitOK);
    EXPECT_TRUE(job->Pages()[0].Texts(QStringLiteral("ResultTable")).isEmpty());
    Line(*job.job, QStringLiteral("Small"), QStringLiteral("y"));
    EXPECT_EQ(job->RemainingLines(QString()), 4);
}

TEST_F(JobTest, LinesGoIntoTheFirstEnabledTable)
{
    Job job;
    StartPreview(job);
    ASSERT_EQ(job->BeginPage(), kitOK);
    EXPECT_EQ(job->EnableObject(QStringLiteral(":CommentTable"), false), kitOK);
    Line(*job.job, QStringLiteral("Small"), QStringLiteral("1"));
    EXPECT_EQ(job->PrintLine(), kitOK);
    EXPECT_EQ(job->EnableObject(QStringLiteral(":ResultTable"), false), kitOK);
    // A table name without the leading colon is accepted as well.
    EXPECT_EQ(job->EnableObject(QStringLiteral("CommentTable"), true), kitOK);
    Line(*job.job, QStringLiteral("Small"), QStringLiteral("2"));
    EXPECT_EQ(job->PrintLine(), kitOK);
    // The comment table has its own room on the page.
    EXPECT_EQ(job->RemainingLines(QString()), 3);
    EXPECT_EQ(job->EnableObject(QStringLiteral(":CommentTable"), false), kitOK);
    Line(*job.job, QStringLiteral("Small"), QStringLiteral("3"));
    EXPECT_EQ(job->PrintLine(), kitOK);
    EXPECT_EQ(job->RemainingLines(QString()), 0);
    // An unknown table name is refused.
    EXPECT_NE(job->EnableObject(QStringLiteral(":NoSuchTable"), true), kitOK);
    EXPECT_EQ(job->EnableObject(QStringLiteral(":ResultTable"), true), kitOK);
    Line(*job.job, QStringLiteral("Small"), QStringLiteral("4"));
    EXPECT_EQ(job->PrintLine(), kitOK);
    EXPECT_EQ(job->Pages()[0].Texts(QStringLiteral("ResultTable")), (QStringList{"Small:1", "Small:4"}));
    EXPECT_EQ(job->Pages()[0].Texts(QStringLiteral("CommentTable")), (QStringList{"Comment:2"}));
}

TEST_F(JobTest, ASwitchedOffObjectIsNotDrawnOnTheNextPage)
{
    Job job;
    StartPreview(job);
    ASSERT_EQ(job->BeginPage(), kitOK);
    // Switched off after the page began: page 1 has already drawn its head, and only page 2 goes
    // without it.
    EXPECT_EQ(job->EnableObject(QStringLiteral(":PageHead"), false), kitOK);
    ASSERT_EQ(job->BeginPage(), kitOK);
    EXPECT_EQ(job->Pages()[0].Texts(QStringLiteral("PageHead")), (QStringList{"Results T"}));
    EXPECT_TRUE(job->Pages()[1].Texts(QStringLiteral("PageHead")).isEmpty());
}

struct PageCase {
    const char* pageType;
    const char* unit;
    QStringList texts;
};

class PageObjects : public JobTest, public ::testing::WithParamInterface<PageCase> {};

TEST_P(PageObjects, FollowTheirConditions)
{
    Job job;
    StartPreview(job);
    // Redefined after Start but before BeginPage; page objects take the values current when their
    // page begins.
    DefineVariables(job, QString::fromUtf8(GetParam().pageType), QString::fromUtf8(GetParam().unit));
    ASSERT_EQ(job->BeginPage(), kitOK);
    EXPECT_EQ(job->Pages()[0].Texts(), GetParam().texts);
}

// " 1" and "1" both satisfy Report.DistanceUnit = 1. A page type that neither head names, with
// unit 3, leaves the page empty.
INSTANTIATE_TEST_SUITE_P(Cases, PageObjects,
                         ::testing::Values(PageCase{"ResultPage", " 1", {"Results T", "km"}},
                                           PageCase{"ResultPage", "1", {"Results T", "km"}},
                                           PageCase{"StatisticsPage", " 2", {"Statistics", "mi"}},
                                           PageCase{"StatisticsPage", "2", {"Statistics", "mi"}},
                                           PageCase{"CommentPage", " 3", {}}));

TEST_F(JobTest, PageObjectsTakeTheValuesOfTheirPagesBeginningLinesThoseOfTheirPrinting)
{
    Job job;
    StartPreview(job);
    ASSERT_EQ(job->BeginPage(), kitOK);
    // Changed after page 1 began: page 1's head and unit keep "Results T" and "km", while the
    // Titled line printed now reads "Later:1".
    job->DefineVariable(QStringLiteral("Report.Title"), QStringLiteral("Later"), kitTypeText);
    job->DefineVariable(QStringLiteral("Report.PageType"), QStringLiteral("StatisticsPage"), kitTypeText);
    Line(*job.job, QStringLiteral("Titled"), QStringLiteral("1"));
    ASSERT_EQ(job->PrintLine(), kitOK);
    ASSERT_EQ(job->BeginPage(), kitOK);
    EXPECT_EQ(job->Pages()[0].Texts(), (QStringList{"Results T", "km", "Later:1"}));
    // Page 2 begins with the new page type, so it shows "Statistics"; the unit is still 1, hence
    // "km".
    EXPECT_EQ(job->Pages()[1].Texts(), (QStringList{"Statistics", "km"}));
}

TEST_F(JobTest, ColumnHeadingsDefinedJustBeforeAHeaderLine)
{
    Job job;
    StartPreview(job);
    ASSERT_EQ(job->BeginPage(), kitOK);
    // The numeric headings are defined with a leading blank and print as plain numbers. Each
    // Header line shows the values defined just before its PrintLine.
    for (const auto& [first, second] : {std::pair{" 3", " 2"}, std::pair{" 20", " 19"}}) {
        job->DefineVariable(QStringLiteral("ColumnHeader.Task1"), QString::fromUtf8(first), kitTypeNumeric);
        job->DefineVariable(QStringLiteral("ColumnHeader.Task2"), QString::fromUtf8(second), kitTypeNumeric);
        Line(*job.job, QStringLiteral("Header"));
        ASSERT_EQ(job->PrintLine(), kitOK);
    }
    EXPECT_EQ(job->Pages()[0].Texts(QStringLiteral("ResultTable")), (QStringList{"3", "2", "20", "19"}));
}

TEST_F(JobTest, APageRangeStopsTheLoopAtItsLastPageAndOutputsOnlyItsPages)
{
    Job job;
    // The print dialog is to answer with pages 2 to 3 and write to this PDF file.
    job.windows->pdfFile = folder.filePath(QStringLiteral("Range.pdf"));
    job.windows->fromPage = 2;
    job.windows->toPage = 3;
    DefineVariables(job);
    ASSERT_EQ(job->Start(kitListProject, layout, kitTargetPrinter, 0, nullptr, QStringLiteral("Printing")), kitOK);
    ASSERT_EQ(job->SetOption(12, 1), kitOK);
    // Before the dialog, the last page is the largest int32_t, so there is no limit; after it, the
    // last page is the chosen 3.
    EXPECT_EQ(job->GetOption(kitOptionLastPage), std::numeric_limits<int32_t>::max());
    ASSERT_EQ(job->PrintOptionsDialog(nullptr, QStringLiteral("Printing")), kitOK);
    EXPECT_EQ(job->GetOption(kitOptionLastPage), 3);
    ASSERT_EQ(job->BeginPage(), kitOK);
    // The report's own loop: lines while the current page is not beyond the last page to print.
    int n = 0;
    // n < 100 only stops a loop that would never reach the limit.
    while (job->CurrentPage() <= job->GetOption(kitOptionLastPage) && n < 100) {
        Line(*job.job, QStringLiteral("Small"), QString::number(++n));
        // A line refused for want of room begins a new page and is printed there.
        if (job->PrintLine() == kitLineDoesNotFit) {
            ASSERT_EQ(job->BeginPage(), kitOK);
            ASSERT_EQ(job->PrintLine(), kitOK);
        }
    }
    // Four lines a page: line 13 began page 4, which ends the loop.
    EXPECT_EQ(n, 13);
    ASSERT_EQ(job->Pages().size(), 4u);
    const bool output[] = {false, true, true, false};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(job->Pages()[i].output, output[i]) << "page " << i + 1;
    EXPECT_EQ(job->EndTable(), kitOK);
    EXPECT_EQ(job->End(0), kitOK);
    // End(0) must have written the PDF file.
    EXPECT_TRUE(QFileInfo::exists(job.windows->pdfFile));
}

TEST_F(JobTest, CancelInThePrintDialogAbortsEveryLaterCall)
{
    Job job;
    // The print dialog is to be cancelled.
    job.windows->cancelPrintDialog = true;
    job.windows->pdfFile = folder.filePath(QStringLiteral("Cancelled.pdf"));
    DefineVariables(job);
    ASSERT_EQ(job->Start(kitListProject, layout, kitTargetPrinter, 0, nullptr, QStringLiteral("Printing")), kitOK);
    // From the cancelled dialog on, each call tested returns kitUserAbort. This includes
    // CurrentPage, RemainingLines and GetOption, which otherwise return a number, and End, which
    // returns it again on a second call.
    EXPECT_EQ(job->PrintOptionsDialog(nullptr, QStringLiteral("Printing")), kitUserAbort);
    EXPECT_EQ(job->SetPreviewPath(QString()), kitUserAbort);
    EXPECT_EQ(job->BeginPage(), kitUserAbort);
    Line(*job.job, QStringLiteral("Small"), QStringLiteral("1"));
    EXPECT_EQ(job->PrintLine(), kitUserAbort);
    EXPECT_EQ(job->RemainingLines(QString()), kitUserAbort);
    EXPECT_EQ(job->CurrentPage(), kitUserAbort);
    EXPECT_EQ(job->GetOption(kitOptionLastPage), kitUserAbort);
    EXPECT_EQ(job->EnableObject(QStringLiteral(":ResultTable"), true), kitUserAbort);
    EXPECT_EQ(job->SetBoxText(QStringLiteral("x"), 5), kitUserAbort);
    EXPECT_EQ(job->EndTable(), kitUserAbort);
    EXPECT_EQ(job->End(0), kitUserAbort);
    EXPECT_EQ(job->End(0), kitUserAbort);
    EXPECT_EQ(job->DeletePreviewFiles(layout, QString()), kitUserAbort);
    // No PDF file is written.
    EXPECT_FALSE(QFileInfo::exists(job.windows->pdfFile));
}

TEST_F(JobTest, CancelInTheProgressBoxAbortsFromTheNextCallOn)
{
    for (int after = 1; after <= 4; ++after) {
        Job job;
        // The progress box is to report Cancel on call number after; the first call is BeginPage,
        // the rest SetBoxText.
        job.windows->cancelBoxAfter = after;
        StartPreview(job);
        int calls = 0;
        int code = kitOK;
        // Calls stop at the first code other than kitOK, and calls < 10 only bounds the loop. The
        // count shows that the cancelling call itself returns kitUserAbort.
        while (code == kitOK && calls < 10) {
            ++calls;
            code = calls == 1 ? job->BeginPage() : job->SetBoxText(QStringLiteral("Lines"), calls * 10);
        }
        EXPECT_EQ(code, kitUserAbort) << after;
        EXPECT_EQ(calls, after) << after;
        // After the cancel, PrintLine, End and ShowPreview all abort and no preview is shown.
        EXPECT_EQ(job->PrintLine(), kitUserAbort) << after;
        EXPECT_EQ(job->End(0), kitUserAbort) << after;
        EXPECT_EQ(job->ShowPreview(layout, QString(), nullptr), kitUserAbort) << after;
        EXPECT_EQ(job.windows->previews, 0) << after;
    }
}

TEST_F(JobTest, NoPrinterToOffer)
{
    Job job;
    // With no printer to offer, the dialog returns kitNoPrinter and End reports the same code.
    job.windows->printers.clear();
    DefineVariables(job);
    ASSERT_EQ(job->Start(kitListProject, layout, kitTargetPrinter, 0, nullptr, QStringLiteral("Printing")), kitOK);
    EXPECT_EQ(job->PrintOptionsDialog(nullptr, QStringLiteral("Printing")), kitNoPrinter);
    EXPECT_EQ(job->End(0), kitNoPrinter);
}

TEST_F(JobTest, StartRefusesWhatIsNoPrintableLayout)
{
    // A layout with a page text but no table.
    const QString noTable = WriteLayout(folder, QStringLiteral(R"(<text x="0" y="0" width="9" height="9">Head</text>)"),
                                        QStringLiteral("<page size=\"A4\"/>"), QStringLiteral("NoTable.lay"));
    // A CSV file, which is no layout.
    const QString notALayout = KitTest::WriteFile(folder.filePath(QStringLiteral("Pilots.csv")), "Name;Nation\n");
    const struct {
        QString file;
        int project, target, code;
    } cases[] = {{folder.filePath(QStringLiteral("Missing.lay")), kitListProject, kitTargetPreview, kitLayoutNotFound},
                 {noTable, kitListProject, kitTargetPreview, kitNoTable},
                 {notALayout, kitListProject, kitTargetPreview, kitNotALayout},
                 {layout, 1, kitTargetPreview, kitWrongParameter},
                 {layout, kitListProject, 4, kitWrongParameter}};
    // Each case must fail Start with its own code and a message, open no progress box, and leave a
    // job on which BeginPage is refused with kitWrongParameter.
    for (const auto& c : cases) {
        Job job;
        EXPECT_EQ(job->Start(c.project, c.file, c.target, 0, nullptr, QStringLiteral("x")), c.code) << c.file.toStdString();
        EXPECT_FALSE(job->ErrorDetail().isEmpty());
        EXPECT_EQ(job.windows->boxesOpened, 0);
        EXPECT_EQ(job->BeginPage(), kitWrongParameter);
    }
    Job twice;
    // A job that has started once refuses a second Start.
    ASSERT_EQ(twice->Start(kitListProject, layout, kitTargetPreview, 0, nullptr, QStringLiteral("x")), kitOK);
    EXPECT_EQ(twice->Start(kitListProject, layout, kitTargetPreview, 0, nullptr, QStringLiteral("x")), kitWrongParameter);
}

struct UnknownNameCase {
    const char* what;
    const char* body;
    int code;
};

class UnknownNames : public ::testing::TestWithParam<UnknownNameCase> {};

TEST_P(UnknownNames, InAPageObjectAreReportedWhenItsPageBegins)
{
    QTemporaryDir folder;
    // Each case puts its page object before a table T with one column of {Item}.
    const QString body = QString::fromUtf8(GetParam().body) +
                         QStringLiteral(R"(<table name="T" x="0" y="10" width="80" height="20">
                           <row height="5"><column width="80">{Item}</column></row></table>)");
    Job job;
    // Report.Title is defined before Start and Report.Subtitle only after it; both count as known
    // when the page begins.
    job->DefineVariable(QStringLiteral("Report.Title"), QStringLiteral("T"), kitTypeText);
    Line(*job.job, QStringLiteral("Plain"), QStringLiteral("1"));
    ASSERT_EQ(job->Start(kitListProject, WriteLayout(folder, body), kitTargetPreview, 0, nullptr, QStringLiteral("x")), kitOK);
    // Defined only now, for printing, as a report defines its subtitle.
    job->DefineVariable(QStringLiteral("Report.Subtitle"), QStringLiteral("Women"), kitTypeText);
    // An unknown variable, a line field such as Item in a page object, and unknown names in
    // conditions, pictures or drawings are reported by BeginPage as kitUnknownName.
    EXPECT_EQ(job->BeginPage(), GetParam().code) << GetParam().what;
    // The page has begun all the same, and its table takes lines.
    EXPECT_EQ(job->PrintLine(), kitOK) << GetParam().what;
    EXPECT_EQ(job->Pages()[0].Texts(QStringLiteral("T")), QStringList{"1"}) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnknownNames,
    ::testing::Values(
        UnknownNameCase{"a name defined for printing", R"(<text x="0" y="0" width="80" height="5">{Report.Subtitle}</text>)", kitOK},
        UnknownNameCase{"an unknown variable in a text", R"(<text x="0" y="0" width="80" height="5">{Report.Sub}</text>)", kitUnknownName},
        UnknownNameCase{"a field in a page object", R"(<text x="0" y="0" width="80" height="5">{Item}</text>)", kitUnknownName},
        UnknownNameCase{"an unknown variable in a condition", R"(<text x="0" y="0" width="80" height="5" condition='Report.X = 1'>a</text>)", kitUnknownName},
        UnknownNameCase{"an unknown picture variable", R"(<picture x="0" y="0" width="8" height="5" variable="Report.Logo"/>)", kitUnknownName},
        UnknownNameCase{"an unknown drawing variable", R"(<drawing x="0" y="0" width="8" height="5" variable="Formula.Diagram"/>)", kitUnknownName}),
    [](const auto& info) { return KitTest::CaseName(info.param.what); });

TEST_F(JobTest, AnUnknownFieldInAChosenLineOrItsColumnConditionPrintsNothing)
{
    QTemporaryDir other;
    // Row Odd prints an undefined field in its second column, row Hidden tests one in a column
    // condition, and row Plain uses only Item.
    const QString file = WriteLayout(other, QStringLiteral(R"(<table name="T" x="0" y="10" width="80" height="20">
        <row height="5" condition='Table.LineType = "Odd"'><column width="40">{Item}</column><column width="40">{Result.Missing}</column></row>
        <row height="5" condition='Table.LineType = "Hidden"'><column width="80" condition='Result.Missing = 1'>x</column></row>
        <row height="5" condition='Table.LineType = "Plain"'><column width="80">{Item}</column></row>
      </table>)"));
    Job job;
    Line(*job.job, QStringLiteral("Odd"), QStringLiteral("1"));
    ASSERT_EQ(job->Start(kitListProject, file, kitTargetPreview, 0, nullptr, QStringLiteral("x")), kitOK);
    ASSERT_EQ(job->BeginPage(), kitOK);
    // Result.Missing is defined nowhere, so the chosen line is refused with kitUnknownName and
    // none of its columns prints, not even {Item}.
    EXPECT_EQ(job->PrintLine(), kitUnknownName);
    Line(*job.job, QStringLiteral("Hidden"), QStringLiteral("2"));
    EXPECT_EQ(job->PrintLine(), kitUnknownName);
    Line(*job.job, QStringLiteral("Plain"), QStringLiteral("3"));
    EXPECT_EQ(job->PrintLine(), kitOK);
    EXPECT_EQ(job->Pages()[0].Texts(), (QStringList{"3"}));
    // The failed lines took no room.
    EXPECT_EQ(job->RemainingLines(QString()), 3);
}

// A text too wide for its column is cut, and the ellipsis shows that it is: a pilot who finds
// "Maximilian-Alexander von" must see that the rest of his name is missing.
TEST_F(JobTest, ATextWiderThanItsColumnIsCutAndEndsInAnEllipsis)
{
    QTemporaryDir other;
    // One row, with a 12 mm column too narrow for the name and a 60 mm column wide enough for it,
    // the same Item in each.
    const QString file = WriteLayout(other, QStringLiteral(R"(<table name="T" x="0" y="0" width="80" height="20">
        <row height="5" size="7"><column width="12">{Item}</column><column width="60">{Item}</column></row></table>)"));
    Job job;
    const QString name = QStringLiteral("Bartholomew Featherstonehaugh-Smythe");
    Line(*job.job, QStringLiteral("x"), name);
    ASSERT_EQ(job->Start(kitListProject, file, kitTargetPreview, 0, nullptr, QStringLiteral("x")), kitOK);
    ASSERT_EQ(job->BeginPage(), kitOK);
    ASSERT_EQ(job->PrintLine(), kitOK);
    const QStringList texts = job->Pages()[0].Texts();
    ASSERT_EQ(texts.size(), 2);
    // The cut text ends in U+2026, the horizontal ellipsis, keeps at least one character of the
    // name and is shorter than the name. Without the ellipsis it is a prefix of the name.
    ASSERT_TRUE(texts[0].endsWith(QChar(0x2026))) << texts[0].toStdString();
    EXPECT_GT(texts[0].size(), 1);
    EXPECT_LT(texts[0].size(), name.size());
    EXPECT_TRUE(name.startsWith(texts[0].chopped(1)));
    EXPECT_EQ(texts[1], name);
}

// A wrapped column gives a name the lines it takes: the table line grows by a line of its
// height for each, the next line begins below it, and a grown line that does not fit below the
// lines on the page is refused (and counted so) rather than printed over the table's foot.
TEST_F(JobTest, AWrappedColumnGrowsItsLineAndTheNextBeginsBelowIt)
{
    QTemporaryDir other;
    // The 45 mm wrapped column cannot hold the name on one line; the 20 mm column prints the line
    // kind.
    const QString file = WriteLayout(other, QStringLiteral(R"(<table name="T" x="0" y="0" width="80" height="20">
        <row height="5" size="8"><column width="45" wrap="true">{Item}</column><column width="20">{Table.LineType}</column></row></table>)"));
    Job job;
    const QString name = QStringLiteral("Maximilian-Alexander von Hohenzollern-Sigmaringen");
    Line(*job.job, QStringLiteral("long"), name);
    ASSERT_EQ(job->Start(kitListProject, file, kitTargetPreview, 0, nullptr, QStringLiteral("x")), kitOK);
    ASSERT_EQ(job->BeginPage(), kitOK);
    // LineHeight reports the line's height with the wrapping applied, here at least two 5 mm
    // lines. RemainingLines divides the 20 mm by it, so a 15 mm line would give 1.
    const double grown = job->LineHeight(QString());
    EXPECT_GE(grown, 10.0);
    EXPECT_EQ(job->RemainingLines(QString()), static_cast<int>(20.0 / grown));
    ASSERT_EQ(job->PrintLine(), kitOK);
    Line(*job.job, QStringLiteral("short"), QStringLiteral("Ana Weber"));
    ASSERT_EQ(job->PrintLine(), kitOK);
    const std::vector<PageItem>& items = job->Pages()[0].items;
    QString joined;
    double below = 0;
    // The wrapped parts are the 45 mm wide items other than "Ana Weber", which stands in the same
    // column. Their lowest bottom is where the name's last line ends.
    for (const PageItem& item : items) {
        if (item.rect.width() == 45 && item.text != QLatin1String("Ana Weber")) {
            joined += item.text;
            below = std::max(below, item.rect.bottom());
        }
    }
    // Comparing without blanks lets the check ignore where the wrapping put its breaks.
    EXPECT_EQ(joined.remove(u' '), QString(name).remove(u' ')) << "every part of the name, in order";
    const auto shortLine = std::find_if(items.begin(), items.end(),
                                        [](const PageItem& item) { return item.text == QLatin1String("Ana Weber"); });
    ASSERT_NE(shortLine, items.end());
    EXPECT_NEAR(shortLine->rect.top(), below, 1e-6) << "the next line begins under the name's last line";
    // What is left (20 mm less the grown line and the short one) holds no grown line.
    Line(*job.job, QStringLiteral("long"), name);
    // Setting the long name again grows the line once more. The height left is less than that
    // grown line, so it counts 0 and is refused.
    ASSERT_LT(job->RemainingHeight(QString()), grown);
    EXPECT_EQ(job->RemainingLines(QString()), 0);
    EXPECT_EQ(job->PrintLine(), kitLineDoesNotFit);
}

// A page text that runs out of its box does not print over what stands below it: the lines
// that fit are printed, the last ending in an ellipsis; a text that fits stands whole.
TEST_F(JobTest, APageTextTallerThanItsBoxEndsInAnEllipsis)
{
    QTemporaryDir other;
    // Three size-8 boxes for the same name: 28 wide and 4.5 high, 28 wide and 9 high, 80 wide and
    // 4.5 high.
    const QString file = WriteLayout(other, QStringLiteral(R"(
        <text x="0" y="0" width="28" height="4.5" size="8">{Report.Title}</text>
        <text x="0" y="10" width="28" height="9" size="8">{Report.Title}</text>
        <text x="0" y="20" width="80" height="4.5" size="8">{Report.Title}</text>
        <table name="T" x="0" y="30" width="80" height="20"><row height="5"><column width="80">x</column></row></table>)"));
    Job job;
    job->StartVariables();
    const QString name = QStringLiteral("Anna-Lena Brandst\u00e4tter");
    job->DefineVariable(QStringLiteral("Report.Title"), name, kitTypeText);
    job->StartFields();
    ASSERT_EQ(job->Start(kitListProject, file, kitTargetPreview, 0, nullptr, QStringLiteral("x")), kitOK);
    ASSERT_EQ(job->BeginPage(), kitOK);
    const QStringList texts = job->Pages()[0].Texts();
    ASSERT_EQ(texts.size(), 3);
    // The low, narrow box holds one line, so its text is a prefix of the name ending in an
    // ellipsis. The taller box holds the whole name on two lines, and the wide one on one.
    EXPECT_TRUE(texts[0].endsWith(QChar(0x2026))) << texts[0].toStdString();
    EXPECT_TRUE(name.startsWith(texts[0].chopped(1))) << texts[0].toStdString();
    EXPECT_EQ(texts[1], name) << "two lines hold it";
    EXPECT_EQ(texts[2], name) << "one wide line holds it";
}

// A text far longer than its box (a comment pasted whole from a file) shows what its beginning
// shows, in a column and in a page text alike: the box holds the same words and the same
// ellipsis whether the text goes on for a line or for half a megabyte.
TEST_F(JobTest, ALongTextIsCutAsItsBeginningIs)
{
    QTemporaryDir other;
    const QString file = WriteLayout(other, QStringLiteral(R"(
        <text x="0" y="0" width="40" height="9" size="8">{Report.Title}</text>
        <table name="T" x="0" y="20" width="80" height="20">
        <row height="5" size="8"><column width="30">{Item}</column></row></table>)"));
    QString words;
    // Builds about 500000 characters of numbered words.
    for (int i = 0; words.size() < 500000; ++i)
        words += QStringLiteral("Wort%1 ").arg(i * 7919 % 1000);
    // Runs a whole job with the text as both Report.Title and Item, and returns page 1's texts:
    // the page text first, then the column.
    const auto shown = [&](const QString& text) {
        Job job;
        job->StartVariables();
        job->DefineVariable(QStringLiteral("Report.Title"), text, kitTypeText);
        job->StartFields();
        Line(*job.job, QStringLiteral("x"), text);
        EXPECT_EQ(job->Start(kitListProject, file, kitTargetPreview, 0, nullptr, QStringLiteral("x")), kitOK);
        EXPECT_EQ(job->BeginPage(), kitOK);
        EXPECT_EQ(job->PrintLine(), kitOK);
        return job->Pages()[0].Texts();
    };
    // The 300-character beginning already overflows both boxes. The 9-high page text shows two
    // lines and an ellipsis, and the 30 wide column one line and an ellipsis.
    const QStringList beginning = shown(words.left(300));
    ASSERT_EQ(beginning.size(), 2);
    EXPECT_TRUE(beginning[0].endsWith(QChar(0x2026)) && beginning[0].contains(u'\n')) << beginning[0].toStdString();
    EXPECT_TRUE(beginning[1].endsWith(QChar(0x2026))) << beginning[1].toStdString();
    // The whole half megabyte must print exactly as its beginning does.
    EXPECT_EQ(shown(words), beginning);
    // One word of half a megabyte, which breaks anywhere.
    const QString word(500000, u'm');
    // One unbroken word must likewise print as its first 300 characters do.
    EXPECT_EQ(shown(word), shown(word.left(300)));
}

// Cut flush, a text would touch the next column's and read as one word with it in the PDF
// ("FriedricCHE"); cut with room to spare, every column reads apart, in each font size.
TEST_F(JobTest, ACutTextEndsInsideItsColumnAndReadsApartFromTheNext)
{
    // Needs pdftotext, and the test is skipped where it is missing.
    if (KitTest::Poppler("pdftotext").isEmpty())
        GTEST_SKIP() << "poppler-utils are not installed";
    // Repeated for each value of the row's size attribute.
    for (const int size : {6, 7, 8, 10}) {
        SCOPED_TRACE(size);
        QTemporaryDir other;
        const QString file = WriteLayout(other, QStringLiteral(R"(<table name="T" x="0" y="0" width="90" height="20">
            <row height="6" size="%1"><column width="30">{Item}</column><column width="12">CHE</column></row></table>)")
                                                    .arg(size));
        Job job;
        const QString name = QStringLiteral("Maximilian-Alexander Friedrichsen-Oberhausen");
        Line(*job.job, QStringLiteral("x"), name);
        ASSERT_EQ(job->Start(kitListProject, file, kitTargetPreview, 0, nullptr, QStringLiteral("x")), kitOK);
        ASSERT_EQ(job->BeginPage(), kitOK);
        ASSERT_EQ(job->PrintLine(), kitOK);
        ASSERT_EQ(job->End(0), kitOK);
        const QString cut = job->Pages()[0].Texts().value(0);
        ASSERT_TRUE(cut.endsWith(QChar(0x2026))) << cut.toStdString();
        ASSERT_TRUE(name.startsWith(cut.chopped(1))) << cut.toStdString();
        // The pages are written to a PDF and read back by pdftotext -layout. After simplified, the
        // cut text must be followed by a blank and CHE, which holds only if the two columns' texts
        // do not touch.
        const QString pdf = other.filePath(QStringLiteral("cut.pdf"));
        ASSERT_EQ(WritePdf(pdf, job->Pages()), kitOK);
        const QString read =
            QString::fromUtf8(KitTest::RunPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf,
                                                                               QStringLiteral("-")}))
                .simplified();
        EXPECT_EQ(read, cut.simplified() + QStringLiteral(" CHE"));
    }
}

// Every page says its number and how many pages the job has, which only its end knows.
TEST_F(JobTest, PageObjectsNumberThePagesOfTheJob)
{
    QTemporaryDir other;
    const QString file = WriteLayout(other, QStringLiteral(R"(
      <text x="0" y="0" width="80" height="5">Page {Page.Number} of {Page.Count}</text>
      <table name="T" x="0" y="5" width="80" height="20">
        <row height="5"><column width="20">{Item}</column><column width="60">{Page.Number}/{Page.Count}</column></row>
      </table>)"));
    Job job;
    job->StartVariables();
    job->StartFields();
    Line(*job.job, QString());
    ASSERT_EQ(job->Start(kitListProject, file, kitTargetPreview, 0, nullptr, QStringLiteral("x")), kitOK);
    ASSERT_EQ(job->BeginPage(), kitOK);
    // Ten lines at four to a page: 1 to 4, 5 to 8, then 9 and 10 on page 3. A refused line begins
    // a page and is printed again.
    for (int i = 1; i <= 10; ++i) {
        Line(*job.job, QString(), QString::number(i));
        if (job->PrintLine() == kitLineDoesNotFit) {
            ASSERT_EQ(job->BeginPage(), kitOK);
            ASSERT_EQ(job->PrintLine(), kitOK);
        }
    }
    // Page.Count is checked only after End.
    ASSERT_EQ(job->End(0), kitOK);
    ASSERT_EQ(job->Pages().size(), 3u) << "four lines of 5 mm to a page";
    for (int page = 1; page <= 3; ++page) {
        // texts[0] is the page's head; texts[1] and texts[2] are the two columns of the page's
        // first line.
        const QStringList texts = job->Pages()[static_cast<size_t>(page - 1)].Texts();
        ASSERT_FALSE(texts.isEmpty());
        EXPECT_EQ(texts[0], QStringLiteral("Page %1 of 3").arg(page));
        EXPECT_EQ(texts[2], QStringLiteral("%1/3").arg(page)) << "a table line knows them too";
    }
}

TEST_F(JobTest, TheFooterKeepsItsRoomOnEveryPageAndPrintsAtTheTablesEnd)
{
    QTemporaryDir other;
    const QString file = WriteLayout(other, QStringLiteral(R"(<table name="T" x="0" y="0" width="80" height="20">
        <row height="5"><column width="80">{Item}</column></row>
        <footer><row height="5"><column width="80">Total {Item}</column></row></footer></table>)"));
    Job job;
    ASSERT_EQ(job->Start(kitListProject, file, kitTargetPreview, 0, nullptr, QStringLiteral("x")), kitOK);
    ASSERT_EQ(job->BeginPage(), kitOK);
    // The footer's 5 mm are kept out of the 20 mm, so the 15 mm left hold three lines.
    EXPECT_EQ(job->RemainingLines(QString()), 3);
    int printed = 0;
    for (int i = 1; i <= 4; ++i) {
        Line(*job.job, QString(), QString::number(i));
        if (job->PrintLine() == kitOK)
            ++printed;
    }
    EXPECT_EQ(printed, 3);
    EXPECT_EQ(job->EndTable(), kitOK);
    EXPECT_EQ(job->Pages()[0].Texts(), (QStringList{"1", "2", "3", "Total 4"}));
    const PageItem& footer = job->Pages()[0].items.back();
    // 10 is where the table's top stands on the page, and 15 is the three 5 mm lines above the
    // footer.
    EXPECT_DOUBLE_EQ(footer.rect.top(), 10 + 15);
}

TEST_F(JobTest, PicturesFromFilesAndVariablesKeepTheirProportionsAndMissingOnesDrawNothing)
{
    // A 40 by 20 image, twice as wide as it is high.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(folder.filePath(QStringLiteral("Logo.png"))));
    // The page is 100 by 60 with 10 mm margins, so an object's page position is its own plus 10.
    const QString file = WriteLayout(folder, QStringLiteral(R"(
        <picture name="FromFile" x="0" y="0" width="20" height="20" file="Logo.png"/>
        <picture name="Missing" x="0" y="0" width="20" height="20" file="Missing.png"/>
        <picture name="FromVariable" x="30" y="0" width="10" height="30" variable="Report.Logo"/>
        <picture name="Empty" x="30" y="0" width="10" height="30" variable="Competition.SponsorGraphic"/>
        <table name="T" x="0" y="30" width="80" height="10"><row height="5"><column width="80">x</column></row></table>)"),
                                     QStringLiteral(R"(<page width="100" height="60" left="10" top="10" right="10" bottom="10"/>)"),
                                     QStringLiteral("Pictures.lay"));
    Job job;
    job->DefineVariable(QStringLiteral("Report.Logo"), folder.filePath(QStringLiteral("Logo.png")), kitTypeDrawing);
    // An empty drawing variable, like a missing file, yields no item.
    job->DefineVariable(QStringLiteral("Competition.SponsorGraphic"), QString(), kitTypeDrawing);
    ASSERT_EQ(job->Start(kitListProject, file, kitTargetPreview, 0, nullptr, QStringLiteral("x")), kitOK);
    ASSERT_EQ(job->BeginPage(), kitOK);
    const auto& items = job->Pages()[0].items;
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].source, QStringLiteral("FromFile"));
    EXPECT_EQ(items[0].kind, PageItem::Image);
    // Scaled into the 20 by 20 box, the logo keeps its 2:1 shape, so it is 20 by 10 and centred
    // vertically: top 10 + (20 - 10) / 2 = 15.
    EXPECT_EQ(items[0].rect, QRectF(10, 15, 20, 10));
    EXPECT_EQ(items[1].source, QStringLiteral("FromVariable"));
    // In the 10 by 30 box at x 30, a width of 10 gives a height of 5, the left edge is 10 + 30 =
    // 40 and the top is 10 + (30 - 5) / 2 = 22.5.
    EXPECT_EQ(items[1].rect, QRectF(40, 22.5, 10, 5));
}

TEST_F(JobTest, AUserDrawnObjectIsDrawnByTheCallerWhenItsPageBegins)
{
    const QString file = WriteLayout(folder, QStringLiteral(R"(
        <drawing x="10" y="20" width="50" height="15" variable="Formula.Diagram" condition='Report.PageType = "DiagramPage"'/>
        <table name="T" x="0" y="0" width="80" height="10"><row height="5"><column width="80">x</column></row></table>)"),
                                     QStringLiteral(R"(<page width="100" height="60" left="10" top="10" right="10" bottom="10"/>)"),
                                     QStringLiteral("Drawing.lay"));
    struct Call {
        QString name;
        QRect rect;
        int mode;
        bool painterActive;
    };
    std::vector<Call> calls;
    Job job;
    // The callback records each call and draws a diagonal, 10 wide, across the rectangle it is
    // given.
    job->setDrawingCallback([&calls](const QString& name, QPainter* painter, QRect rect, int32_t mode) {
        calls.push_back({name, rect, mode, painter && painter->isActive()});
        painter->setPen(QPen(Qt::black, 10));
        painter->drawLine(rect.topLeft(), rect.bottomRight());
    });
    job->DefineVariable(QStringLiteral("Formula.Diagram"), QStringLiteral("Formula.Diagram"), kitTypeUserDrawing);
    job->DefineVariable(QStringLiteral("Report.PageType"), QStringLiteral("ResultPage"), kitTypeText);
    ASSERT_EQ(job->Start(kitListProject, file, kitTargetPreview, 0, nullptr, QStringLiteral("x")), kitOK);
    ASSERT_EQ(job->BeginPage(), kitOK);
    // The drawing's condition needs DiagramPage, so the first page makes no call.
    EXPECT_TRUE(calls.empty());
    job->DefineVariable(QStringLiteral("Report.PageType"), QStringLiteral("DiagramPage"), kitTypeText);
    ASSERT_EQ(job->BeginPage(), kitOK);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].name, QStringLiteral("Formula.Diagram"));
    // Tenths of a millimetre from the page's corner: the margins of 10 mm come first.
    EXPECT_EQ(calls[0].rect, QRect(200, 300, 500, 150));
    EXPECT_EQ(calls[0].mode, kitPaintOutput);
    EXPECT_TRUE(calls[0].painterActive);

    // The recorded drawing lands where the object stands: dark on its diagonal, white outside.
    const QImage page = RenderPage(job->Pages()[1], 254);  // 10 dots a millimetre
    // Pixels here equal the callback's tenths: (450, 375) is the centre of the drawn diagonal, and
    // (100, 500), 10 mm in and 50 mm down, lies left of the object.
    EXPECT_LT(qGray(page.pixel(200 + 250, 300 + 75)), 128);
    EXPECT_EQ(qGray(page.pixel(100, 500)), 255);
}

TEST_F(JobTest, APreviewHandsItsPagesToThePreviewWindow)
{
    Job job;
    // Preview files go to this folder, which the preview window is later given.
    job->setPdfFolder(folder.path());
    StartPreview(job);
    EXPECT_EQ(job.windows->boxTitle, QStringLiteral("Generating"));
    ASSERT_EQ(job->SetPreviewPath(QString()), kitOK);
    ASSERT_EQ(job->BeginPage(), kitOK);
    ASSERT_EQ(job->SetBoxText(QStringLiteral("Generating"), 150), kitOK);
    // A preview cannot be shown before End.
    EXPECT_EQ(job->ShowPreview(layout, QString(), nullptr), kitWrongParameter);
    ASSERT_EQ(job->BeginPage(), kitOK);
    ASSERT_EQ(job->EndTable(), kitOK);
    ASSERT_EQ(job->End(0), kitOK);
    ASSERT_EQ(job->ShowPreview(layout, QString(), nullptr), kitOK);
    EXPECT_EQ(job->DeletePreviewFiles(layout, QString()), kitOK);
    // The progress box recorded one percentage only, 100, although 150 was passed to SetBoxText.
    EXPECT_EQ(job.windows->boxPercents, std::vector<int>{100});
    EXPECT_EQ(job.windows->previews, 1);
    EXPECT_EQ(job.windows->previewTitle, QStringLiteral("Preview - Test"));
    EXPECT_EQ(job.windows->previewFolder, folder.path());
    // Two pages were begun, and the preview gets both, numbered from 1.
    ASSERT_EQ(job.windows->previewPages.size(), 2u);
    EXPECT_EQ(job.windows->previewPages[1].number, 2);
}

TEST_F(JobTest, UsedNamesAreThoseTheStartedLayoutNames)
{
    Job job;
    // Before Start, no layout names anything.
    EXPECT_FALSE(job->IsVariableUsed(QStringLiteral("Report.Title")));
    StartPreview(job);
    // After Start, the variables and fields the layout's texts and conditions name count as used,
    // and names it never mentions do not.
    for (const char* name : {"Report.Title", "Report.PageType", "Report.DistanceUnit", "ColumnHeader.Task2"})
        EXPECT_TRUE(job->IsVariableUsed(QString::fromUtf8(name))) << name;
    EXPECT_TRUE(job->IsFieldUsed(QStringLiteral("Item")));
    EXPECT_TRUE(job->IsFieldUsed(QStringLiteral("Table.LineType")));
    EXPECT_FALSE(job->IsVariableUsed(QStringLiteral("Report.Subtitle")));
    EXPECT_FALSE(job->IsFieldUsed(QStringLiteral("Result.Speed")));
}

TEST_F(JobTest, TheDesignerGetsTheNamesDefinedSoFar)
{
    Job job;
    job->StartVariables();
    job->DefineVariable(QStringLiteral("Report.Title"), QStringLiteral("Report.Title"), kitTypeText);
    job->StartFields();
    job->DefineField(QStringLiteral("Result.Speed"), QStringLiteral("Result.Speed"), kitTypeNumeric);
    // With no designer, Design returns kitNoDesigner but still hands over the title, the file and
    // the names defined so far, in definition order, the variable before the field.
    EXPECT_EQ(job->Design(nullptr, QStringLiteral("Design Results"), kitListProject, layout), kitNoDesigner);
    EXPECT_EQ(job.windows->designTitle, QStringLiteral("Design Results"));
    EXPECT_EQ(job.windows->designFile, layout);
    ASSERT_EQ(job.windows->designNames.size(), 2u);
    EXPECT_EQ(job.windows->designNames[0].name, QStringLiteral("Report.Title"));
    EXPECT_FALSE(job.windows->designNames[0].isField);
    EXPECT_EQ(job.windows->designNames[1].type, kitTypeNumeric);
    EXPECT_TRUE(job.windows->designNames[1].isField);
}

} // namespace
