// A competition for the report tests: made from the template, eight pilots of two nations in a
// 60 km race scored by the program's task run with the GAP formula of the application folder
// (a penalty, comments), a second race, the competition totals; the report module on the kit's
// test windows, and a reports folder for the tests' own layouts.
#pragma once

#include <RunsFixture.h>

#include <CReportMain.h>
#include <KitTestSupport.h>

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <optional>
#include <vector>

#include <ostream>

// Texts in the test's messages as texts.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace ReportTest {

// The kit's test windows, with a designer that closes at once as if the layout were saved.
class Windows : public KitTest::TestWindows {
public:
    int Design(QWidget* parent, const ReportKit::DesignSession& session) override
    {
        KitTest::TestWindows::Design(parent, session);
        return ReportKit::kitOK;
    }
};

struct Flight {
    const char* status;
    std::optional<double> kilometres;  // landed out along the course
    const char* ss;
    const char* es;
};

class ReportFixture : public RunsTest::CompetitionFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    int32_t Race(const std::vector<Flight>& flights);
    void ScoreAll();
    // Makes the plug-in of the application folder with that identifier the competition's formula,
    // the one the runs score with and the reports are given; false when it is not built.
    bool UseLoadedFormula(int32_t formulaID);

    // A catalogue entry of the kind on the layout (a file of the reports folder).
    std::shared_ptr<CReport> Entry(const QString& content, const QString& file, const QString& parameter);
    // Runs the entry; preview unless a mode is given. A failure passes to the caller.
    void Run(const std::shared_ptr<CReport>& entry, enumViewModus mode = enumViewPreview);
    // The error number of a run that fails (0 when it did not fail), with its description.
    int32_t Failure(const std::shared_ptr<CReport>& entry, enumViewModus mode = enumViewPreview,
                    QString* description = nullptr);
    // A layout of the test in the reports folder.
    QString Layout(const QString& name, const QString& body,
                   const QString& page = QStringLiteral(
                       R"(<page width="100" height="80" left="5" top="5" right="5" bottom="5"/>)"));
    // The texts of one table on every previewed page.
    std::vector<QStringList> TableTexts(const QString& table) const;
    // The texts of one page of a PDF file.
    QStringList PdfPages(const QString& path) const;

    std::shared_ptr<IVXFormula> gap;
    std::shared_ptr<IVXFormula> formula; // the competition's: GAP unless a test chose another
    std::vector<int32_t> pilots;
    std::vector<int32_t> tasks;
    int32_t ger = 0, fra = 0, gerOrigin = 0, fraOrigin = 0;
    QTemporaryDir reports;
    QString shippedReports = QStringLiteral(VX_APP_DIR "/Reports");
    QString reportsFolder;
    std::shared_ptr<Windows> windows = std::make_shared<Windows>();
    CReportMain main;
};

} // namespace ReportTest
