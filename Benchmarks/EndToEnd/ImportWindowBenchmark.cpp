// The pilot import of 40 pilots as a director runs it: File > Import Pilots, the two paths typed
// into its window, OK, Yes to adding to the existing file and OK to the count at the end, into
// a competition of 200 pilots and 8 tasks that is open in the program's window with its pilots'
// list shown. Beside it, the same document read by a direct call of the data store into a copy
// of the file. Prints both times; the target is the import through the window under 1 s.
#include "Driver.h"
#include "ModalScript.h"
#include "Program.h"

#include "CompetitionMDIForm.h"
#include "MainForm.h"

#include <CDatabase.h>

#include "ProgramBenchmarkMain.h"
#include "TimesReporter.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

#include <Automation/DateTime.h>

#include <cstdio>

using Automation::Variant;
using namespace EndToEnd;

namespace {

constexpr int kHeld = 200;
constexpr int kImported = 40;
constexpr int kTasks = 8;

EndToEnd::Program* g_program = nullptr;
ModalScript* g_script = nullptr;

// A competition file from the template with its tasks, its pilots keys first..last, each with a
// result row in every task, a nation and a glider.
void MakeCompetition(const QString& path, int first, int last)
{
    VXDatabase::CDatabase db;
    db.Create(path, g_program->Folder() + QStringLiteral("/Templates"), VXDatabase::enumFileCompetition);
    db.OpenDB();
    const Dao::Database& data = db.DatabaseObject();
    data.BeginTrans();
    data.Execute(QStringLiteral("UPDATE tblCompetition SET comName = 'Benchmark Open', comFormulaID = 1, "
                                "comFAIClass = 3, comPilotNation = -1, comPilotGlider = -1, comPilotSign = -1"));
    data.Execute(QStringLiteral("INSERT INTO tblOrigin (oriPk, natPk, oriRegion, oriRegionShort) "
                                "VALUES (2, 756, 'Wallis', 'VS')"));
    data.Execute(QStringLiteral("INSERT INTO tblManufacturer (manPk, manName) VALUES (1, 'Maker')"));
    data.Execute(QStringLiteral("INSERT INTO tblGlider (gliPk, manPk, gliName, gliFAIClass) VALUES (1, 1, 'Wing', 3)"));
    for (int t = 1; t <= kTasks; ++t)
        data.Execute(QStringLiteral("INSERT INTO tblTask (tasPk, tasName, tasDate, tasTaskType, tasResultsType, "
                                    "tasNeedsComputing) VALUES (?1, ?2, 46100, 'RACE', 'COMPUTE', 0)"),
                     {Variant(int32_t(t)), Variant(QStringLiteral("Day %1").arg(t))});
    for (int i = first; i <= last; ++i) {
        data.Execute(QStringLiteral("INSERT INTO tblPilot (pilPk, pilIDGlobal, pilFirstName, pilLastName, pilSex, "
                                    "pilBirthday, pilNumber, gliPk, oriPk) VALUES (?1, ?2, ?3, ?4, 0, ?5, ?1, 1, 2)"),
                     {Variant(int32_t(i)), Variant(QStringLiteral("ID%1").arg(100000 + i)),
                      Variant(QStringLiteral("First%1").arg(i % 30)), Variant(QStringLiteral("Pilot-%1").arg(i)),
                      Variant(Automation::DateSerial(1960 + i % 40, 1 + i % 12, 1 + i % 28))});
        data.Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk) SELECT ?1, tasPk FROM tblTask"),
                     {Variant(int32_t(i))});
    }
    data.CommitTrans();
    db.CloseDB();
}

struct Files {
    QString target, document;

    static const Files& Get()
    {
        static const Files files;
        return files;
    }

private:
    Files()
    {
        target = g_program->DataFolder() + QStringLiteral("/Benchmark Open.mdb");
        MakeCompetition(target, 1, kHeld);
        // The document's pilots follow the file's own keys, so each import adds all of them.
        const QString source = g_program->DataFolder() + QStringLiteral("/Pilots of the league.mdb");
        MakeCompetition(source, kHeld + 1, kHeld + kImported);
        document = g_program->DataFolder() + QStringLiteral("/Pilots of the league.xml");
        VXDatabase::CDatabase db;
        db.setPath(source);
        db.OpenDB();
        db.ExportDB(document, VXDatabase::enumDB4, VXDatabase::enumExportXML, nullptr);
        db.CloseDB();
    }
};

// Takes the imported pilots and their results out again, behind the program's back.
void Forget(const Dao::Database& data)
{
    data.Execute(QStringLiteral("DELETE FROM tblResult WHERE pilPk > ?1"), {Variant(int32_t(kHeld))});
    data.Execute(QStringLiteral("DELETE FROM tblPilot WHERE pilPk > ?1"), {Variant(int32_t(kHeld))});
}

void ThroughTheWindow(benchmark::State& state)
{
    const Files& files = Files::Get();
    MainForm& frame = g_program->Frame();
    frame.OpenCompetitionWindow(files.target);
    Settle();
    CompetitionMDIForm* window = g_program->Window(files.target);
    if (!window) {
        state.SkipWithError("the competition did not open");
        return;
    }
    // The pilots' list shown, as a director who imports pilots looks at it.
    if (!window->SelectNode(QStringLiteral("Pilot"), true)) {
        state.SkipWithError("the pilots' list is not in the tree");
        return;
    }
    Settle();
    const Dao::Database data = window->DatabaseObject()->DatabaseObject();
    const QString told = QStringLiteral("Pilots: %1 added, 0 replaced.").arg(kImported);
    for (auto _ : state) {
        g_script->Expect(QStringLiteral("ImportPilotForm"), [&files](QWidget* form) {
            Type(form, "txtImportPath", files.document);
            Type(form, "txtOutputPath", files.target);
            Click(form, "cmdOK");
        });
        g_script->ExpectMessage(QStringLiteral("Yes"), QStringLiteral("database file"));
        g_script->ExpectMessage(QStringLiteral("OK"), told);
        frame.RunMenuCommand(QStringLiteral("mnuFileImportPilot"));
        state.PauseTiming();
        Settle();
        const QStringList faults = g_script->TakeFaults();
        if (!faults.isEmpty() || Count(*window, QStringLiteral("tblPilot")) != kHeld + kImported) {
            state.SkipWithError(qPrintable(QStringLiteral("the import went wrong: ") + faults.join(QStringLiteral("; "))));
            break;
        }
        Forget(data);
        state.ResumeTiming();
    }
    window->parentWidget()->close();
    Settle();
}

void DirectCall(benchmark::State& state)
{
    const Files& files = Files::Get();
    const QString copy = files.target + QStringLiteral(".copy.mdb");
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(copy);
        QFile::copy(files.target, copy);
        VXDatabase::CDatabase db;
        db.setPath(copy);
        db.OpenDB();
        state.ResumeTiming();
        db.ImportPilotsFromXML(files.document, nullptr);
        state.PauseTiming();
        db.CloseDB();
        state.ResumeTiming();
    }
}

BENCHMARK(ThroughTheWindow)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(DirectCall)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    return RunProgramBenchmarks(argc, argv, g_program, g_script, [](const TimesReporter& reporter) {
        const double window = reporter.Time("ThroughTheWindow/iterations:5/real_time");
        const double direct = reporter.Time("DirectCall/iterations:5/real_time");
        if (window > 0)
            std::printf("\nThe import of %d pilots into a competition of %d: through its window %.0f ms (target under "
                        "1000 ms: %s), by a direct call %.0f ms\n",
                        kImported, kHeld, window, window < 1000 ? "met" : "missed", direct);
    });
}
