// The database layer against the bare SQLite API, in the same run: walking a 10,000-row
// doPilot recordset (reading every field of every row), the same walk in a file that keeps its
// texts as UTF-8 (as files made by other programs may; the template keeps UTF-16), adding 10,000
// pilots in one transaction, and opening a one-row doPilot recordset by key 1,000 times as the
// forms open the row they show. Prints both timings of each pair and their ratio; the targets are a walk
// within 2x and adding within 3x of bare SQLite. Works on copies of the build's template database.
#include "Dao/Database.h"
#include "Dao/TextCollation.h"

#include "Automation/DateTime.h"

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchmarkMain.h"
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

using Automation::Variant;

namespace {

// Fill inserts exactly this many pilots into the walk file, so a walk of doPilot must see this
// many rows; any other count marks the run as an error.
constexpr int kRows = 10000;

// One pilot's values, in the order of the eleven parameters of InsertSql; the birthday is bound
// through its double value.
struct PilotValues {
    QString firstName, lastName, idGlobal, city, phone;
    int32_t number = 0, sex = 0, glider = 0, origin = 0;
    Automation::Date birthday;
    double score = 0;
};

// Built once on the first call and then shared by Fill, AddDao and AddSqlite, so the fixture and
// both add benchmarks write the same rows. For i = 523: "First23", "Lastname-523", "ID100523",
// "1523 Some City", "+41 79 1000523", number 524, sex 1, glider 4, origin 4, birthday
// DateSerial(1963, 8, 20), score 241.5. First names repeat every 500 rows, and glider keys run 1
// to 20, as many as the gliders Fill adds.
const std::vector<PilotValues>& Pilots()
{
    static const std::vector<PilotValues> pilots = [] {
        std::vector<PilotValues> made;
        for (int i = 0; i < kRows; ++i) {
            PilotValues p;
            p.firstName = QStringLiteral("First%1").arg(i % 500);
            p.lastName = QStringLiteral("Lastname-%1").arg(i);
            p.idGlobal = QStringLiteral("ID%1").arg(100000 + i);
            p.city = QStringLiteral("%1 Some City").arg(1000 + i % 9000);
            p.phone = QStringLiteral("+41 79 %1").arg(1000000 + i);
            p.number = i + 1;
            p.sex = i % 2;
            p.glider = 1 + i % 20;
            p.origin = 1 + i % 10;
            p.birthday = Automation::DateSerial(1960 + i % 40, 1 + i % 12, 1 + i % 28);
            p.score = 10.5 * (i % 100);
            made.push_back(p);
        }
        return made;
    }();
    return pilots;
}

// Made on the first Get, in a fresh temporary directory. walk is the template filled with the
// pilots, and walkUtf8 is its UTF-8 copy. add is the bare template, which the add benchmarks empty
// of pilots after each iteration. Every benchmark calls Get before its timed loop, so the copying
// and filling stay out of the times.
class Files {
public:
    static Files& Get()
    {
        static Files files;
        return files;
    }
    QString walk, walkUtf8, add;

private:
    Files()
    {
        // VX_APP_DIR is pasted in front of the literal, so the template's path is fixed when the
        // benchmark is built.
        const QString templateFile = QStringLiteral(VX_APP_DIR "/Templates/Template.mdb");
        walk = m_dir.filePath(QStringLiteral("walk.mdb"));
        add = m_dir.filePath(QStringLiteral("add.mdb"));
        // QFile::copy does not overwrite, which cannot matter in a new directory. Without both
        // copies nothing can be measured, so the whole run ends.
        if (!QFile::copy(templateFile, walk) || !QFile::copy(templateFile, add)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(templateFile));
            std::exit(1);
        }
        // The walk file is filled before it is copied, so the UTF-8 file gets the same pilots and
        // fixture rows.
        Fill(walk);
        walkUtf8 = m_dir.filePath(QStringLiteral("walk-utf8.mdb"));
        CopyAsUtf8(walk, walkUtf8);
    }
    // Gliders, origins and attribute values for the joins of doPilot, then the pilots.
    static void Fill(const QString& path)
    {
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        // Each bare connection in this file registers the layer's text collation right after
        // opening, before its first statement.
        Dao::RegisterTextCollation(db);
        // The BEGIN stays open across InsertBare and is closed by the COMMIT below, so the whole
        // fixture lands in one transaction. The recursive counters make 20 gliders, 'Model 1' to
        // 'Model 20', whose maker alternates by parity, and nine origins, 'Region 2' to 'Region
        // 10'. The competition's first attribute slot points at attribute key 1.
        sqlite3_exec(db,
                     "BEGIN;"
                     "INSERT INTO tblManufacturer (manName) VALUES ('Wings'), ('Sails');"
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 20)"
                     " INSERT INTO tblGlider (gliName, gliFAIClass, manPk) SELECT 'Model ' || i, 3, 1 + i % 2 FROM n;"
                     "WITH RECURSIVE n(i) AS (SELECT 2 UNION ALL SELECT i + 1 FROM n WHERE i < 10)"
                     " INSERT INTO tblOrigin (natPk, oriRegion) SELECT 756, 'Region ' || i FROM n;"
                     "INSERT INTO tblAttribute (attName) VALUES ('Licence');"
                     "INSERT INTO tblAttributeValue (attPk, avaValue) VALUES (1, 'A'), (1, 'B');"
                     "UPDATE tblCompetition SET attPk1 = 1;",
                     nullptr, nullptr, nullptr);
        InsertBare(db);
        // Each pilot's first attribute value follows its key's parity: key 7 gets 1 + 7 % 2 = 2.
        sqlite3_exec(db, "UPDATE tblPilot SET avaPk1 = 1 + pilPk % 2; COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    // The same schema and rows in a file whose texts are UTF-8. SQLite fixes the encoding when
    // a file is made and attaches only files of the same encoding, so the tables, then their
    // rows, then the rest of the schema go over from a second connection. A quarter of the last
    // names get a letter beyond ASCII, as real entry lists have.
    static void CopyAsUtf8(const QString& from, const QString& to)
    {
        sqlite3* source = nullptr;
        // The source is only read; all writing goes to the second connection.
        sqlite3_open_v2(from.toUtf8().constData(), &source, SQLITE_OPEN_READONLY, nullptr);
        Dao::RegisterTextCollation(source);
        sqlite3* db = nullptr;
        sqlite3_open(to.toUtf8().constData(), &db);
        Dao::RegisterTextCollation(db);
        // Any failing statement on the new file prints itself with SQLite's message and ends the
        // run.
        auto exec = [db](const std::string& sql) {
            if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
                std::fprintf(stderr, "%s: %s\n", sql.c_str(), sqlite3_errmsg(db));
                std::exit(1);
            }
        };
        // Collects the first column of every row of a query on the source as strings.
        auto texts = [source](const char* sql) {
            sqlite3_stmt* statement = nullptr;
            sqlite3_prepare_v2(source, sql, -1, &statement, nullptr);
            std::vector<std::string> rows;
            while (sqlite3_step(statement) == SQLITE_ROW)
                rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
            sqlite3_finalize(statement);
            return rows;
        };
        // SQLite takes a new encoding only while the file has no content, so this must come before
        // the first table is made.
        exec("PRAGMA encoding = 'UTF-8'");
        exec("BEGIN");
        // User tables only, skipping SQLite's internal ones such as sqlite_sequence, in the order
        // they were made.
        const char* tables = "FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite_%' ORDER BY rowid";
        for (const std::string& sql : texts((std::string("SELECT sql ") + tables).c_str()))
            exec(sql);
        // Each table is copied row by row with an insert of one mark per column: three columns
        // give "?, ?, ?".
        for (const std::string& name : texts((std::string("SELECT name ") + tables).c_str())) {
            sqlite3_stmt* read = nullptr;
            sqlite3_prepare_v2(source, ("SELECT * FROM \"" + name + "\"").c_str(), -1, &read, nullptr);
            const int columns = sqlite3_column_count(read);
            std::string marks;
            for (int i = 0; i < columns; ++i)
                marks += i ? ", ?" : "?";
            sqlite3_stmt* write = nullptr;
            sqlite3_prepare_v2(db, ("INSERT INTO \"" + name + "\" VALUES (" + marks + ")").c_str(), -1, &write,
                               nullptr);
            while (sqlite3_step(read) == SQLITE_ROW) {
                // Binding the source's values keeps their storage classes, and SQLite stores the
                // texts in this file's UTF-8.
                for (int i = 0; i < columns; ++i)
                    sqlite3_bind_value(write, i + 1, sqlite3_column_value(read, i));
                sqlite3_step(write);
                sqlite3_reset(write);
            }
            sqlite3_finalize(write);
            sqlite3_finalize(read);
        }
        // Indexes, views and triggers come only after the rows, so triggers do not fire on the
        // copied rows and each index is built once. SQLite's automatic indexes have no SQL and are
        // left to the tables that made them.
        for (const std::string& sql :
             texts("SELECT sql FROM sqlite_master WHERE type <> 'table' AND sql IS NOT NULL ORDER BY rowid"))
            exec(sql);
        // Keys divisible by 4, which is 2,500 of the 10,000 pilots, get the two-byte UTF-8
        // sequence, a dash and their key.
        exec("UPDATE tblPilot SET pilLastName = 'M\xc3\xbcller-' || pilPk WHERE pilPk % 4 = 0");
        exec("COMMIT");
        sqlite3_close(source);
        sqlite3_close(db);
    }

public:
    // The eleven parameters follow PilotValues, texts first.
    static const char* InsertSql()
    {
        return "INSERT INTO tblPilot (pilFirstName, pilLastName, pilIDGlobal, pilAddressZIPCity, pilAddressPhone,"
               " pilNumber, pilSex, gliPk, oriPk, pilBirthday, pilCompetitionScore)"
               " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)";
    }
    // Binds Qt's UTF-16 buffer. The length is in bytes, two per QChar, so "ID100523" binds 16
    // bytes. SQLITE_TRANSIENT has SQLite copy the text before the call returns.
    static void BindText(sqlite3_stmt* statement, int index, const QString& text)
    {
        sqlite3_bind_text16(statement, index, text.utf16(), int(text.size() * 2), SQLITE_TRANSIENT);
    }
    // One statement is prepared per call and rebound for every pilot. The reset after each step
    // lets it run again, and each bind replaces the previous row's value. It opens no transaction:
    // Fill and AddSqlite wrap it in theirs, so the bare add runs the very code that built the
    // fixture.
    static void InsertBare(sqlite3* db)
    {
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(db, InsertSql(), -1, &insert, nullptr);
        for (const PilotValues& p : Pilots()) {
            BindText(insert, 1, p.firstName);
            BindText(insert, 2, p.lastName);
            BindText(insert, 3, p.idGlobal);
            BindText(insert, 4, p.city);
            BindText(insert, 5, p.phone);
            sqlite3_bind_int(insert, 6, p.number);
            sqlite3_bind_int(insert, 7, p.sex);
            sqlite3_bind_int(insert, 8, p.glider);
            sqlite3_bind_int(insert, 9, p.origin);
            sqlite3_bind_double(insert, 10, p.birthday.value);
            sqlite3_bind_double(insert, 11, p.score);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
    }

private:
    // Removes the directory and its three files when the static Files is destroyed at exit.
    QTemporaryDir m_dir;
};

// The file is opened once. Each iteration times opening the whole doPilot recordset, reading every
// field of every row as a Variant, and closing it.
void WalkDaoFile(benchmark::State& state, const QString& path)
{
    Dao::Database db = Dao::OpenDatabase(path);
    for (auto _ : state) {
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("doPilot"));
        const int fields = rs.FieldCount();
        int rows = 0;
        for (; !rs.EOF_(); rs.MoveNext()) {
            for (int i = 0; i < fields; ++i) {
                // DoNotOptimize keeps the compiler from dropping reads whose results go unused.
                Variant value = rs.Fields(i).Value();
                benchmark::DoNotOptimize(value);
            }
            ++rows;
        }
        // A skipped run is left out of the reporter's times, so Compare prints nothing for its
        // pair.
        if (rows != kRows)
            state.SkipWithError("wrong row count");
        rs.Close();
    }
}

// The walk on the UTF-16 template copy, the pair of WalkSqlite.
void WalkDao(benchmark::State& state)
{
    WalkDaoFile(state, Files::Get().walk);
}

// Every text of this file goes through the layer's UTF-8 check and decoder.
void WalkDaoUtf8(benchmark::State& state)
{
    WalkDaoFile(state, Files::Get().walkUtf8);
}

// The same walk with the bare API: every column read in the form of its storage class.
void WalkSqliteFile(benchmark::State& state, const QString& path)
{
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE, a missing file fails to open instead of becoming an empty one.
    sqlite3_open_v2(path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Dao::RegisterTextCollation(db);
    for (auto _ : state) {
        sqlite3_stmt* statement = nullptr;
        // Prepared inside the loop, so each iteration pays for preparing, as the layer pays for
        // opening its recordset.
        sqlite3_prepare_v2(db, "SELECT * FROM doPilot", -1, &statement, nullptr);
        const int columns = sqlite3_column_count(statement);
        int rows = 0;
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int i = 0; i < columns; ++i) {
                // NULL and BLOB columns are read by neither call here and fall to the default.
                switch (sqlite3_column_type(statement, i)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(statement, i)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(statement, i)); break;
                case SQLITE_TEXT:
                    // Texts are asked for in UTF-16, as the layer hands them on as QString; in the
                    // UTF-8 file this makes SQLite convert each one. The byte count comes after,
                    // so it is that of the converted text.
                    benchmark::DoNotOptimize(sqlite3_column_text16(statement, i));
                    benchmark::DoNotOptimize(sqlite3_column_bytes16(statement, i));
                    break;
                default: break;
                }
            }
            ++rows;
        }
        sqlite3_finalize(statement);
        if (rows != kRows)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(db);
}

void WalkSqlite(benchmark::State& state)
{
    WalkSqliteFile(state, Files::Get().walk);
}

// The bare walk of the file whose texts are UTF-8, the pair of WalkDaoUtf8.
void WalkSqliteUtf8(benchmark::State& state)
{
    WalkSqliteFile(state, Files::Get().walkUtf8);
}

// Each iteration times one transaction. It opens a dynaset on tblPilot and looks up its eleven
// fields by name once. Then, for each of the 10,000 pilots, it runs AddNew, eleven setValue calls
// and Update.
void AddDao(benchmark::State& state)
{
    Dao::Database db = Dao::OpenDatabase(Files::Get().add);
    for (auto _ : state) {
        db.BeginTrans();
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("tblPilot"), Dao::dbOpenDynaset);
        const Dao::Field firstName = rs.Fields(QStringLiteral("pilFirstName"));
        const Dao::Field lastName = rs.Fields(QStringLiteral("pilLastName"));
        const Dao::Field idGlobal = rs.Fields(QStringLiteral("pilIDGlobal"));
        const Dao::Field city = rs.Fields(QStringLiteral("pilAddressZIPCity"));
        const Dao::Field phone = rs.Fields(QStringLiteral("pilAddressPhone"));
        const Dao::Field number = rs.Fields(QStringLiteral("pilNumber"));
        const Dao::Field sex = rs.Fields(QStringLiteral("pilSex"));
        const Dao::Field glider = rs.Fields(QStringLiteral("gliPk"));
        const Dao::Field origin = rs.Fields(QStringLiteral("oriPk"));
        const Dao::Field birthday = rs.Fields(QStringLiteral("pilBirthday"));
        const Dao::Field score = rs.Fields(QStringLiteral("pilCompetitionScore"));
        for (const PilotValues& p : Pilots()) {
            rs.AddNew();
            firstName.setValue(p.firstName);
            lastName.setValue(p.lastName);
            idGlobal.setValue(p.idGlobal);
            city.setValue(p.city);
            phone.setValue(p.phone);
            number.setValue(p.number);
            sex.setValue(p.sex);
            glider.setValue(p.glider);
            origin.setValue(p.origin);
            birthday.setValue(p.birthday);
            score.setValue(p.score);
            rs.Update();
        }
        rs.Close();
        db.CommitTrans();
        // The delete is left out of the time; it empties tblPilot, so every iteration adds to the
        // same empty table.
        state.PauseTiming();
        db.Execute(QStringLiteral("DELETE FROM tblPilot"));
        state.ResumeTiming();
    }
}

// The bare add: one transaction around InsertBare, with the same statement and values as the
// fixture, then the same untimed delete.
void AddSqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(Files::Get().add.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Dao::RegisterTextCollation(db);
    for (auto _ : state) {
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        Files::InsertBare(db);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        state.PauseTiming();
        sqlite3_exec(db, "DELETE FROM tblPilot", nullptr, nullptr, nullptr);
        state.ResumeTiming();
    }
    sqlite3_close(db);
}

// Keys 1 to 1,000 must all be pilots of the walk file; a missing one stops the run with an error.
constexpr int kOpens = 1000;

// Each open reads three fields by name, as a form fills its controls.
void OpenByKeyDao(benchmark::State& state)
{
    // The walk file, as it holds the pilots the keys point to.
    Dao::Database db = Dao::OpenDatabase(Files::Get().walk);
    const QString sql = QStringLiteral("SELECT * FROM doPilot WHERE pilPk = ?1");
    for (auto _ : state) {
        for (int key = 1; key <= kOpens; ++key) {
            // A new recordset for every key, with the key bound as parameter ?1; three fields are
            // then read by name each time.
            Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenDynaset, {Variant(int32_t(key))});
            if (rs.EOF_()) {
                state.SkipWithError("missing pilot");
                // break leaves only the key loop; the library then ends the state's loop, as the
                // run is skipped.
                break;
            }
            benchmark::DoNotOptimize(rs.Fields(QStringLiteral("pilFirstName")).Value());
            benchmark::DoNotOptimize(rs.Fields(QStringLiteral("pilLastName")).Value());
            benchmark::DoNotOptimize(rs.Fields(QStringLiteral("gliName")).Value());
            rs.Close();
        }
    }
}

// The same with the bare API and one statement prepared once, its columns found by name once.
void OpenByKeySqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(Files::Get().walk.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Dao::RegisterTextCollation(db);
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, "SELECT * FROM doPilot WHERE pilPk = ?1", -1, &statement, nullptr);
    std::vector<int> columns;
    // Column positions are found once, by case-insensitive name. A name not among the columns adds
    // no position, so fewer than three columns would be read.
    for (const char* name : {"pilFirstName", "pilLastName", "gliName"})
        for (int i = 0; i < sqlite3_column_count(statement); ++i)
            if (sqlite3_stricmp(sqlite3_column_name(statement, i), name) == 0) {
                columns.push_back(i);
                break;
            }
    for (auto _ : state) {
        for (int key = 1; key <= kOpens; ++key) {
            // The new key replaces the last one; the reset at the end of each key is what lets the
            // statement run again.
            sqlite3_bind_int(statement, 1, key);
            if (sqlite3_step(statement) != SQLITE_ROW) {
                state.SkipWithError("missing pilot");
                break;
            }
            for (int column : columns) {
                benchmark::DoNotOptimize(sqlite3_column_text16(statement, column));
                benchmark::DoNotOptimize(sqlite3_column_bytes16(statement, column));
            }
            sqlite3_reset(statement);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// Each benchmark runs iterations for at least 2 s. The minimum time would be part of each run's
// name; the reporter clears it, so Compare finds the times under the bare function names.
BENCHMARK(WalkDao)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(WalkSqlite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(WalkDaoUtf8)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(WalkSqliteUtf8)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(AddDao)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(AddSqlite)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(OpenByKeyDao)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(OpenByKeySqlite)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Prints nothing when either time is missing, as for a skipped or filtered-out benchmark, or when
// the bare time is not positive, which rules out a division by zero. With times of 30 ms and 12 ms
// the ratio is 2.50, and a target of 2 is "missed". A target of 0 or less prints the ratio alone.
void Compare(const TimesReporter& reporter, const char* what, const char* dao, const char* bare, double target)
{
    const auto d = reporter.times.find(dao);
    const auto b = reporter.times.find(bare);
    if (d == reporter.times.end() || b == reporter.times.end() || b->second <= 0)
        return;
    const double ratio = d->second / b->second;
    if (target <= 0) {
        std::printf("%-34s Dao %8.2f ms  SQLite %8.2f ms  ratio %.2f\n", what, d->second, b->second, ratio);
        return;
    }
    std::printf("%-34s Dao %8.2f ms  SQLite %8.2f ms  ratio %.2f (target %.0fx: %s)\n", what, d->second, b->second,
                ratio, target, ratio <= target ? "met" : "missed");
}

} // namespace

// RunBenchmarks hands the reporter to the lambda, which prints the four pairs; the UTF-8 walk and
// the opens by key have no target.
int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, {}, [](const TimesReporter& reporter) {
        std::printf("\n");
        Compare(reporter, "walk 10,000 doPilot rows", "WalkDao", "WalkSqlite", 2);
        Compare(reporter, "walk them in a UTF-8 file", "WalkDaoUtf8", "WalkSqliteUtf8", 0);
        Compare(reporter, "add 10,000 pilots, one transaction", "AddDao", "AddSqlite", 3);
        Compare(reporter, "open 1,000 doPilot rows by key", "OpenByKeyDao", "OpenByKeySqlite", 0);
    });
}
