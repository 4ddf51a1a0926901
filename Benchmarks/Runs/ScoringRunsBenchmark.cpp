// The competition scoring run on a 10-task, 500-pilot competition with the GAP formula module of
// the application folder (every task marked for recomputation, so each run measures the distances,
// computes, scores, penalises and places every result and sums the totals), against the bare SQLite
// API reading the same result rows and writing the same fields of every row once, task by task,
// and the pilots' totals, in the same run. Every iteration is a first scoring after the results
// changed: what the run writes is cleared, outside the timing, before each iteration on both
// sides, so both write every row. Prints both timings and their ratio; the target is within 4x.
// Works on a file made from the build's template.
#include <CDatabase.h>
#include <FormulaPlugins.h>
#include <modResult.h>

#include <Dao/TextCollation.h>

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchmarkFiles.h"
#include "BenchmarkMain.h"
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

using Automation::Variant;

namespace {

constexpr int kTasks = 10;
constexpr int kPilots = 500;

// Converts a clock time to a fraction of a day, the form the time columns are filled with here.
// For example, Time(12, 0, 0) = 43200 / 86400 = 0.5 and Time(13, 30, 0) = 48600 / 86400 = 0.5625.
double Time(int hour, int minute, int second)
{
    return (hour * 3600 + minute * 60 + second) / 86400.0;
}

// What the run writes, cleared before every iteration, and every task marked for recomputation.
constexpr const char* kClearScores =
    "UPDATE tblResult SET resDistance = NULL, resDistanceReal = NULL, resTime = NULL, resSpeed = NULL, "
    "resReachedES = 0, resCommentCompute = NULL, resPlaceES = NULL, resDistanceScore = NULL, resSpeedScore = NULL, "
    "resDepartureScore = NULL, resArrivalScore = NULL, resScore = NULL, resPenaltyValueAbsolute = NULL, "
    "resPlace = NULL;"
    "UPDATE tblPilot SET pilCompetitionScore = NULL, pilTaskPlaceSum = NULL, pilCompetitionPlace = NULL;"
    "UPDATE tblTask SET tasNeedsComputing = -1, tasDistance = NULL, tasSSDistance = NULL, tasTopScore = NULL;";

// Ten races of 60 to 105 km in UTM zone 32 with four turnpoints each; in every task a fifth of
// the pilots in goal, a tenth at the end of the speed section short of it, most landed out with
// their landing position, a few absent or not flying, and a few with a penalty.
class CompetitionFile {
public:
    // The function-local static builds the file once, on the first call from either benchmark.
    // Both then score that same file, and its temporary folder lasts until the program exits.
    static CompetitionFile& Get()
    {
        static CompetitionFile file;
        return file;
    }
    QString path;

private:
    // Creates the file from the template, then fills it through a raw SQLite connection in a
    // single transaction.
    CompetitionFile()
    {
        path = m_dir.filePath(QStringLiteral("competition.mdb"));
        {
            VXDatabase::CDatabase db;
            db.Create(path, QStringLiteral(VX_APP_DIR "/Templates"), VXDatabase::enumFileCompetition);
        }
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        // The collation is registered before any statement runs; each benchmark does the same on
        // its own connection.
        Dao::RegisterTextCollation(db);
        Exec(db, "BEGIN");
        // Formula ID 1 is the one ScoreCompetitionGap requires formulas.Exists("1") to find before
        // it runs.
        Exec(db, "UPDATE tblCompetition SET comFormulaID = 1");
        Exec(db, "INSERT INTO tblNation (natPk, natCode3) VALUES (1, 'GER'), (2, 'FRA'), (3, 'ITA')");
        Exec(db, "INSERT INTO tblOrigin (oriPk, natPk, oriRegion) VALUES (11, 1, 'A'), (12, 2, 'B'), (13, 3, 'C')");
        sqlite3_stmt* pilot = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, oriPk) VALUES (?1, ?2, ?3, ?4)",
                           -1, &pilot, nullptr);
        for (int i = 1; i <= kPilots; ++i) {
            const std::string last = "Lastname-" + std::to_string(i);
            sqlite3_bind_int(pilot, 1, i);
            sqlite3_bind_text(pilot, 2, "First", -1, SQLITE_STATIC);
            // SQLITE_TRANSIENT makes SQLite copy the text, because `last` is destroyed at the end
            // of each pass. The literal "First" lives for the whole program, so SQLITE_STATIC is
            // enough for it.
            sqlite3_bind_text(pilot, 3, last.c_str(), -1, SQLITE_TRANSIENT);
            // Spreads the pilots over the three origins: i = 1 gets 12, i = 2 gets 13 and i = 3
            // gets 11.
            sqlite3_bind_int(pilot, 4, 11 + i % 3);
            sqlite3_step(pilot);
            sqlite3_reset(pilot);
        }
        sqlite3_finalize(pilot);

        sqlite3_stmt* task = nullptr;
        // tasNeedsComputing = -1 is the same value kClearScores sets, so every task starts marked
        // for recomputation.
        sqlite3_prepare_v2(db,
                           "INSERT INTO tblTask (tasPk, tasName, tasResultsType, tasTaskType, tasSSOpen, tasSSClose, "
                           "tasNeedsComputing) VALUES (?1, ?2, 'COMPUTE', 'RACE', ?3, ?4, -1)",
                           -1, &task, nullptr);
        sqlite3_stmt* turnpoint = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO tblTurnpoint (trnPk, trnName, trnPositionType, trnPositionEastings, "
                           "trnPositionNorthings, trnPositionMapZone) VALUES (?1, ?2, 'UTM', ?3, ?4, 32)",
                           -1, &turnpoint, nullptr);
        sqlite3_stmt* taskTurnpoint = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO tblTaskTurnpoint (tasPk, trnPk, ttpNr, ttpTimeGateType, ttpCircle) "
                           "VALUES (?1, ?2, ?3, ?4, ?5)",
                           -1, &taskTurnpoint, nullptr);
        sqlite3_stmt* result = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO tblResult (pilPk, tasPk, resStatus, resTurnpointsReached, resPositionType, "
                           "resPositionEastings, resPositionNorthings, resPositionMapZone, resSSTime, resESTime, "
                           "resPenaltyType, resPenaltyValue) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, 32, ?8, ?9, ?10, ?11)",
                           -1, &result, nullptr);
        for (int t = 1; t <= kTasks; ++t) {
            const std::string name = "Task " + std::to_string(t);
            sqlite3_bind_int(task, 1, t);
            sqlite3_bind_text(task, 2, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_double(task, 3, Time(12, 0, 0));
            sqlite3_bind_double(task, 4, Time(13, 30, 0));
            sqlite3_step(task);
            sqlite3_reset(task);
            // Start, two turnpoints, goal: a zigzag to the east, each leg 20 to 35 km.
            const double leg = 20 + t * 1.5;
            const double eastings[] = {400, 400 + leg, 400 + 2 * leg, 400 + 3 * leg};
            const double northings[] = {5200, 5210, 5195, 5205};
            for (int nr = 0; nr < 4; ++nr) {
                // The key t * 10 + nr stays unique because nr runs from 0 to 3: task 1 uses 10 to
                // 13 and task 10 uses 100 to 103.
                const int trnPk = t * 10 + nr;
                sqlite3_bind_int(turnpoint, 1, trnPk);
                sqlite3_bind_text(turnpoint, 2, "TP", -1, SQLITE_STATIC);
                sqlite3_bind_double(turnpoint, 3, eastings[nr]);
                sqlite3_bind_double(turnpoint, 4, northings[nr]);
                sqlite3_step(turnpoint);
                sqlite3_reset(turnpoint);
                sqlite3_bind_int(taskTurnpoint, 1, t);
                sqlite3_bind_int(taskTurnpoint, 2, trnPk);
                sqlite3_bind_int(taskTurnpoint, 3, nr);
                // Only the first point (SS, circle 0.4) and the last (ES, circle 0.2) get a gate
                // type and circle; the two middle turnpoints get NULL for both.
                if (nr == 0 || nr == 3) {
                    sqlite3_bind_text(taskTurnpoint, 4, nr == 0 ? "SS" : "ES", -1, SQLITE_STATIC);
                    sqlite3_bind_double(taskTurnpoint, 5, nr == 0 ? 0.4 : 0.2);
                } else {
                    sqlite3_bind_null(taskTurnpoint, 4);
                    sqlite3_bind_null(taskTurnpoint, 5);
                }
                sqlite3_step(taskTurnpoint);
                sqlite3_reset(taskTurnpoint);
            }
            for (int i = 1; i <= kPilots; ++i) {
                // Because 7 and 20 share no factor, each run of 20 consecutive pilots takes every
                // kind once, so 500 pilots give 25 of each kind. Kinds 0 to 3 make 100 GOAL, kinds
                // 4 to 17 make 350 LO, kind 18 makes 25 DNF and kind 19 makes 25 ABS. Adding t
                // changes which pilots fall into each kind from task to task.
                const int kind = (i * 7 + t) % 20;
                const char* status = kind < 4 ? "GOAL" : kind < 18 ? "LO" : kind == 18 ? "DNF" : "ABS";
                sqlite3_bind_int(result, 1, i);
                sqlite3_bind_int(result, 2, t);
                sqlite3_bind_text(result, 3, status, -1, SQLITE_STATIC);
                // sqlite3_reset keeps the previous bindings, so every optional column is nulled
                // first. Otherwise one pilot's position, times or penalty would carry over to the
                // next row.
                for (int column = 4; column <= 11; ++column)
                    sqlite3_bind_null(result, column);
                if (kind < 18) {
                    // Goal pilots and kinds 4 and 5 have all three turnpoints after the start; the
                    // other landed-out pilots get (i + t) % 3, which is 0 to 2.
                    const int reached = kind < 4 ? 3 : kind < 6 ? 3 : (i + t) % 3;
                    sqlite3_bind_int(result, 4, reached);
                    if (kind >= 4) {
                        // Somewhere on the leg after the last turnpoint reached.
                        const int next = std::min(reached + 1, 3);
                        const double f = ((i * 37 + t * 11) % 100) / 100.0;
                        sqlite3_bind_text(result, 5, "UTM", -1, SQLITE_STATIC);
                        sqlite3_bind_double(result, 6, eastings[next - 1] + f * (eastings[next] - eastings[next - 1]));
                        sqlite3_bind_double(result, 7,
                                            northings[next - 1] + f * (northings[next] - northings[next - 1]) + 1);
                    }
                    // Start minutes (i * 7) % 45 fall between 12:00 and 12:44.
                    const double start = Time(12, (i * 7) % 45, 0);
                    sqlite3_bind_double(result, 8, start);
                    // Only kinds 0 to 5 get an end-of-speed-section time. Minutes above 59 are
                    // fine because Time just adds up seconds: i = 1 gives 1 h, 33 min, 1 s after
                    // the start.
                    if (kind < 6)
                        sqlite3_bind_double(result, 9, start + Time(1, 20 + (i * 13) % 90, i % 60));
                }
                // Every 50th pilot gets a penalty whatever their status: type 0 with value 10 at
                // multiples of 100, and type 1 with value 25 otherwise. That makes 10 penalties
                // per task.
                if (i % 50 == 0) {
                    sqlite3_bind_int(result, 10, i % 100 == 0 ? 0 : 1);
                    sqlite3_bind_double(result, 11, i % 100 == 0 ? 10.0 : 25.0);
                }
                sqlite3_step(result);
                sqlite3_reset(result);
            }
        }
        sqlite3_finalize(task);
        sqlite3_finalize(turnpoint);
        sqlite3_finalize(taskTurnpoint);
        sqlite3_finalize(result);
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }

    QTemporaryDir m_dir;
};

void ScoreCompetitionGap(benchmark::State& state)
{
    CompetitionFile& file = CompetitionFile::Get();
    // Formula modules are loaded from the application folder. The benchmark stops with an error if
    // ID 1 is missing, because the competition file names that ID.
    FormulaCollection formulas = LoadFormulaPlugins(QStringLiteral(VX_APP_DIR));
    if (!formulas.Exists(QStringLiteral("1"))) {
        state.SkipWithError("VXFormulaGAP.so is not in the application folder");
        return;
    }
    CLanguage language;
    QString languagePath = QStringLiteral(VX_APP_DIR "/VXLang");
    language.Init(QStringLiteral("Vexal"), QStringLiteral("eng"), languagePath);
    const modResult::ScoringServices services{formulas, language};
    NoProgress progress;
    VXDatabase::CDatabase db;
    db.setPath(file.path);
    db.OpenDB();
    for (auto _ : state) {
        state.PauseTiming();
        // The three UPDATEs in kClearScores are run one by one. SkipEmptyParts drops the empty
        // text after the final ';'.
        for (const QString& statement : QString::fromLatin1(kClearScores).split(QLatin1Char(';'), Qt::SkipEmptyParts))
            db.DatabaseObject().Execute(statement);
        state.ResumeTiming();
        QString taskFilter;
        modResult::ScoreCompetition(services, db, taskFilter, QString(), true, progress);
    }
    // Checked once after timing: if no pilot ended with competition place 1, the run is reported
    // as an error rather than as a timing.
    if (db.DatabaseObject()
            .OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM tblPilot WHERE pilCompetitionPlace = 1"),
                           Dao::dbOpenSnapshot)
            .Fields(0)
            .Value()
        == Variant(int32_t(0)))
        state.SkipWithError("no pilot placed");
    db.CloseDB();
}

// The least the same work needs of the database: per task, every result row read once with the
// fields the run and the formula read, and every field they write written once per row, in one
// transaction; then every result read for the totals and every pilot's totals and place written.
void ScoreCompetitionSqlite(benchmark::State& state)
{
    CompetitionFile& file = CompetitionFile::Get();
    sqlite3* db = nullptr;
    // Without SQLITE_OPEN_CREATE the open fails instead of creating an empty file, so this side
    // can only work on the generated competition file.
    sqlite3_open_v2(file.path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Dao::RegisterTextCollation(db);
    // Keeps just the key and resPositionEastings (column 4); the fields written back are filled
    // from that value. A NULL column reads back as 0.0.
    struct Row {
        int64_t key;
        double distance;
    };
    std::vector<Row> rows;
    // Each task has exactly kPilots result rows, so the vector never grows past this reservation.
    rows.reserve(kPilots);
    for (auto _ : state) {
        state.PauseTiming();
        Exec(db, kClearScores);
        state.ResumeTiming();
        for (int t = 1; t <= kTasks; ++t) {
            rows.clear();
            // One transaction per task, unlike the file setup, which used a single transaction for
            // everything.
            Exec(db, "BEGIN");
            sqlite3_stmt* select = nullptr;
            sqlite3_prepare_v2(db,
                               "SELECT resPk, resStatus, resTurnpointsReached, resPositionType, resPositionEastings, "
                               "resPositionNorthings, resPositionMapZone, resPositionAbsolute, resSSTime, resESTime, "
                               "resPenaltyType, resPenaltyValue, resReachedES, resCommentCompute, pilFirstName, "
                               "pilLastName FROM doResult WHERE tasPk = ?1",
                               -1, &select, nullptr);
            sqlite3_bind_int(select, 1, t);
            while (sqlite3_step(select) == SQLITE_ROW) {
                // Columns 1 to 15 are fetched with the accessor matching their stored type, and
                // DoNotOptimize keeps each read from being dropped. Column 0 is read separately as
                // the key.
                for (int column = 1; column < 16; ++column) {
                    switch (sqlite3_column_type(select, column)) {
                    case SQLITE_INTEGER:
                        benchmark::DoNotOptimize(sqlite3_column_int64(select, column));
                        break;
                    case SQLITE_FLOAT:
                        benchmark::DoNotOptimize(sqlite3_column_double(select, column));
                        break;
                    case SQLITE_TEXT:
                        benchmark::DoNotOptimize(sqlite3_column_text16(select, column));
                        break;
                    default:
                        break;
                    }
                }
                rows.push_back({sqlite3_column_int64(select, 0), sqlite3_column_double(select, 4)});
            }
            sqlite3_finalize(select);
            sqlite3_stmt* update = nullptr;
            sqlite3_prepare_v2(db,
                               "UPDATE tblResult SET resDistance = ?1, resDistanceReal = ?1, resTime = ?2, "
                               "resSpeed = ?3, resReachedES = ?4, resCommentCompute = ?5, resPlaceES = ?6, "
                               "resDistanceScore = ?7, resSpeedScore = ?8, resDepartureScore = ?9, "
                               "resArrivalScore = ?10, resScore = ?11, resPenaltyValueAbsolute = ?12, "
                               "resPlace = ?13 WHERE resPk = ?14",
                               -1, &update, nullptr);
            // Places are simply 1 to 500 in the order the rows were read.
            int place = 0;
            for (const Row& row : rows) {
                // ?1 appears twice in the statement, so resDistance and resDistanceReal get the
                // same value.
                sqlite3_bind_double(update, 1, row.distance - 400);
                sqlite3_bind_double(update, 2, 0.05);
                sqlite3_bind_double(update, 3, 30);
                sqlite3_bind_int(update, 4, 0);
                sqlite3_bind_int(update, 5, 0);
                sqlite3_bind_int(update, 6, 0);
                for (int column = 7; column <= 12; ++column)
                    sqlite3_bind_double(update, column, row.distance);
                sqlite3_bind_int(update, 13, ++place);
                sqlite3_bind_int64(update, 14, row.key);
                sqlite3_step(update);
                sqlite3_reset(update);
            }
            sqlite3_finalize(update);
            sqlite3_stmt* taskRow = nullptr;
            // Also sets tasNeedsComputing back to 0, the opposite of the -1 that kClearScores
            // writes.
            sqlite3_prepare_v2(db,
                               "UPDATE tblTask SET tasDistance = 90, tasSSDistance = 89, tasTopScore = 1000, "
                               "tasNeedsComputing = 0, tasLastPilotFilter = '' WHERE tasPk = ?1",
                               -1, &taskRow, nullptr);
            sqlite3_bind_int(taskRow, 1, t);
            sqlite3_step(taskRow);
            sqlite3_finalize(taskRow);
            Exec(db, "COMMIT");
        }

        Exec(db, "BEGIN");
        // Per pilot, sums resScore and resPlace over all ten tasks. A NULL score counts as 0.0 and
        // a NULL place as 0. The std::map keeps the pilots ordered by key.
        std::map<int64_t, std::pair<double, int64_t>> totals;
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT pilPk, resScore, resPlace FROM doResult", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            auto& total = totals[sqlite3_column_int64(select, 0)];
            total.first += sqlite3_column_double(select, 1);
            total.second += sqlite3_column_int64(select, 2);
        }
        sqlite3_finalize(select);
        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(db,
                           "UPDATE tblPilot SET pilCompetitionScore = ?1, pilTaskPlaceSum = ?2, "
                           "pilCompetitionPlace = ?3 WHERE pilPk = ?4",
                           -1, &update, nullptr);
        int place = 0;
        // Competition places follow the map's key order, so pilot 1 gets place 1 and pilot 500
        // gets place 500.
        for (const auto& [pilPk, total] : totals) {
            sqlite3_bind_double(update, 1, total.first);
            sqlite3_bind_int64(update, 2, total.second);
            sqlite3_bind_int(update, 3, ++place);
            sqlite3_bind_int64(update, 4, pilPk);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        Exec(db, "COMMIT");
        // Every pilot has a result row in every task, so exactly kPilots distinct keys are
        // expected.
        if (totals.size() != kPilots)
            state.SkipWithError("wrong pilot count");
    }
    sqlite3_close(db);
}

// MinTime(3.0) keeps each benchmark repeating for at least three seconds, which smooths out
// per-iteration noise.
BENCHMARK(ScoreCompetitionGap)->Unit(benchmark::kMillisecond)->MinTime(3.0);
BENCHMARK(ScoreCompetitionSqlite)->Unit(benchmark::kMillisecond)->MinTime(3.0);

} // namespace

int main(int argc, char** argv)
{
    // The callback runs after both benchmarks finish.
    return RunBenchmarks(argc, argv, {}, [](const TimesReporter& reporter) {
        const auto run = reporter.times.find("ScoreCompetitionGap");
        const auto bare = reporter.times.find("ScoreCompetitionSqlite");
        // The ratio is printed only when both timings exist and the SQLite time is positive, which
        // avoids dividing by zero. For example, 200 ms against 60 ms gives 3.33, so the 4x target
        // is met.
        if (run != reporter.times.end() && bare != reporter.times.end() && bare->second > 0) {
            const double ratio = run->second / bare->second;
            std::printf("\nscore a competition of 10 tasks and 500 pilots   run %8.2f ms  SQLite %8.2f ms  ratio %.2f "
                        "(target 4x: %s)\n",
                        run->second, bare->second, ratio, ratio <= 4 ? "met" : "missed");
        }
    });
}
