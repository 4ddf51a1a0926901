// How merging and importing pilots grows with the file: 250, 1,000 and 4,000 pilots taken from
// another file (the merge behind Copy and Paste) and from an exchange document (the pilot
// import), each into a competition that already holds as many pilots of other names. Every
// pilot comes with a glider, a nation, a global identifier and a birthday, so that each of the
// handler's searches runs. Prints the time per pilot at each size and its growth from 250 to
// 4,000 pilots; the target is within 1.5x.
#include <CDatabase.h>

#include <Automation/DateTime.h>
#include <Automation/Variant.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchmarkMain.h"

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

using Automation::Variant;

constexpr int kSizes[] = {250, 1000, 4000};
constexpr int kGliders = 20;
const QString kTemplates = QStringLiteral(VX_APP_DIR "/Templates");

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// Pilots first..last with names of the stem, each its own number, identifier and birthday.
void AddPilots(const Dao::Database& data, const QString& stem, int first, int last)
{
    for (int i = first; i <= last; ++i)
        data.Execute(QStringLiteral("INSERT INTO tblPilot (pilPk, pilIDGlobal, pilFirstName, pilLastName, pilSex, "
                                    "pilBirthday, pilNumber, gliPk, oriPk) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?1, ?7, 2)"),
                     {Variant(int32_t(i)), Variant(stem + QString::number(100000 + i)),
                      Variant(QStringLiteral("First%1").arg(i % 300)), Variant(stem + QStringLiteral("-%1").arg(i)),
                      Variant(int32_t(i % 2)), Variant(Automation::DateSerial(1960 + i % 40, 1 + i % 12, 1 + i % 28)),
                      Variant(int32_t(1 + i % kGliders))});
}

// The files of one size, made once: the target with its own pilots 1..n, the source with n
// other pilots under the keys n+1..2n (so that the document's rows are new to the target), and
// the source's exchange document.
struct Files {
    QString target, source, document;

    static const Files& Of(int pilots)
    {
        static std::map<int, std::unique_ptr<Files>> made;
        std::unique_ptr<Files>& files = made[pilots];
        if (!files)
            files.reset(new Files(pilots));
        return *files;
    }

private:
    explicit Files(int pilots)
    {
        const QString stem = Folder().filePath(QString::number(pilots));
        target = stem + QStringLiteral("-target.mdb");
        source = stem + QStringLiteral("-source.mdb");
        document = stem + QStringLiteral("-source.xml");
        for (const QString* path : {&target, &source}) {
            VXDatabase::CDatabase db;
            db.Create(*path, kTemplates, VXDatabase::enumFileCompetition);
            db.OpenDB();
            const Dao::Database& data = db.DatabaseObject();
            data.BeginTrans();
            data.Execute(QStringLiteral("UPDATE tblCompetition SET comFAIClass = 3"));
            data.Execute(QStringLiteral("INSERT INTO tblOrigin (oriPk, natPk, oriRegion, oriRegionShort) "
                                        "VALUES (2, 756, 'Wallis', 'VS')"));
            data.Execute(QStringLiteral("INSERT INTO tblManufacturer (manPk, manName) VALUES (1, 'Maker')"));
            for (int g = 1; g <= kGliders; ++g)
                data.Execute(QStringLiteral("INSERT INTO tblGlider (gliPk, manPk, gliName, gliFAIClass) "
                                            "VALUES (?1, 1, ?2, 3)"),
                             {Variant(int32_t(g)), Variant(QStringLiteral("Wing %1").arg(g))});
            if (path == &target)
                AddPilots(data, QStringLiteral("Held"), 1, pilots);
            else
                AddPilots(data, QStringLiteral("New"), pilots + 1, 2 * pilots);
            data.CommitTrans();
            if (path == &source)
                db.ExportDB(document, VXDatabase::enumDB4, VXDatabase::enumExportXML, nullptr);
            db.CloseDB();
        }
    }
};

// A fresh copy of the size's target, open.
std::unique_ptr<VXDatabase::CDatabase> OpenTargetCopy(const Files& files)
{
    const QString path = files.target + QStringLiteral(".copy.mdb");
    QFile::remove(path);
    QFile::copy(files.target, path);
    auto db = std::make_unique<VXDatabase::CDatabase>();
    db->setPath(path);
    db->OpenDB();
    return db;
}

void Merge(benchmark::State& state)
{
    const int pilots = int(state.range(0));
    const Files& files = Files::Of(pilots);
    QList<int32_t> keys;
    for (int i = pilots + 1; i <= 2 * pilots; ++i)
        keys << i;
    const QStringList messages{QStringLiteral("number %s %s"), QStringLiteral("id %s %s"),
                               QStringLiteral("turnpoint %s %s")};
    for (auto _ : state) {
        state.PauseTiming();
        auto db = OpenTargetCopy(files);
        state.ResumeTiming();
        db->InsertDataObjectsFrom(QStringLiteral("doPilot"), files.source, keys, nullptr, nullptr, messages);
        state.PauseTiming();
        db->CloseDB();
        state.ResumeTiming();
    }
}

void Import(benchmark::State& state)
{
    const Files& files = Files::Of(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto db = OpenTargetCopy(files);
        state.ResumeTiming();
        db->ImportPilotsFromXML(files.document, nullptr);
        state.PauseTiming();
        db->CloseDB();
        state.ResumeTiming();
    }
}

BENCHMARK(Merge)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Import)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, {}, [](const TimesReporter& reporter) {
        std::printf("\nPilots into a file that holds as many (ms a pilot):\n");
        for (const char* name : {"Merge", "Import"}) {
            std::printf("  %-7s", name);
            const auto perPilot = [&](int pilots) {
                return reporter.Time(std::string(name) + "/" + std::to_string(pilots)) / pilots;
            };
            for (int pilots : kSizes)
                std::printf("  %5d: %7.3f", pilots, perPilot(pilots));
            if (perPilot(250) > 0 && perPilot(4000) > 0) {
                const double growth = perPilot(4000) / perPilot(250);
                std::printf("   4000 / 250: %.2fx (target 1.5x: %s)", growth, growth <= 1.5 ? "met" : "missed");
            }
            std::printf("\n");
        }
    });
}
