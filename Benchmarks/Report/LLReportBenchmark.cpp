// The task result report of 1,000 pilots printed to PDF through the report module (sources
// opened, every row's used names handed over, the header again on every page), and in the same
// run a kit job that prints the same lines from texts held in memory. Prints both times and
// their ratio; the target is the report within 2x of the bare job.
#include <CDatabase.h>
#include <CReportMain.h>
#include <FormulaPlugins.h>
#include <modLLTools.h>

#include <Automation/Variant.h>
#include <ReportKit/KitTypes.h>
#include <ReportKit/ListPrintJob.h>

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include "PdfKitWindows.h"
#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using Automation::Variant;

namespace {

constexpr int kPilots = 1000;

// The table's three row definitions are chosen by Table.LineType: a bold header, goal rows with a
// hh:mm:ss time, and italic landed-out rows whose time column stays empty. Setup writes this text
// to Bench.lay for both benchmarks, so the braced names must match the fields that JobFromMemory
// defines.
const char* const kLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout version="1">
  <page size="A4" left="10" top="10" right="10" bottom="10"/>
  <text x="0" y="0" width="190" height="8" size="14" bold="true">{Competition.Name}</text>
  <text x="0" y="8" width="190" height="6" size="10">{Report.Title} {Task.Name}</text>
  <table name="ResultTable" x="0" y="20" width="190" height="250">
    <row condition='Table.LineType = "ResultsHeader"' height="5" size="8" bold="true">
      <column width="10" align="right">Pl.</column><column width="10" align="right">No.</column>
      <column width="60">Name</column><column width="15">Nat.</column><column width="15">Status</column>
      <column width="20" align="right">km</column><column width="20" align="right">Time</column>
      <column width="20" align="right">Score</column>
    </row>
    <row condition='Table.LineType = "ResultsGoal"' height="5" size="8">
      <column width="10" align="right">{Result.Place}</column><column width="10" align="right">{Result.PilotNumber}</column>
      <column width="60">{Result.FirstName} {Result.LastName}</column><column width="15">{Result.Nation}</column>
      <column width="15">{Result.Status}</column><column width="20" align="right">{Result.Distance|0.0}</column>
      <column width="20" align="right">{Result.Time|hh:mm:ss}</column><column width="20" align="right">{Result.Score|0}</column>
    </row>
    <row condition='Table.LineType = "ResultsNoGoal"' height="5" size="8" italic="true">
      <column width="10" align="right">{Result.Place}</column><column width="10" align="right">{Result.PilotNumber}</column>
      <column width="60">{Result.FirstName} {Result.LastName}</column><column width="15">{Result.Nation}</column>
      <column width="15">{Result.Status}</column><column width="20" align="right">{Result.Distance|0.0}</column>
      <column width="20"></column><column width="20" align="right">{Result.Score|0}</column>
    </row>
  </table>
</layout>
)";

// The competition file with its 1,000 results, the layout, and the lines' texts for the job.
struct Setup {
    QTemporaryDir folder;
    VXDatabase::CDatabase database;
    int32_t task = 0;
    // Stays null when the collection has no formula "1"; ReportToPdf then skips with an error.
    std::shared_ptr<IVXFormula> formula;
    // The texts the job receives, numbers with a leading blank; nation is always empty and time is
    // empty for landed-out pilots.
    struct Line {
        QString kind, place, number, first, last, nation, status, distance, time, score;
    };
    std::vector<Line> lines;

    Setup()
    {
        QFile layout(folder.filePath(QStringLiteral("Bench.lay")));
        layout.open(QIODevice::WriteOnly);
        layout.write(kLayout);
        layout.close();
        // The competition file is made from the application's templates before any rows are added.
        database.Create(folder.filePath(QStringLiteral("Bench.mdb")), QStringLiteral(VX_APP_DIR "/Templates"),
                        VXDatabase::enumFileCompetition);
        database.OpenDB();
        const Dao::Database& db = database.DatabaseObject();
        db.Execute(QStringLiteral("UPDATE tblCompetition SET comName = 'Alpine Open', comFormulaID = 1"));
        db.Execute(QStringLiteral("INSERT INTO tblTask (tasName, tasTaskType, tasResultsType) VALUES ('Task 1', 'RACE', 'COMPUTE')"));
        task = Automation::CLng(db.OpenRecordset(QStringLiteral("SELECT max(tasPk) FROM tblTask")).Fields(0).Value());
        db.BeginTrans();
        for (int i = 1; i <= kPilots; ++i) {
            db.Execute(QStringLiteral("INSERT INTO tblPilot (pilNumber, pilFirstName, pilLastName) VALUES (?1, ?2, ?3)"),
                       {Variant(int32_t(i)), Variant(QStringLiteral("Pat")), Variant(QStringLiteral("Featherstone %1").arg(i))});
            const bool goal = i <= 300;
            // The subquery max(pilPk) links each result to the pilot inserted just before it,
            // since the pilot key is not returned.
            db.Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk, resStatus, resReachedES, resDistance, resTime, "
                                      "resScore, resPlace) VALUES ((SELECT max(pilPk) FROM tblPilot), ?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                       {Variant(task), Variant(goal ? QStringLiteral("GOAL") : QStringLiteral("LO")), Variant(goal),
                        Variant(goal ? 84.2 : 84.2 - i * 0.08), goal ? Variant(Automation::Date{0.05 + i * 0.0001}) : Variant::Null(),
                        Variant(1000.0 - i * 0.9), Variant(int32_t(i))});
        }
        db.CommitTrans();
        // The in-memory lines repeat the values just inserted, with the goal rule of the first 300
        // pilots.
        for (int i = 1; i <= kPilots; ++i) {
            const bool goal = i <= 300;
            lines.push_back({goal ? QStringLiteral("ResultsGoal") : QStringLiteral("ResultsNoGoal"), QStringLiteral(" %1").arg(i),
                             QStringLiteral(" %1").arg(i), QStringLiteral("Pat"), QStringLiteral("Featherstone %1").arg(i),
                             QString(), goal ? QStringLiteral("GOAL") : QStringLiteral("LO"),
                             QStringLiteral(" %1").arg(goal ? 84.2 : 84.2 - i * 0.08),
                             goal ? QStringLiteral(" %1").arg(0.05 + i * 0.0001) : QString(),
                             QStringLiteral(" %1").arg(1000.0 - i * 0.9)});
        }
        static const FormulaCollection formulas = LoadFormulaPlugins(QStringLiteral(VX_APP_DIR));
        if (formulas.Exists(QStringLiteral("1")))
            formula = formulas.Item(QStringLiteral("1"));
    }
    static Setup& Get()
    {
        // Built once on first call; main calls Get in the setup step, so building the file and the
        // lines is never inside a timing.
        static Setup setup;
        return setup;
    }
};

void ReportToPdf(benchmark::State& state)
{
    Setup& setup = Setup::Get();
    if (!setup.formula) {
        state.SkipWithError("the GAP formula is not built");
        return;
    }
    const QString pdf = setup.folder.filePath(QStringLiteral("Report.pdf"));
    modLLTools::SetKitWindows(std::make_shared<PdfKitWindows>(pdf));
    CReportMain main;
    // Init gets the folder that holds Bench.lay, and the entry names the layout by file name only.
    main.Init(setup.folder.path(), QString());
    auto entry = std::make_shared<CReport>();
    entry->setName(QStringLiteral("Task result"));
    entry->setContent(QStringLiteral("TaskResult"));
    entry->setFile(QStringLiteral("Bench.lay"));
    entry->setTitle(QStringLiteral("Results"));
    const auto database = std::make_shared<Dao::Database>(setup.database.DatabaseObject());
    for (auto _ : state) {
        // The parameter is set anew each iteration with the read-back task key; the filter is left
        // empty.
        entry->setParameter(QStringLiteral("TaskList=%1;PilotFilter=;").arg(setup.task));
        main.DoReport(database, setup.formula, entry, setup.folder.path(), enumViewPrint, nullptr);
    }
    modLLTools::SetKitWindows(nullptr);
}

void JobFromMemory(benchmark::State& state)
{
    using namespace ReportKit;
    Setup& setup = Setup::Get();
    const QString pdf = setup.folder.filePath(QStringLiteral("Memory.pdf"));
    const QString layout = setup.folder.filePath(QStringLiteral("Bench.lay"));
    for (auto _ : state) {
        // The job and its output are built inside the loop, so their setup is timed as the
        // report's is.
        CListPrintJob job(std::make_shared<PdfKitWindows>(pdf));
        // These three variables carry the same values the database holds for the report:
        // competition name, report title and task name.
        job.DefineVariable(QStringLiteral("Competition.Name"), QStringLiteral("Alpine Open"), kitTypeText);
        job.DefineVariable(QStringLiteral("Report.Title"), QStringLiteral("Results"), kitTypeText);
        job.DefineVariable(QStringLiteral("Task.Name"), QStringLiteral("Task 1"), kitTypeText);
        job.Start(kitListProject, layout, kitTargetPrinter, 0, nullptr, QStringLiteral("Results"));
        job.PrintOptionsDialog(nullptr, QStringLiteral("Results"));
        job.BeginPage();
        // The header prints a row whose only field is the line type ResultsHeader, picking the
        // bold row definition.
        auto header = [&job] {
            job.DefineField(QStringLiteral("Table.LineType"), QStringLiteral("ResultsHeader"), kitTypeText);
            job.PrintLine();
        };
        header();
        for (const Setup::Line& line : setup.lines) {
            job.DefineField(QStringLiteral("Table.LineType"), line.kind, kitTypeText);
            job.DefineField(QStringLiteral("Result.Place"), line.place, kitTypeNumeric);
            job.DefineField(QStringLiteral("Result.PilotNumber"), line.number, kitTypeNumeric);
            job.DefineField(QStringLiteral("Result.FirstName"), line.first, kitTypeText);
            job.DefineField(QStringLiteral("Result.LastName"), line.last, kitTypeText);
            job.DefineField(QStringLiteral("Result.Nation"), line.nation, kitTypeText);
            job.DefineField(QStringLiteral("Result.Status"), line.status, kitTypeText);
            job.DefineField(QStringLiteral("Result.Distance"), line.distance, kitTypeNumeric);
            job.DefineField(QStringLiteral("Result.Time"), line.time, kitTypeDate);
            job.DefineField(QStringLiteral("Result.Score"), line.score, kitTypeNumeric);
            // When no line is left on the page, a new page is begun and the header printed again;
            // the header overwrote Table.LineType, so it is defined again, else this pilot's line
            // would print as a header.
            if (job.RemainingLines(QString()) == 0) {
                job.BeginPage();
                header();
                job.DefineField(QStringLiteral("Table.LineType"), line.kind, kitTypeText);
            }
            job.PrintLine();
        }
        job.EndTable();
        // End(0) gives the job's result; anything but kitOK marks the run as failed instead of
        // reporting a time.
        if (job.End(0) != kitOK)
            state.SkipWithError("the job failed");
    }
}

BENCHMARK(ReportToPdf)->Unit(benchmark::kMillisecond);
BENCHMARK(JobFromMemory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenUnlessTold();
    QApplication app(argc, argv);
    // Setup::Get runs before any benchmark, so creating the database and the lines falls outside
    // both timings.
    return RunBenchmarks(argc, argv, [] {
        Setup::Get();
    }, [](const TimesReporter& reporter) {
        const double report = reporter.Time("ReportToPdf"), memory = reporter.Time("JobFromMemory");
        std::printf("\n1,000-pilot task result to PDF: report %.2f ms, kit job from memory %.2f ms\n", report, memory);
        // The ratio is printed only when both times are above zero; e.g. 300 ms against 120 ms
        // gives 2.50, reported as missed.
        if (report > 0 && memory > 0) {
            const double ratio = report / memory;
            std::printf("report / job from memory: ratio %.2f (target 2x: %s)\n", ratio, ratio <= 2 ? "met" : "missed");
        }
    });
}
