// The whole-database document with 10,000 pilots and 5,000 turnpoints: its export, its import
// into a new file (with the first search after it, which makes the search keys of the rows it
// wrote), and, in the same run, the bare SQLite insert of the same rows in one
// transaction. Prints the times and the ratio of the import to the bare insert; the target is
// an import within 4x. Also the refusal of four hostile documents (an element of 100,000
// attributes, 80 million characters of entities, a chain of 100,000 entity declarations, a value
// of 9.6 million characters), which must come within a few seconds. Works on
// copies of the build's template database.
#include <CDatabase.h>

#include <Dao/TextCollation.h>

#include <Automation/DateTime.h>
#include <Automation/Error.h>

#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchmarkMain.h"
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kPilots = 10000;
constexpr int kTurnpoints = 5000;

const QString& TemplateFile()
{
    static const QString path = QStringLiteral(VX_APP_DIR "/Templates/Template.mdb");
    return path;
}

void BindText(sqlite3_stmt* statement, int index, const QString& text)
{
    sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
}

// The rows of the benchmark, written with the bare API: every column the document carries,
// texts with umlauts among them, a few Nulls, dates and scores.
void InsertRows(sqlite3* db)
{
    sqlite3_stmt* pilot = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO tblPilot (pilPk, pilIDGlobal, pilFirstName, pilLastName, pilSex, pilBirthday, "
        "pilNumber, gliPk, oriPk, pilSponsor, pilRank, pilAddress1, pilAddress2, pilAddressZIPCity, "
        "pilAddressCountry, pilAddressPhone, pilAddressEMail, pilAddressMobile, pilComment, avaPk1, "
        "pilCompetitionScore, pilCompetitionPlace, pilTaskPlaceSum) VALUES (?1, ?2, ?3, ?4, ?5, ?6, "
        "?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, ?21, ?22, ?23)",
        -1, &pilot, nullptr);
    for (int i = 1; i <= kPilots; ++i) {
        sqlite3_bind_int(pilot, 1, i);
        BindText(pilot, 2, QStringLiteral("ID%1").arg(100000 + i));
        BindText(pilot, 3, QStringLiteral("First%1").arg(i % 500));
        BindText(pilot, 4, QStringLiteral("Lastname-%1").arg(i));
        sqlite3_bind_int(pilot, 5, i % 2);
        sqlite3_bind_double(pilot, 6, Automation::DateSerial(1960 + i % 40, 1 + i % 12, 1 + i % 28).value);
        sqlite3_bind_int(pilot, 7, i);
        sqlite3_bind_int(pilot, 8, 1 + i % 20);
        sqlite3_bind_int(pilot, 9, 1);
        BindText(pilot, 10, QStringLiteral("Sponsor %1").arg(i % 50));
        sqlite3_bind_int(pilot, 11, i % 300);
        BindText(pilot, 12, QStringLiteral("Hauptstrasse %1").arg(i % 200));
        sqlite3_bind_null(pilot, 13);
        BindText(pilot, 14, QStringLiteral("%1 Zürich").arg(8000 + i % 999));
        BindText(pilot, 15, QStringLiteral("Schweiz"));
        BindText(pilot, 16, QStringLiteral("+41 44 %1").arg(1000000 + i));
        BindText(pilot, 17, QStringLiteral("pilot%1@example.org").arg(i));
        BindText(pilot, 18, QStringLiteral("+41 79 %1").arg(1000000 + i));
        if (i % 10 == 0)
            BindText(pilot, 19, QStringLiteral("Comment on pilot %1").arg(i));
        else
            sqlite3_bind_null(pilot, 19);
        sqlite3_bind_null(pilot, 20);
        sqlite3_bind_double(pilot, 21, 10.5 * (i % 100));
        sqlite3_bind_int(pilot, 22, i);
        sqlite3_bind_int(pilot, 23, i % 70);
        sqlite3_step(pilot);
        sqlite3_reset(pilot);
    }
    sqlite3_finalize(pilot);

    sqlite3_stmt* turnpoint = nullptr;
    sqlite3_prepare_v2(db,
        "INSERT INTO tblTurnpoint (trnPk, trnName, trnID, trnPositionType, trnPositionLatitudeDecimal, "
        "trnPositionLatitudeDirection, trnPositionLongitudeDecimal, trnPositionLongitudeDirection, "
        "trnPositionEastings, trnPositionNorthings, trnPositionAltitude, trnPositionMapZone, geoPk, "
        "oriPk) VALUES (?1, ?2, ?3, 'GEO', ?4, 'N', ?5, 'E', ?6, ?7, ?8, 32, 243, 1)",
        -1, &turnpoint, nullptr);
    for (int i = 1; i <= kTurnpoints; ++i) {
        sqlite3_bind_int(turnpoint, 1, i);
        BindText(turnpoint, 2, QStringLiteral("Wendepunkt Höhe %1").arg(i));
        BindText(turnpoint, 3, QStringLiteral("T%1").arg(i, 4, 10, QLatin1Char('0')));
        sqlite3_bind_double(turnpoint, 4, 46.0 + i / 10000.0);
        sqlite3_bind_double(turnpoint, 5, 8.0 + i / 20000.0);
        sqlite3_bind_double(turnpoint, 6, 400.0 + i / 8.0);
        sqlite3_bind_double(turnpoint, 7, 5100.0 + i / 16.0);
        sqlite3_bind_int(turnpoint, 8, 500 + i % 3000);
        sqlite3_step(turnpoint);
        sqlite3_reset(turnpoint);
    }
    sqlite3_finalize(turnpoint);
}

class Files {
public:
    static Files& Get()
    {
        static Files files;
        return files;
    }

    // A fresh copy of the template under a name of its own.
    QString NewCopy()
    {
        const QString path = m_dir.filePath(QStringLiteral("copy%1.mdb").arg(++m_copies));
        if (!QFile::copy(TemplateFile(), path)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(TemplateFile()));
            std::exit(1);
        }
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::WriteOwner);
        return path;
    }

    QString source, document;

private:
    Files()
    {
        source = NewCopy();
        document = m_dir.filePath(QStringLiteral("database.xml"));
        sqlite3* db = nullptr;
        sqlite3_open(source.toUtf8().constData(), &db);
        Dao::RegisterTextCollation(db);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        InsertRows(db);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        VXDatabase::CDatabase database;
        database.setPath(source);
        database.OpenDB();
        database.ExportDB(document, VXDatabase::enumDB4, VXDatabase::enumExportXML, nullptr);
        database.CloseDB();
    }

    QTemporaryDir m_dir;
    int m_copies = 0;
};

void Export(benchmark::State& state)
{
    VXDatabase::CDatabase database;
    database.setPath(Files::Get().source);
    database.OpenDB();
    const QString target = Files::Get().document + QStringLiteral(".out");
    for (auto _ : state)
        database.ExportDB(target, VXDatabase::enumDB4, VXDatabase::enumExportXML, nullptr);
    database.CloseDB();
}

void Import(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        VXDatabase::CDatabase database;
        database.setPath(Files::Get().NewCopy());
        database.OpenDB();
        state.ResumeTiming();
        database.ImportDBFromXML(Files::Get().document, nullptr);
        // The search keys of the rows written are made at the first search after the import: its
        // cost is the import's.
        if (Automation::CLng(database.DatabaseObject()
                                 .OpenRecordset(QStringLiteral("SELECT count(*) FROM temp.vxLocalKey"), Dao::dbOpenSnapshot)
                                 .Fields(0)
                                 .Value())
            < 2 * (kPilots + kTurnpoints)) {
            state.SkipWithError("the imported rows have no search keys");
            break;
        }
        state.PauseTiming();
        database.CloseDB();
        state.ResumeTiming();
    }
}

void BareInsert(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        const QString path = Files::Get().NewCopy();
        sqlite3* db = nullptr;
        sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        Dao::RegisterTextCollation(db);
        state.ResumeTiming();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        InsertRows(db);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_close(db);
        state.ResumeTiming();
    }
}

// The hostile pilot documents that once took past 20 s before their refusal, ended the program
// or hung it: a row of 100,000 attributes; an entity of 4,000 characters used 20,000 times; a
// chain of 100,000 entity declarations, each naming the next; one value of 9.6 million
// characters (within the bounds, refused by its field, the message quoting its beginning). The
// time is that of the refusal.
enum class Hostile { Attributes, Entities, Chain, LongValue };

QString HostileDocument(Hostile kind)
{
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("hostile%1.xml").arg(int(kind)));
    if (QFile::exists(path))
        return path;
    QByteArray bytes;
    switch (kind) {
    case Hostile::Attributes:
        bytes = "<VEXAL><tblPilot><tblPilot pilPk=\"1\"";
        for (int i = 0; i < 100000; ++i)
            bytes += " a" + QByteArray::number(i) + "=\"1\"";
        bytes += "/></tblPilot></VEXAL>";
        break;
    case Hostile::Entities:
        bytes = "<!DOCTYPE VEXAL [<!ENTITY e \"" + QByteArray(4000, 'x') + "\">]>\n<VEXAL><tblPilot>";
        for (int i = 0; i < 20000; ++i)
            bytes += "<tblPilot pilPk=\"" + QByteArray::number(i + 1) + "\" pilLastName=\"&e;\"/>";
        bytes += "</tblPilot></VEXAL>";
        break;
    case Hostile::Chain:
        bytes = "<!DOCTYPE VEXAL [";
        for (int i = 0; i < 100000; ++i)
            bytes += "<!ENTITY e" + QByteArray::number(i) + " \"&e" + QByteArray::number(i + 1) + ";\">\n";
        bytes += "<!ENTITY e100000 \"x\">]>\n<VEXAL><tblPilot><tblPilot pilPk=\"1\" pilLastName=\"&e0;\"/></tblPilot></VEXAL>";
        break;
    case Hostile::LongValue:
        bytes = "<VEXAL><tblPilot><tblPilot pilPk=\"1\" pilLastName=\"" + QByteArray(9'600'000, 'x')
            + "\"/></tblPilot></VEXAL>";
        break;
    }
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
    return path;
}

void RefuseHostile(benchmark::State& state)
{
    const QString document = HostileDocument(Hostile(state.range(0)));
    VXDatabase::CDatabase database;
    database.setPath(Files::Get().NewCopy());
    database.OpenDB();
    for (auto _ : state) {
        try {
            database.ImportPilotsFromXML(document, nullptr);
            state.SkipWithError("the hostile document was imported");
            break;
        } catch (const Automation::Error& error) {
            // A message of more than a few lines would keep the window that shows it busy.
            if (error.Description().size() > 2000) {
                state.SkipWithError("the refusal's message quotes too much of the document");
                break;
            }
        }
    }
    database.CloseDB();
}

BENCHMARK(Export)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(Import)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(BareInsert)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(RefuseHostile)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, [] {
        Files::Get();
    }, [](const TimesReporter& reporter) {
        const auto time = [&](const char* name) {
            const auto found = reporter.times.find(name);
            return found == reporter.times.end() ? 0.0 : found->second;
        };
        const double exported = time("Export"), imported = time("Import"), bare = time("BareInsert");
        std::printf("\n10,000 pilots and 5,000 turnpoints (a document of %.1f MB): export %.2f ms, import %.2f ms, "
                    "bare SQLite insert %.2f ms\n",
            QFileInfo(Files::Get().document).size() / 1e6, exported, imported, bare);
        if (bare > 0 && imported > 0) {
            const double ratio = imported / bare;
            std::printf("import / bare insert: ratio %.2f (target 4x: %s)\n", ratio, ratio <= 4 ? "met" : "missed");
        }
    });
}
