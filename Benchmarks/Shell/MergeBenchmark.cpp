// A merge of 2,000 pilots from one file made from the template into another, once under the
// real progress window (shown, on the offscreen platform unless another is chosen, with its
// events let through at every record) and once without a window, in one run. Prints both times
// and the ratio; the target is the window within 1.5x of the merge without it.
#include "ProgressForm.h"
#include "modMain.h"

#include "CDatabase.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchmarkMain.h"

#include <cstdio>

namespace {

constexpr int kPilots = 2000;
const QString kTemplates = QStringLiteral(VX_APP_DIR "/Templates");

// The source file with its pilots, made once; each iteration merges into a fresh target.
struct Files {
    QTemporaryDir dir;
    QString source;
    QList<int32_t> keys;

    static Files& Get()
    {
        static Files files;
        return files;
    }

private:
    Files() : source(dir.filePath(QStringLiteral("source.mdb")))
    {
        VXDatabase::CDatabase db;
        db.Create(source, kTemplates, VXDatabase::enumFileCompetition);
        db.OpenDB();
        const Dao::Database& data = db.DatabaseObject();
        data.BeginTrans();
        for (int i = 1; i <= kPilots; ++i) {
            data.Execute(QStringLiteral("INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilSex, pilNumber, "
                                        "gliPk, oriPk) VALUES (?1, ?2, ?3, 0, ?1, 1, 1)"),
                         {Automation::Variant(int32_t(i)), Automation::Variant(QStringLiteral("First%1").arg(i % 300)),
                          Automation::Variant(QStringLiteral("Lastname-%1").arg(i))});
            keys.append(i);
        }
        data.CommitTrans();
        db.CloseDB();
    }
};

void Merge(benchmark::State& state, bool withWindow)
{
    Files& files = Files::Get();
    const QStringList messages{QStringLiteral("number %s %s"), QStringLiteral("id %s %s"),
                               QStringLiteral("turnpoint %s %s")};
    int run = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const QString target = files.dir.filePath(QStringLiteral("target%1.mdb").arg(++run));
        VXDatabase::CDatabase db;
        db.Create(target, kTemplates, VXDatabase::enumFileCompetition);
        db.OpenDB();
        std::unique_ptr<ProgressForm> progress;
        if (withWindow) {
            progress = std::make_unique<ProgressForm>();
            progress->SetInfo(0, QStringLiteral("Copying records ..."));
            progress->show();
        }
        state.ResumeTiming();
        db.InsertDataObjectsFrom(QStringLiteral("doPilot"), files.source, files.keys, progress.get(), nullptr, messages);
        state.PauseTiming();
        db.CloseDB();
        progress.reset();
        QFile::remove(target);
        state.ResumeTiming();
    }
}

void MergeWithProgressWindow(benchmark::State& state)
{
    Merge(state, true);
}
void MergeWithoutWindow(benchmark::State& state)
{
    Merge(state, false);
}

BENCHMARK(MergeWithProgressWindow)->Unit(benchmark::kMillisecond);
BENCHMARK(MergeWithoutWindow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    UseOffscreenUnlessTold();
    QApplication app(argc, argv);
    QString base = QStringLiteral(VX_APP_DIR "/VXLang");
    modMain::ScopedProgramContext program;
    program->AppLanguage = std::make_shared<CLanguage>();
    program->AppLanguage->Init(QStringLiteral("Vexal "), QStringLiteral("eng"), base);
    return RunBenchmarks(argc, argv, [] {
        Files::Get();
    }, [](const TimesReporter& reporter) {
        const double with = reporter.Time("MergeWithProgressWindow"), without = reporter.Time("MergeWithoutWindow");
        std::printf("\nMerge of %d pilots: with the progress window %.2f ms, without %.2f ms\n", kPilots, with, without);
        if (with > 0 && without > 0) {
            const double ratio = with / without;
            std::printf("with / without: ratio %.2f (target 1.5x: %s)\n", ratio, ratio <= 1.5 ? "met" : "missed");
        }
    });
}
