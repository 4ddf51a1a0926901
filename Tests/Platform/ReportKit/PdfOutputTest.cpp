// A job printed into a PDF file and read back with poppler: every page present and not blank,
// and each page's text in the order it was printed.
#include "KitTestSupport.h"

#include <ReportKit/KitTypes.h>

#include <QDir>
#include <QImage>
#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace ReportKit;
using KitTest::Job;
using KitTest::Line;

namespace {

const QString kResultList = QStringLiteral(R"(
  <text x="0" y="0" width="190" height="8" size="14" bold="true">Results {Report.Title}</text>
  <line x="0" y="9" width="190" height="0" pen="0.3"/>
  <table name="ResultTable" x="0" y="12" width="190" height="260">
    <row height="5" size="9">
      <column width="15" align="right">{Result.Place}</column>
      <column width="5"></column>
      <column width="100">{Result.Name}</column>
      <column width="30" align="right" format="0.0">{Result.Score}</column>
    </row>
    <footer><row height="6"><column width="190">End of the list</column></row></footer>
  </table>)");

// Prints n result lines into the PDF through the print options; returns the job's page count.
int PrintList(const QTemporaryDir& folder, const QString& pdf, int lines, int fromPage = 0, int toPage = 0)
{
    // Each call builds its own job, so the two tests' PDFs and page ranges never share state. A
    // range of 0 to 0 is the first test's case, and it expects every page in the PDF.
    Job job;
    job.windows->pdfFile = pdf;
    job.windows->fromPage = fromPage;
    job.windows->toPage = toPage;
    job->DefineVariable(QStringLiteral("Report.Title"), QStringLiteral("Task 1"), kitTypeText);
    const QString layout =
        KitTest::WriteLayout(folder, kResultList, QStringLiteral(R"(<page size="A4" left="10" top="10" right="10" bottom="10"/>)"));
    // Start must come before PrintOptionsDialog, and both must come before BeginPage; each is
    // checked so a failed step shows up in the test that called it.
    EXPECT_EQ(job->Start(kitListProject, layout, kitTargetPrinter, 0, nullptr, QStringLiteral("Printing")), kitOK);
    EXPECT_EQ(job->PrintOptionsDialog(nullptr, QStringLiteral("Printing")), kitOK);
    EXPECT_EQ(job->BeginPage(), kitOK);
    for (int i = 1; i <= lines; ++i) {
        job->DefineField(QStringLiteral("Result.Place"), QStringLiteral(" %1").arg(i), kitTypeNumeric);
        job->DefineField(QStringLiteral("Result.Name"), QStringLiteral("Pilot%1").arg(i, 3, 10, QLatin1Char('0')), kitTypeText);
        job->DefineField(QStringLiteral("Result.Score"), QStringLiteral(" %1.25").arg(1000 - i), kitTypeNumeric);
        // A line that does not fit is printed again after a new page starts; its fields are still
        // defined, so the same line goes onto the next page.
        if (job->PrintLine() == kitLineDoesNotFit) {
            EXPECT_EQ(job->BeginPage(), kitOK);
            EXPECT_EQ(job->PrintLine(), kitOK);
        }
    }
    // EndTable is where the footer prints, so it appears only below the last line.
    EXPECT_EQ(job->EndTable(), kitOK);
    EXPECT_EQ(job->End(0), kitOK);
    // Counts every page the job made, even those a page range leaves out of the PDF.
    return static_cast<int>(job->Pages().size());
}

// The pilots' numbers on one page of the PDF, in reading order.
std::vector<int> PilotsOnPage(const QString& pdf, int page)
{
    // Converts just the given page (-f and -l) to text on stdout ("-"). The -layout option keeps
    // each row's columns on one line.
    const QString text = QString::fromUtf8(KitTest::RunPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                                                QString::number(page), QStringLiteral("-layout"), pdf, QStringLiteral("-")}));
    std::vector<int> pilots;
    qsizetype at = 0;
    // Each match moves the search past "Pilot" and reads the next three digits, so numbers come
    // out in reading order. For example, "Pilot051" gives 51.
    while ((at = text.indexOf(QStringLiteral("Pilot"), at)) >= 0) {
        at += 5;
        pilots.push_back(text.mid(at, 3).toInt());
    }
    // The title sits outside the table, yet every page must show it with the variable filled in.
    EXPECT_TRUE(text.contains(QStringLiteral("Results Task 1"))) << "page " << page;
    return pilots;
}

class PdfOutput : public ::testing::Test {
protected:
    void SetUp() override
    {
        // An empty result from KitTest::Poppler means the tool was not found, and the test is
        // skipped rather than failed.
        if (KitTest::Poppler(QStringLiteral("pdftoppm")).isEmpty() || KitTest::Poppler(QStringLiteral("pdftotext")).isEmpty())
            GTEST_SKIP() << "poppler-utils are not installed (scripts/install-deps installs them)";
    }
    // Holds each test's layout, PDF and page images; it is removed when the fixture is destroyed.
    QTemporaryDir folder;
};

TEST_F(PdfOutput, EveryPageIsPresentNotBlankAndReadsInTheOrderPrinted)
{
    const QString pdf = folder.filePath(QStringLiteral("Results.pdf"));
    const int lines = 110;
    // 254 mm / 5 mm gives 50 lines per page, so the pages hold pilots 1–50, 51–100 and 101–110.
    const int pages = PrintList(folder, pdf, lines);
    ASSERT_EQ(pages, 3);  // 50 lines of 5 mm in 260 mm less the footer's 6 mm

    const QString prefix = folder.filePath(QStringLiteral("page"));
    // Renders at 30 dpi, about 248 × 351 pixels for an A4 page, which keeps the pixel loop below
    // cheap.
    KitTest::RunPoppler(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), pdf, prefix});
    // Sorting by name keeps the images in page order, and their number must match the page count.
    const QStringList pictures = QDir(folder.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
    ASSERT_EQ(pictures.size(), pages);
    for (const QString& name : pictures) {
        const QImage picture(folder.filePath(name));
        ASSERT_FALSE(picture.isNull()) << name.toStdString();
        // Counts pixels darker than gray 160. More than 100 of them means the page holds visible
        // print.
        int dark = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x)
                dark += qGray(picture.pixel(x, y)) < 160 ? 1 : 0;
        }
        EXPECT_GT(dark, 100) << name.toStdString() << " looks blank";
    }

    // The expected number runs across all pages, so any gap, repeat or reordering between pages
    // fails. After the last page it must be lines + 1.
    int expected = 1;
    for (int page = 1; page <= pages; ++page) {
        const std::vector<int> pilots = PilotsOnPage(pdf, page);
        ASSERT_FALSE(pilots.empty()) << "page " << page;
        for (int pilot : pilots)
            EXPECT_EQ(pilot, expected++) << "page " << page;
    }
    EXPECT_EQ(expected, lines + 1);
    // Plain text without -layout, for the checks on the formatted score and the footer.
    auto pageText = [&pdf](int page) {
        return KitTest::RunPoppler(QStringLiteral("pdftotext"), {QStringLiteral("-f"), QString::number(page),
                                                                   QStringLiteral("-l"), QString::number(page), pdf,
                                                                   QStringLiteral("-")});
    };
    EXPECT_TRUE(pageText(1).contains("999.3"));  // the column's format
    // The footer must not appear on a page that the table only breaks across.
    EXPECT_FALSE(pageText(2).contains("End of the list"));
    EXPECT_TRUE(pageText(3).contains("End of the list"));
}

TEST_F(PdfOutput, APageRangeOutputsOnlyItsPages)
{
    const QString pdf = folder.filePath(QStringLiteral("Range.pdf"));
    // Only page 2 is requested. The job still counts 3 pages, but the PDF holds just one, whose
    // first pilot is 51.
    ASSERT_EQ(PrintList(folder, pdf, 110, 2, 2), 3);
    const QString info = QString::fromUtf8(KitTest::RunPoppler(QStringLiteral("pdfinfo"), {pdf}));
    // The \b keeps a count such as 10 or 12 from matching.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+1\\b")))) << info.toStdString();
    const std::vector<int> pilots = PilotsOnPage(pdf, 1);
    ASSERT_FALSE(pilots.empty());
    EXPECT_EQ(pilots.front(), 51);
}

// Names a result list prints, in every face a layout may choose: a text search of the PDF finds
// each as typed, so no letters may have been merged into one ligature glyph on the way.
TEST_F(PdfOutput, NamesAndNumbersReadAsTyped)
{
    const QStringList names{QStringLiteral("Caduff"),  QStringLiteral("Schiffer"),       QStringLiteral("Ruffieux"),
                            QStringLiteral("Pflüger"), QStringLiteral("Raffl"),          QStringLiteral("Grafiti"),
                            QStringLiteral("Affolter"), QStringLiteral("Stoffel-Effing")};
    // Four faces that differ in size, weight and slant.
    const QStringList faces{QStringLiteral(R"(size="10")"), QStringLiteral(R"(size="10" bold="true")"),
                            QStringLiteral(R"(size="9" italic="true")"),
                            QStringLiteral(R"(size="12" bold="true" italic="true")")};
    QString rows;
    // Each row's condition matches one face index, so a line prints in the face whose index it
    // defines in Line.Face.
    for (int face = 0; face < faces.size(); ++face)
        rows += QStringLiteral(R"(<row condition='Line.Face = "%1"' height="6" %2><column width="120">{Line.Name}</column>
                                  <column width="40" align="right" format="0.00">{Line.Score}</column></row>)")
                    .arg(face)
                    .arg(faces[face]);
    const QString layout = KitTest::WriteLayout(
        folder, QStringLiteral(R"(<table name="T" x="0" y="0" width="190" height="270">%1</table>)").arg(rows),
        QStringLiteral(R"(<page size="A4" left="10" top="10" right="10" bottom="10"/>)"));

    const QString pdf = folder.filePath(QStringLiteral("Names.pdf"));
    Job job;
    job.windows->pdfFile = pdf;
    ASSERT_EQ(job->Start(kitListProject, layout, kitTargetPrinter, 0, nullptr, QStringLiteral("Printing")), kitOK);
    ASSERT_EQ(job->PrintOptionsDialog(nullptr, QStringLiteral("Printing")), kitOK);
    ASSERT_EQ(job->BeginPage(), kitOK);
    QStringList typed;
    for (int face = 0; face < faces.size(); ++face) {
        for (const QString& name : names) {
            // The score falls from 1000 by one per line over 32 lines, so every expected string is
            // distinct.
            const QString score = QString::number(1000 - typed.size());
            job->DefineField(QStringLiteral("Line.Face"), QString::number(face), kitTypeText);
            job->DefineField(QStringLiteral("Line.Name"), name + QLatin1Char(' ') + score, kitTypeText);
            job->DefineField(QStringLiteral("Line.Score"), QLatin1Char(' ') + score + QStringLiteral(".5"), kitTypeNumeric);
            // 32 rows of 6 mm (192 mm) fit in the 270 mm table, so each line must print without a
            // page break.
            ASSERT_EQ(job->PrintLine(), kitOK);
            // Expects the name with its score as typed, plus the score in format "0.00". For
            // example, " 1000.5" becomes 1000.50.
            typed << name + QLatin1Char(' ') + score << score + QStringLiteral(".50");
        }
    }
    ASSERT_EQ(job->End(0), kitOK);

    // Reads the whole PDF at once, since all lines are on one page.
    const QString text = QString::fromUtf8(KitTest::RunPoppler(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")}));
    for (const QString& expected : typed)
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << " is not in:\n" << text.toStdString();
}

} // namespace
