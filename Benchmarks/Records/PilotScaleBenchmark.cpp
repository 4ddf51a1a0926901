// What a pilot costs as the file grows: a pilot's save through the record handler (as the pilot
// form stores it, each its own transaction) in files of 1,000 and 10,000 pilots, and a text
// import and a paste of 2,000 pilots into a file of 10,000. A fifth of the names carry umlauts
// or accents, so that the searches of names beyond ASCII run as well. Prints the time a pilot
// and the growth of a save from 1,000 to 10,000 pilots; the target is within 1.5x.
#include <CDatabase.h>

#include <Automation/DateTime.h>
#include <Automation/Variant.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchmarkFiles.h"
#include "BenchmarkMain.h"

#include <cstdio>
#include <memory>
#include <string>

namespace {

using Automation::Variant;

constexpr int kSaves = 200;
constexpr int kIncoming = 2000;
const QString kTemplates = QStringLiteral(VX_APP_DIR "/Templates");

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The last name of pilot i of a stem: every fifth beyond ASCII.
QString LastName(const QString& stem, int i)
{
    static const char* const accented[] = {"Müller", "Zürcher", "Öhler", "Dvořák", "Łukasiewicz"};
    if (i % 5 == 0)
        return QString::fromUtf8(accented[(i / 5) % 5]) + stem + QString::number(i);
    return stem + QStringLiteral("-%1").arg(i);
}

void AddPilots(const Dao::Database& data, const QString& stem, int first, int last)
{
    data.BeginTrans();
    for (int i = first; i <= last; ++i)
        data.Execute(QStringLiteral("INSERT INTO tblPilot (pilPk, pilIDGlobal, pilFirstName, pilLastName, pilSex, "
                                    "pilBirthday, pilNumber) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?1)"),
                     {Variant(int32_t(i)), Variant(stem + QString::number(100000 + i)),
                      Variant(QStringLiteral("First%1").arg(i % 300)), Variant(LastName(stem, i)),
                      Variant(int32_t(i % 2)), Variant(Automation::DateSerial(1960 + i % 40, 1 + i % 12, 1 + i % 28))});
    data.CommitTrans();
}

struct Competition {
    Competition(const QString& name, int pilots, const QString& stem = QStringLiteral("Held"))
        : path(Folder().filePath(name))
    {
        QFile::remove(path);
        db.Create(path, kTemplates, VXDatabase::enumFileCompetition);
        db.OpenDB();
        AddPilots(db.DatabaseObject(), stem, 1, pilots);
    }
    ~Competition()
    {
        db.CloseDB();
        QFile::remove(path);
    }
    QString path;
    VXDatabase::CDatabase db;
};

// kSaves new pilots, then each of them saved again with a new first name.
void PilotSaves(benchmark::State& state)
{
    const int held = int(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto cup = std::make_unique<Competition>(QStringLiteral("saves.mdb"), held);
        state.ResumeTiming();
        QList<int32_t> keys;
        for (int i = 1; i <= kSaves; ++i) {
            VXDatabase::CDataObjectPtr pilot = cup->db.CreateDataObject(QStringLiteral("doPilot"));
            pilot->Fields("pilFirstName")->setValue(Variant(QStringLiteral("New%1").arg(i)));
            pilot->Fields("pilLastName")->setValue(Variant(LastName(QStringLiteral("Saved"), i)));
            pilot->Fields("pilIDGlobal")->setValue(Variant(QStringLiteral("S%1").arg(i)));
            pilot->Fields("pilNumber")->setValue(Variant(int32_t(held + i)));
            keys << cup->db.AddDataObject(*pilot, 2);
        }
        for (int32_t key : std::as_const(keys)) {
            VXDatabase::CDataObjectPtr pilot = cup->db.GetDataObject(QStringLiteral("doPilot"), key);
            pilot->Fields("pilFirstName")->setValue(Variant(QStringLiteral("Renamed%1").arg(key)));
            cup->db.UpdateDataObject(*pilot, 2);
        }
        state.PauseTiming();
        cup.reset();
        state.ResumeTiming();
    }
}

void TextImport(benchmark::State& state)
{
    const QString text = Folder().filePath(QStringLiteral("pilots.txt"));
    {
        QString lines = QStringLiteral("[Vexal-Import]\r\nVersion=3\r\n");
        for (int i = 1; i <= kIncoming; ++i)
            lines += QStringLiteral("[doPilot-%1]\r\npilFirstName=First%2\r\npilLastName=%3\r\npilIDGlobal=T%4\r\n"
                                    "pilNumber=%5\r\n")
                         .arg(i)
                         .arg(i % 300)
                         .arg(LastName(QStringLiteral("Text"), i))
                         .arg(i)
                         .arg(20000 + i);
        QFile file(text);
        file.open(QIODevice::WriteOnly);
        file.write(lines.toUtf8());
    }
    for (auto _ : state) {
        state.PauseTiming();
        auto cup = std::make_unique<Competition>(QStringLiteral("text.mdb"), 10000);
        NoProgress progress;
        state.ResumeTiming();
        cup->db.ImportFromIniText(text, Folder().filePath(QStringLiteral("text.log")), progress);
        state.PauseTiming();
        cup.reset();
        state.ResumeTiming();
    }
}

void Paste(benchmark::State& state)
{
    static Competition* source = [] {
        auto* made = new Competition(QStringLiteral("source.mdb"), kIncoming, QStringLiteral("Pasted"));
        made->db.CloseDB();
        return made;
    }();
    QList<int32_t> keys;
    for (int i = 1; i <= kIncoming; ++i)
        keys << i;
    const QStringList messages{QStringLiteral("number %s %s"), QStringLiteral("id %s %s"),
                               QStringLiteral("turnpoint %s %s")};
    for (auto _ : state) {
        state.PauseTiming();
        auto cup = std::make_unique<Competition>(QStringLiteral("paste.mdb"), 10000);
        state.ResumeTiming();
        cup->db.InsertDataObjectsFrom(QStringLiteral("doPilot"), source->path, keys, nullptr, nullptr, messages);
        state.PauseTiming();
        cup.reset();
        state.ResumeTiming();
    }
}

BENCHMARK(PilotSaves)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(TextImport)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Paste)->Unit(benchmark::kMillisecond)->Iterations(2);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, {}, [](const TimesReporter& reporter) {
        const double small = reporter.Time("PilotSaves/1000/iterations:3") / (2 * kSaves);
        const double large = reporter.Time("PilotSaves/10000/iterations:3") / (2 * kSaves);
        std::printf("\nA pilot's save: %.3f ms in a file of 1,000 pilots, %.3f ms in one of 10,000: %.2fx "
                    "(target within 1.5x)\n",
                    small, large, small > 0 ? large / small : 0.0);
        for (const char* name : {"TextImport/iterations:2", "Paste/iterations:2"})
            if (const double time = reporter.Time(name); time > 0)
                std::printf("%-24s %d pilots into 10,000: %.3f ms a pilot\n", name, kIncoming, time / kIncoming);
    });
}
