// What a pilot costs as the file grows: a pilot's save through the record handler (as the pilot
// form stores it, each its own transaction), a text import, an XML pilot list's import and a
// paste of 2,000 new pilots, and a merge of 2,000 pilots the file holds already (pasted again and
// written over them), each in files of 1,000 and 10,000 pilots, for names of four kinds: Latin (a
// fifth of them with umlauts or accents), Cyrillic, Greek, and Latin written decomposed (a letter
// and its combining marks, as some systems store them), and for a field of Latin names in which
// every pilot shares one birthday. Prints the time a pilot and the growth from 1,000 to 10,000
// pilots of each; the target is within 1.5x for every kind alike. Also the open of such a file,
// which makes the search keys of all its names. An import, paste or merge that does not take
// every pilot it is given ends its benchmark with an error: its time would be that of refusals.
#include <CDatabase.h>

#include <Automation/DateTime.h>
#include <Automation/Variant.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchmarkFiles.h"
#include "BenchmarkMain.h"

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

namespace {

using Automation::Variant;

constexpr int kSaves = 200;
constexpr int kIncoming = 2000;
constexpr int kMerged = 1000; // pilots each file holds
const QString kTemplates = QStringLiteral(VX_APP_DIR "/Templates");

QTemporaryDir& Folder()
{
    static QTemporaryDir dir;
    return dir;
}

// The kinds of names; the last is a field of Latin names that all share one birthday.
enum Script { Latin, Cyrillic, Greek, Decomposed, SharedBirthday };
const char* const kScripts[] = {"Latin", "Cyrillic", "Greek", "Decomposed", "Birthday"};

// Names of each script; a stem and a number make each one a name of its own.
const char* const kLastNames[][5] = {
    {"Müller", "Zürcher", "Öhler", "Dvořák", "Łukasiewicz"},
    {"Иванов", "Кузнецов", "Смирнова", "Попов", "Волкова"},
    {"Παπαδόπουλος", "Γεωργίου", "Οικονόμου", "Νικολάου", "Δημητρίου"},
    {"Müller", "Zürcher", "Öhler", "Dvořák", "Šimić"},
};
const char* const kFirstNames[] = {"First", "Иван", "Γιώργος", "Jürgen"};
// The stems in the script of the names, so that no name holds ASCII letters but its number.
const char* const kStems[][4] = {
    {"Held", "Saved", "Text", "Pasted"},
    {"Ж", "Щ", "Ф", "Ю"},
    {"Ψ", "Ω", "Φ", "Ξ"},
    {"Held", "Saved", "Text", "Pasted"},
};
enum Stem { HeldStem, SavedStem, TextStem, PastedStem };

// The names of the shared-birthday field are the Latin ones.
Script Names(Script script)
{
    return script == SharedBirthday ? Latin : script;
}

QString Written(Script script, const QString& text)
{
    return script == Decomposed ? text.normalized(QString::NormalizationForm_D) : text;
}

// The last name of pilot i of a stem: in Latin every fifth beyond ASCII, in the others every one.
QString LastName(Script kind, Stem stem, int i)
{
    const Script script = Names(kind);
    const QString prefix = QString::fromUtf8(kStems[script][stem]);
    if (script != Latin || i % 5 == 0)
        return Written(script, QString::fromUtf8(kLastNames[script][(i / 5) % 5]) + prefix + QString::number(i));
    return prefix + QStringLiteral("-%1").arg(i);
}

// In the shared-birthday field every pilot has a first name of his own: one name with the
// birthday is one person, so a shared first name would make pilots of one birthday one person.
QString FirstName(Script kind, int i, Stem stem)
{
    if (kind == SharedBirthday)
        return QString::fromUtf8(kStems[Latin][stem]) + QStringLiteral("Given") + QString::number(i);
    const Script script = Names(kind);
    return Written(script, QString::fromUtf8(kFirstNames[script]) + QString::number(i % 300));
}

Variant Birthday(Script script, int i)
{
    return Variant(script == SharedBirthday ? Automation::DateSerial(1980, 6, 15)
                                            : Automation::DateSerial(1960 + i % 40, 1 + i % 12, 1 + i % 28));
}

// Pilots first..last of the stem; their start numbers are their keys plus numberOffset, so that
// pilots pasted from another file can be given numbers this file holds free.
void AddPilots(const Dao::Database& data, Script script, Stem stem, int first, int last, int numberOffset = 0)
{
    data.BeginTrans();
    for (int i = first; i <= last; ++i)
        data.Execute(QStringLiteral("INSERT INTO tblPilot (pilPk, pilIDGlobal, pilFirstName, pilLastName, pilSex, "
                                    "pilBirthday, pilNumber) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
                     {Variant(int32_t(i)), Variant(QString::fromUtf8(kStems[Latin][stem]) + QString::number(100000 + i)),
                      Variant(FirstName(script, i, stem)), Variant(LastName(script, stem, i)),
                      Variant(int32_t(i % 2)), Birthday(script, i), Variant(int32_t(i + numberOffset))});
    data.CommitTrans();
}

int PilotsIn(VXDatabase::CDatabase& db)
{
    return Automation::CLng(db.DatabaseObject().OpenRecordset(QStringLiteral("SELECT count(*) FROM tblPilot"),
                                                              Dao::dbOpenSnapshot).Fields(0).Value());
}

int BornOn(VXDatabase::CDatabase& db, int year, int month, int day)
{
    return Automation::CLng(db.DatabaseObject()
                                .OpenRecordset(QStringLiteral("SELECT count(*) FROM tblPilot WHERE pilBirthday = ?1"),
                                               Dao::dbOpenSnapshot, {Variant(Automation::DateSerial(year, month, day))})
                                .Fields(0)
                                .Value());
}

// Answers every question of a merge with "Yes to all": each pilot pasted again is written over.
class OverwriteAll : public Automation::IAskOverwrite {
public:
    void setSingleObject(bool) override {}
    void setObjectName(const QString&) override {}
    void Show(int) override {}
    int Answer() const override { return AnswerYesAll; }
};

struct Competition {
    Competition(const QString& name, int pilots, Script script, Stem stem = HeldStem, int numberOffset = 0)
        : path(Folder().filePath(name))
    {
        QFile::remove(path);
        db.Create(path, kTemplates, VXDatabase::enumFileCompetition);
        db.OpenDB();
        AddPilots(db.DatabaseObject(), script, stem, 1, pilots, numberOffset);
        // Opened anew, as a director opens the file he imports into: the open makes the search
        // keys of every name. Left to the connection that inserted them, the keys of all the
        // file's pilots would be made at the first lookup, inside the timing of what is measured.
        db.CloseDB();
        db.OpenDB();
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
    const auto script = Script(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto cup = std::make_unique<Competition>(QStringLiteral("saves.mdb"), held, script);
        state.ResumeTiming();
        QList<int32_t> keys;
        for (int i = 1; i <= kSaves; ++i) {
            VXDatabase::CDataObjectPtr pilot = cup->db.CreateDataObject(QStringLiteral("doPilot"));
            pilot->Fields("pilFirstName")->setValue(Variant(FirstName(script, i, SavedStem)));
            pilot->Fields("pilLastName")->setValue(Variant(LastName(script, SavedStem, i)));
            pilot->Fields("pilIDGlobal")->setValue(Variant(QStringLiteral("S%1").arg(i)));
            pilot->Fields("pilNumber")->setValue(Variant(int32_t(held + i)));
            if (script == SharedBirthday)
                pilot->Fields("pilBirthday")->setValue(Birthday(script, i));
            keys << cup->db.AddDataObject(*pilot, 2);
        }
        for (int32_t key : std::as_const(keys)) {
            VXDatabase::CDataObjectPtr pilot = cup->db.GetDataObject(QStringLiteral("doPilot"), key);
            pilot->Fields("pilFirstName")->setValue(Variant(FirstName(script, key + 1, SavedStem)));
            cup->db.UpdateDataObject(*pilot, 2);
        }
        state.PauseTiming();
        cup.reset();
        state.ResumeTiming();
    }
}

// Each pilot of an import is new to the file (one taken for a pilot it holds would cost a save
// less), and the shared-birthday field's pilots hold their birthday; else the benchmark ends with
// an error.
bool TookEveryPilot(benchmark::State& state, VXDatabase::CDatabase& db, int held, Script script, const char* import)
{
    if (const int now = PilotsIn(db); now != held + kIncoming) {
        state.SkipWithError(QStringLiteral("the file holds %1 pilots after the %2, not %3")
                                .arg(now)
                                .arg(QLatin1String(import))
                                .arg(held + kIncoming)
                                .toStdString()
                                .c_str());
        return false;
    }
    if (script == SharedBirthday && BornOn(db, 1980, 6, 15) != held + kIncoming) {
        state.SkipWithError(QStringLiteral("the pilots of the %1 were not given their birthday")
                                .arg(QLatin1String(import))
                                .toStdString()
                                .c_str());
        return false;
    }
    return true;
}

// Each run an import into a new file of the benchmark's pilots, timed alone.
void TimeImports(benchmark::State& state, const char* import, const std::function<void(VXDatabase::CDatabase&)>& run)
{
    const int held = int(state.range(0));
    const auto script = Script(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        auto cup = std::make_unique<Competition>(QStringLiteral("import.mdb"), held, script);
        state.ResumeTiming();
        run(cup->db);
        state.PauseTiming();
        if (!TookEveryPilot(state, cup->db, held, script, import))
            break;
        cup.reset();
        state.ResumeTiming();
    }
}

void TextImport(benchmark::State& state)
{
    const auto script = Script(state.range(1));
    const QString text = Folder().filePath(QStringLiteral("pilots-%1.txt").arg(int(script)));
    {
        QString lines = QStringLiteral("[Vexal-Import]\r\nVersion=3\r\n");
        for (int i = 1; i <= kIncoming; ++i) {
            lines += QStringLiteral("[doPilot-%1]\r\npilFirstName=%2\r\npilLastName=%3\r\npilIDGlobal=T%4\r\n"
                                    "pilNumber=%5\r\n")
                         .arg(i)
                         .arg(FirstName(script, i, TextStem), LastName(script, TextStem, i))
                         .arg(i)
                         .arg(20000 + i);
            if (script == SharedBirthday)
                lines += QStringLiteral("pilBirthday=15.06.1980\r\n");
        }
        QFile file(text);
        file.open(QIODevice::WriteOnly);
        file.write(lines.toUtf8());
    }
    TimeImports(state, "text import", [&](VXDatabase::CDatabase& db) {
        NoProgress progress;
        db.ImportFromIniText(text, Folder().filePath(QStringLiteral("text.log")), progress);
    });
}

// An XML pilot list of pilots 1..count of the stem, each row's attributes after its names given by
// rest; the shared-birthday field with the birthday on every row.
QString XMLList(const QString& name, Script script, Stem stem, int count, const std::function<QString(int)>& rest)
{
    const QString document = Folder().filePath(name);
    QString rows = QStringLiteral("<VEXAL><tblPilot>");
    for (int i = 1; i <= count; ++i) {
        rows += QStringLiteral("<tblPilot pilPk=\"%1\" pilFirstName=\"%2\" pilLastName=\"%3\" %4")
                    .arg(i)
                    .arg(FirstName(script, i, stem).toHtmlEscaped(), LastName(script, stem, i).toHtmlEscaped(), rest(i));
        if (script == SharedBirthday)
            rows += QStringLiteral(" pilBirthday=\"15.06.1980\"");
        rows += QStringLiteral("/>");
    }
    rows += QStringLiteral("</tblPilot></VEXAL>");
    QFile file(document);
    file.open(QIODevice::WriteOnly);
    file.write(rows.toUtf8());
    return document;
}

// The same pilots as an XML pilot list: each new to the file.
void XMLImport(benchmark::State& state)
{
    const auto script = Script(state.range(1));
    const QString document = XMLList(QStringLiteral("pilots-%1.xml").arg(int(script)), script, TextStem, kIncoming,
                                     [](int i) { return QStringLiteral("pilIDGlobal=\"X%1\" pilNumber=\"%2\"").arg(i).arg(20000 + i); });
    TimeImports(state, "XML import", [&](VXDatabase::CDatabase& db) { db.ImportPilotsFromXML(document, nullptr); });
}

// An XML list of the file's own first kMerged pilots, as another file of the league holds them,
// each with a sponsor the file does not hold yet: every pilot is found and written over.
void XMLMerge(benchmark::State& state)
{
    const int held = int(state.range(0));
    const auto script = Script(state.range(1));
    const QString document
        = XMLList(QStringLiteral("merge-%1.xml").arg(int(script)), script, HeldStem, kMerged, [](int i) {
              return QStringLiteral("pilIDGlobal=\"%1%2\" pilNumber=\"%3\" pilSponsor=\"Sponsor %3\"")
                  .arg(QString::fromUtf8(kStems[Latin][HeldStem]))
                  .arg(100000 + i)
                  .arg(i);
          });
    for (auto _ : state) {
        state.PauseTiming();
        auto cup = std::make_unique<Competition>(QStringLiteral("xmlmerge.mdb"), held, script);
        state.ResumeTiming();
        cup->db.ImportPilotsFromXML(document, nullptr);
        state.PauseTiming();
        const int sponsored = Automation::CLng(cup->db.DatabaseObject()
                                                   .OpenRecordset(QStringLiteral("SELECT count(*) FROM tblPilot WHERE "
                                                                                 "pilSponsor LIKE 'Sponsor %'"),
                                                                  Dao::dbOpenSnapshot)
                                                   .Fields(0)
                                                   .Value());
        if (const int now = PilotsIn(cup->db); now != held || sponsored != kMerged) {
            state.SkipWithError(QStringLiteral("the file holds %1 pilots, %2 of them with the list's sponsor, after the "
                                               "XML merge, not %3 and %4")
                                    .arg(now)
                                    .arg(sponsored)
                                    .arg(held)
                                    .arg(kMerged)
                                    .toStdString()
                                    .c_str());
            break;
        }
        cup.reset();
        state.ResumeTiming();
    }
}

// kIncoming pilots pasted from another file: new pilots of numbers this file holds free, or
// (merge) copies of the file's own first pilots, each found and written over.
void PasteInto(benchmark::State& state, bool merge)
{
    const int held = int(state.range(0));
    const auto script = Script(state.range(1));
    Competition source(QStringLiteral("source.mdb"), kIncoming, script, merge ? HeldStem : PastedStem,
                       merge ? 0 : 100000);
    source.db.CloseDB();
    QList<int32_t> keys;
    for (int i = 1; i <= kIncoming; ++i)
        keys << i;
    const QStringList messages{QStringLiteral("number %s %s"), QStringLiteral("id %s %s"),
                               QStringLiteral("turnpoint %s %s")};
    OverwriteAll yesToAll;
    for (auto _ : state) {
        state.PauseTiming();
        auto cup = std::make_unique<Competition>(QStringLiteral("paste.mdb"), held, script);
        state.ResumeTiming();
        cup->db.InsertDataObjectsFrom(QStringLiteral("doPilot"), source.path, keys, nullptr,
                                      merge ? &yesToAll : nullptr, messages);
        state.PauseTiming();
        // A merge into the smaller file adds those of its pilots the file does not hold.
        const int expected = merge ? std::max(held, kIncoming) : held + kIncoming;
        if (const int now = PilotsIn(cup->db); now != expected) {
            state.SkipWithError(QStringLiteral("the file holds %1 pilots after the %2, not %3")
                                    .arg(now)
                                    .arg(merge ? QStringLiteral("merge") : QStringLiteral("paste"))
                                    .arg(expected)
                                    .toStdString()
                                    .c_str());
            break;
        }
        cup.reset();
        state.ResumeTiming();
    }
    source.db.OpenDB();
}

void Paste(benchmark::State& state)
{
    PasteInto(state, false);
}

void Merge(benchmark::State& state)
{
    PasteInto(state, true);
}

// An open of the file, which makes the search keys of all its names: grows with the file, once.
void Open(benchmark::State& state)
{
    const int held = int(state.range(0));
    const auto script = Script(state.range(1));
    Competition cup(QStringLiteral("open.mdb"), held, script);
    cup.db.CloseDB();
    for (auto _ : state) {
        cup.db.OpenDB();
        state.PauseTiming();
        cup.db.CloseDB();
        state.ResumeTiming();
    }
    cup.db.OpenDB();
}

void Sizes(benchmark::internal::Benchmark* benchmark)
{
    for (int script = Latin; script <= SharedBirthday; ++script)
        for (int held : {1000, 10000})
            benchmark->Args({held, script});
}

BENCHMARK(PilotSaves)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(TextImport)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(XMLImport)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(XMLMerge)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Paste)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Merge)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(Open)->Apply(Sizes)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, {}, [](const TimesReporter& reporter) {
        const struct {
            const char* name;
            const char* iterations;
            int pilots;
        } runs[] = {{"PilotSaves", "2", 2 * kSaves}, {"TextImport", "1", kIncoming}, {"XMLImport", "1", kIncoming},
                    {"XMLMerge", "1", kMerged}, {"Paste", "1", kIncoming},
                    {"Merge", "1", kIncoming}};
        std::printf("\nA pilot's cost in files of 1,000 and of 10,000 pilots, real time (a save waits for the disk) "
                    "and processor time (target: within 1.5x)\n");
        for (const auto& run : runs)
            for (int script = Latin; script <= SharedBirthday; ++script) {
                const auto name = [&](int held) {
                    return QStringLiteral("%1/%2/%3/iterations:%4")
                        .arg(QLatin1String(run.name))
                        .arg(held)
                        .arg(script)
                        .arg(QLatin1String(run.iterations))
                        .toStdString();
                };
                const double small = reporter.Time(name(1000)) / run.pilots;
                const double large = reporter.Time(name(10000)) / run.pilots;
                const double smallCpu = reporter.CpuTime(name(1000)) / run.pilots;
                const double largeCpu = reporter.CpuTime(name(10000)) / run.pilots;
                if (small > 0 && large > 0 && smallCpu > 0)
                    std::printf("%-11s %-11s real %8.3f ms %8.3f ms %5.2fx   processor %8.3f ms %8.3f ms %5.2fx\n",
                                run.name, kScripts[script], small, large, large / small, smallCpu, largeCpu,
                                largeCpu / smallCpu);
            }
    });
}
