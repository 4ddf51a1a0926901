// 1,000 pilot saves through the record handler in a competition of 12 tasks, as the pilot form
// stores them (each save its own transaction): new pilots, changed names (the field stays as it
// is) and changed nations (the field changes); then a paste of 1,000 pilots from another file.
// Beside them, 1,000 transactions of one pilot row each, with and without the marking of every
// task for recomputation. Prints the saves per second and the share of a save that the marking
// would add were it run at every save; the target is at most a fifth.
#include <CDatabase.h>

#include <Automation/Variant.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchmarkMain.h"

#include <cstdio>
#include <string>
#include <memory>

namespace {

using Automation::Variant;

constexpr int kPilots = 1000;
constexpr int kTasks = 12;
const QString kTemplates = QStringLiteral(VX_APP_DIR "/Templates");

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// A competition with its tasks and, when pilots is set, that many pilots with a result row in
// every task, written in one transaction.
void Fill(VXDatabase::CDatabase& db, int pilots)
{
    const Dao::Database& data = db.DatabaseObject();
    data.BeginTrans();
    for (int t = 1; t <= kTasks; ++t)
        data.Execute(QStringLiteral("INSERT INTO tblTask (tasPk, tasName, tasDate, tasTaskType, tasResultsType, "
                                    "tasNeedsComputing) VALUES (?1, ?2, 46100, 'RACE', 'COMPUTE', 0)"),
                     {Variant(int32_t(t)), Variant(QStringLiteral("Day %1").arg(t))});
    for (int i = 1; i <= pilots; ++i) {
        data.Execute(QStringLiteral("INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilSex, pilNumber) "
                                    "VALUES (?1, ?2, ?3, 0, ?1)"),
                     {Variant(int32_t(i)), Variant(QStringLiteral("First%1").arg(i % 300)),
                      Variant(QStringLiteral("Lastname-%1").arg(i))});
        data.Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk) SELECT ?1, tasPk FROM tblTask"),
                     {Variant(int32_t(i))});
    }
    data.CommitTrans();
}

struct Competition {
    explicit Competition(const QString& name, int pilots = 0) : path(Folder().filePath(name))
    {
        QFile::remove(path);
        db.Create(path, kTemplates, VXDatabase::enumFileCompetition);
        db.OpenDB();
        Fill(db, pilots);
    }
    ~Competition()
    {
        db.CloseDB();
        QFile::remove(path);
    }
    QString path;
    VXDatabase::CDatabase db;
};

// The source file of the paste, made once.
const QString& PasteSource()
{
    static Competition* source = [] {
        auto* made = new Competition(QStringLiteral("source.mdb"), kPilots);
        made->db.CloseDB();
        return made;
    }();
    return source->path;
}

void NewPilots(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto cup = std::make_unique<Competition>(QStringLiteral("new.mdb"));
        state.ResumeTiming();
        for (int i = 1; i <= kPilots; ++i) {
            VXDatabase::CDataObjectPtr pilot = cup->db.CreateDataObject(QStringLiteral("doPilot"));
            pilot->Fields("pilFirstName")->setValue(Variant(QStringLiteral("First%1").arg(i % 300)));
            pilot->Fields("pilLastName")->setValue(Variant(QStringLiteral("Lastname-%1").arg(i)));
            pilot->Fields("pilSex")->setValue(Variant(int32_t(i % 2)));
            pilot->Fields("pilNumber")->setValue(Variant(int32_t(i)));
            cup->db.AddDataObject(*pilot, 2);
        }
        state.PauseTiming();
        cup.reset();
        state.ResumeTiming();
    }
}

// Each pilot of the file saved once with the change; nation false: a new first name.
void ChangedPilots(benchmark::State& state, bool nation)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto cup = std::make_unique<Competition>(QStringLiteral("changed.mdb"), kPilots);
        state.ResumeTiming();
        for (int i = 1; i <= kPilots; ++i) {
            VXDatabase::CDataObjectPtr pilot = cup->db.GetDataObject(QStringLiteral("doPilot"), i);
            if (nation)
                pilot->Fields("natCode3")->setValue(Variant(i % 2 ? QStringLiteral("DEU") : QStringLiteral("FRA")));
            else
                pilot->Fields("pilFirstName")->setValue(Variant(QStringLiteral("Renamed%1").arg(i)));
            cup->db.UpdateDataObject(*pilot, 2);
        }
        state.PauseTiming();
        cup.reset();
        state.ResumeTiming();
    }
}

void RenamedPilots(benchmark::State& state)
{
    ChangedPilots(state, false);
}
void PilotsOfAnotherNation(benchmark::State& state)
{
    ChangedPilots(state, true);
}

void PastedPilots(benchmark::State& state)
{
    QList<int32_t> keys;
    for (int i = 1; i <= kPilots; ++i)
        keys << i;
    const QStringList messages{QStringLiteral("number %s %s"), QStringLiteral("id %s %s"),
                               QStringLiteral("turnpoint %s %s")};
    for (auto _ : state) {
        state.PauseTiming();
        auto cup = std::make_unique<Competition>(QStringLiteral("target.mdb"));
        state.ResumeTiming();
        cup->db.InsertDataObjectsFrom(QStringLiteral("doPilot"), PasteSource(), keys, nullptr, nullptr, messages);
        state.PauseTiming();
        cup.reset();
        state.ResumeTiming();
    }
}

// A save's own writes, one pilot row changed in a transaction of its own, with the marking of
// every task or without. Unmarked: each save finds the tasks as a scoring run left them, the
// worst case; otherwise only the first save of the run marks them, as when a director enters
// one pilot after the other.
enum class Marking { None, MarkedAlready, Unmarked };
void RowWrites(benchmark::State& state, Marking marking)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto cup = std::make_unique<Competition>(QStringLiteral("rows.mdb"), kPilots);
        const Dao::Database& data = cup->db.DatabaseObject();
        state.ResumeTiming();
        for (int i = 1; i <= kPilots; ++i) {
            state.PauseTiming();
            data.Execute(QStringLiteral("UPDATE tblTask SET tasNeedsComputing = ?1"),
                         {Variant(marking == Marking::MarkedAlready)});
            state.ResumeTiming();
            data.BeginTrans();
            data.Execute(QStringLiteral("UPDATE tblPilot SET pilComment = ?1 WHERE pilPk = ?2"),
                         {Variant(QStringLiteral("Saved %1").arg(i)), Variant(int32_t(i))});
            if (marking != Marking::None)
                cup->db.SetTaskRecomputingFlag(0);
            data.CommitTrans();
        }
        state.PauseTiming();
        cup.reset();
        state.ResumeTiming();
    }
}

void RowWritesMarkingUnmarkedTasks(benchmark::State& state)
{
    RowWrites(state, Marking::Unmarked);
}
void RowWritesMarkingMarkedTasks(benchmark::State& state)
{
    RowWrites(state, Marking::MarkedAlready);
}
void RowWritesWithoutMarking(benchmark::State& state)
{
    RowWrites(state, Marking::None);
}

BENCHMARK(NewPilots)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RenamedPilots)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PilotsOfAnotherNation)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(PastedPilots)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RowWritesMarkingUnmarkedTasks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RowWritesMarkingMarkedTasks)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(RowWritesWithoutMarking)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        PasteSource();
    }, [](const TimesReporter& reporter) {
        // Per pilot, in real time (with the disk's waits, which vary with the machine's load) and in
        // processor time (steadier; the marking adds no disk sync of its own, only a page to write).
        const auto real = [&reporter](const std::string& name) {
            return reporter.Time(name + "/iterations:3") / kPilots;
        };
        const auto cpu = [&reporter](const std::string& name) {
            return reporter.CpuTime(name + "/iterations:3") / kPilots;
        };
        std::printf("\n%d pilots each, in a competition of %d tasks (ms a pilot, real / processor):\n", kPilots, kTasks);
        for (const char* name : {"NewPilots", "RenamedPilots", "PilotsOfAnotherNation", "PastedPilots"})
            if (real(name) > 0)
                std::printf("  %-22s %6.3f / %6.3f ms, %5.0f a second\n", name, real(name), cpu(name),
                            1000.0 / real(name));
        // What marking every task adds to one save's transaction.
        for (const char* name : {"RowWritesMarkingMarkedTasks", "RowWritesMarkingUnmarkedTasks"}) {
            const double addedReal = real(name) - real("RowWritesWithoutMarking");
            const double addedCpu = cpu(name) - cpu("RowWritesWithoutMarking");
            const double save = real("RenamedPilots"), saveCpu = cpu("RenamedPilots");
            if (save > 0 && saveCpu > 0)
                std::printf("  %-30s adds %6.3f / %6.3f ms to a save: %3.0f %% / %3.0f %% of a changed pilot's "
                            "save (target at most 20 %%)\n",
                            name, addedReal, addedCpu, 100.0 * addedReal / save, 100.0 * addedCpu / saveCpu);
        }
    });
}
