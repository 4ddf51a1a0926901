// The GAP formula scoring a task in a database file (ComputeTask, then DoPlacing), against the
// bare SQLite API reading the same result rows and writing the same fields of every row, in the
// same run, for tasks of 250, 1,000 and 4,000 pilots. Prints both timings and their ratio for
// 1,000 pilots (the target is within 3x) and the cost per pilot at each size, which must stay
// flat. Each side runs in one transaction per iteration, as the scoring run groups its writes.
// Every iteration is a first scoring after the results changed: the fields the scoring writes
// are cleared, outside the timing, before each iteration on both sides, so both write every row.
// Works on a copy of the build's template database.
#include <CTaskResult.h>
#include <Dao/Database.h>
#include <Dao/TextCollation.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchmarkMain.h"
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

using Automation::Variant;

namespace {

// The task of each size; the pilots are shared, each task has the first n of them.
struct TaskSize {
    int tasPk;
    int pilots;
};
constexpr TaskSize kTasks[] = {{1, 1000}, {2, 250}, {3, 4000}};
constexpr int kPilots = 4000;

int TaskOf(int pilots)
{
    for (const TaskSize& task : kTasks)
        if (task.pilots == pilots)
            return task.tasPk;
    std::fprintf(stderr, "no task of %d pilots\n", pilots);
    std::exit(1);
}

// What the scoring writes, cleared before every iteration.
constexpr const char* kClearScores =
    "UPDATE tblResult SET resPlaceES = NULL, resDistanceScore = NULL, resSpeedScore = NULL, "
    "resDepartureScore = NULL, resArrivalScore = NULL, resScore = NULL, resPlace = NULL "
    "WHERE tasPk = ?1";

double Time(int hour, int minute, int second)
{
    return (hour * 3600 + minute * 60 + second) / 86400.0;
}

// Races as they come out of the flight data: a fifth in goal, a tenth at the end of the speed
// section short of it, most landed out, a few absent or not flying.
class TaskFile {
public:
    static TaskFile& Get()
    {
        static TaskFile file;
        return file;
    }
    QString path;

private:
    TaskFile()
    {
        const QString templateFile = QStringLiteral(VX_APP_DIR "/Templates/Template.mdb");
        path = m_dir.filePath(QStringLiteral("task.mdb"));
        if (!QFile::copy(templateFile, path)) {
            std::fprintf(stderr, "cannot copy %s\n", qPrintable(templateFile));
            std::exit(1);
        }
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        sqlite3* db = nullptr;
        sqlite3_open(path.toUtf8().constData(), &db);
        Dao::RegisterTextCollation(db);
        sqlite3_exec(db,
                     "BEGIN;"
                     "INSERT INTO tblTask (tasPk, tasName, tasResultsType, tasTaskType) "
                     "VALUES (1, 'Race', 'COMPUTE', 'RACE'), (2, 'Short race', 'COMPUTE', 'RACE'), "
                     "(3, 'Long race', 'COMPUTE', 'RACE');",
                     nullptr, nullptr, nullptr);
        sqlite3_stmt* pilot = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (?1, ?2, ?3)", -1,
                           &pilot, nullptr);
        sqlite3_stmt* result = nullptr;
        sqlite3_prepare_v2(db,
                           "INSERT INTO tblResult (pilPk, tasPk, resStatus, resDistance, resReachedES, resSSTime, "
                           "resESTime, resTime, resSpeed, resCommentCompute) VALUES (?1, ?10, ?2, ?3, ?4, ?5, ?6, ?7, "
                           "?8, ?9)",
                           -1, &result, nullptr);
        for (int i = 0; i < kPilots; ++i) {
            const std::string first = "First" + std::to_string(i % 300);
            const std::string last = "Lastname-" + std::to_string(i);
            sqlite3_bind_int(pilot, 1, i + 1);
            sqlite3_bind_text(pilot, 2, first.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(pilot, 3, last.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_step(pilot);
            sqlite3_reset(pilot);
        }
        for (const TaskSize& task : kTasks)
            for (int i = 0; i < task.pilots; ++i)
                InsertResult(result, task.tasPk, i);
        sqlite3_finalize(pilot);
        sqlite3_finalize(result);
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }

    static void InsertResult(sqlite3_stmt* result, int tasPk, int i)
    {
        const int kind = i % 20;
        const char* status = kind < 4 ? "GOAL" : kind < 18 ? "LO" : kind == 18 ? "DNF" : "ABS";
        const bool reachedES = kind < 6;
        const double distance = kind < 4 ? 92.4 : kind < 6 ? 90.1 : 8.0 + (i * 37 % 800) / 10.0;
        sqlite3_bind_int(result, 1, i + 1);
        sqlite3_bind_text(result, 2, status, -1, SQLITE_STATIC);
        if (kind < 18)
            sqlite3_bind_double(result, 3, distance);
        else
            sqlite3_bind_null(result, 3);
        sqlite3_bind_int(result, 4, reachedES ? -1 : 0);
        if (reachedES) {
            const double start = Time(12, (i * 7) % 45, 0);
            const double flight = Time(1, 20 + (i * 13) % 90, i % 60);
            sqlite3_bind_double(result, 5, start);
            sqlite3_bind_double(result, 6, start + flight);
            sqlite3_bind_double(result, 7, flight);
            sqlite3_bind_double(result, 8, 92.4 / (flight * 24));
        } else {
            for (int column = 5; column <= 8; ++column)
                sqlite3_bind_null(result, column);
        }
        sqlite3_bind_int(result, 9, distance <= 10.0 ? 1 : 0);
        sqlite3_bind_int(result, 10, tasPk);
        sqlite3_step(result);
        sqlite3_reset(result);
    }

    QTemporaryDir m_dir;
};

void ScoreTaskGap(benchmark::State& state)
{
    TaskFile& file = TaskFile::Get();
    const int pilots = int(state.range(0));
    Dao::Database db = Dao::OpenDatabase(file.path);
    CTaskResult calculator(FormulaIdentities::GAP);
    const QList<Variant> task{Variant(int32_t(TaskOf(pilots)))};
    for (auto _ : state) {
        state.PauseTiming();
        db.Execute(QString::fromLatin1(kClearScores), task);
        state.ResumeTiming();
        db.BeginTrans();
        const auto rsTask = std::make_shared<Dao::Recordset>(
            db.OpenRecordset(QStringLiteral("SELECT * FROM tblTask WHERE tasPk = ?1"), Dao::dbOpenDynaset, task));
        const auto rsResults = std::make_shared<Dao::Recordset>(
            db.OpenRecordset(QStringLiteral("SELECT * FROM doResult WHERE tasPk = ?1"), Dao::dbOpenDynaset, task));
        calculator.Init(rsTask, QStringLiteral("10;70;30;2.5;1;2002;1"), QStringLiteral("1;1;1;1;"));
        calculator.ComputeTask(rsTask, rsResults);
        calculator.DoPlacing(rsTask, rsResults);
        if (rsResults->RecordCount() != pilots)
            state.SkipWithError("wrong row count");
        rsResults->Close();
        rsTask->Close();
        db.CommitTrans();
    }
}

// The least the same work needs of the database: every result row of the task read once with
// the fields the formula reads, and every field the formula writes written once per row.
void ScoreTaskSqlite(benchmark::State& state)
{
    TaskFile& file = TaskFile::Get();
    const int pilots = int(state.range(0));
    const int tasPk = TaskOf(pilots);
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.path.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
    Dao::RegisterTextCollation(db);
    sqlite3_stmt* clear = nullptr;
    sqlite3_prepare_v2(db, kClearScores, -1, &clear, nullptr);
    sqlite3_bind_int(clear, 1, tasPk);
    struct Row {
        int64_t key;
        double distance;
    };
    std::vector<Row> rows;
    rows.reserve(pilots);
    for (auto _ : state) {
        state.PauseTiming();
        sqlite3_step(clear);
        sqlite3_reset(clear);
        state.ResumeTiming();
        rows.clear();
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db,
                           "SELECT resPk, resStatus, resReachedES, resSSTime, resESTime, resTime, resDistance, "
                           "resSpeed, resCommentCompute, pilFirstName, pilLastName FROM doResult WHERE tasPk = ?1",
                           -1, &select, nullptr);
        sqlite3_bind_int(select, 1, tasPk);
        while (sqlite3_step(select) == SQLITE_ROW) {
            for (int column = 1; column < 11; ++column) {
                switch (sqlite3_column_type(select, column)) {
                case SQLITE_INTEGER: benchmark::DoNotOptimize(sqlite3_column_int64(select, column)); break;
                case SQLITE_FLOAT: benchmark::DoNotOptimize(sqlite3_column_double(select, column)); break;
                case SQLITE_TEXT: benchmark::DoNotOptimize(sqlite3_column_text16(select, column)); break;
                default: break;
                }
            }
            rows.push_back({sqlite3_column_int64(select, 0), sqlite3_column_double(select, 6)});
        }
        sqlite3_finalize(select);

        sqlite3_stmt* update = nullptr;
        sqlite3_prepare_v2(db,
                           "UPDATE tblResult SET resPlaceES = ?1, resDistanceScore = ?2, resSpeedScore = ?3, "
                           "resDepartureScore = ?4, resArrivalScore = ?5, resScore = ?6, resPlace = ?7 "
                           "WHERE resPk = ?8",
                           -1, &update, nullptr);
        int place = 0;
        for (const Row& row : rows) {
            sqlite3_bind_int(update, 1, 0);
            sqlite3_bind_double(update, 2, row.distance * 3);
            sqlite3_bind_double(update, 3, 0);
            sqlite3_bind_double(update, 4, 0);
            sqlite3_bind_double(update, 5, 0);
            sqlite3_bind_double(update, 6, row.distance * 3);
            sqlite3_bind_int(update, 7, ++place);
            sqlite3_bind_int64(update, 8, row.key);
            sqlite3_step(update);
            sqlite3_reset(update);
        }
        sqlite3_finalize(update);
        sqlite3_stmt* taskRow = nullptr;
        sqlite3_prepare_v2(db, "UPDATE tblTask SET tasTopScore = 1000 WHERE tasPk = ?1", -1, &taskRow, nullptr);
        sqlite3_bind_int(taskRow, 1, tasPk);
        sqlite3_step(taskRow);
        sqlite3_finalize(taskRow);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
        if (int(rows.size()) != pilots)
            state.SkipWithError("wrong row count");
    }
    sqlite3_finalize(clear);
    sqlite3_close(db);
}

BENCHMARK(ScoreTaskGap)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(ScoreTaskSqlite)->Arg(250)->Arg(1000)->Arg(4000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char** argv)
{
    return RunBenchmarks(argc, argv, {}, [](const TimesReporter& reporter) {
        std::printf("\n");
        for (const int pilots : {250, 1000, 4000}) {
            const std::string size = "/" + std::to_string(pilots);
            const auto gap = reporter.times.find("ScoreTaskGap" + size);
            const auto bare = reporter.times.find("ScoreTaskSqlite" + size);
            if (gap == reporter.times.end() || bare == reporter.times.end() || bare->second <= 0)
                continue;
            const double ratio = gap->second / bare->second;
            std::printf("score and place %4d pilots   GAP %8.2f ms (%5.2f us a pilot)  SQLite %8.2f ms (%5.2f us a "
                        "pilot)  ratio %.2f",
                        pilots, gap->second, gap->second * 1000 / pilots, bare->second, bare->second * 1000 / pilots,
                        ratio);
            if (pilots == 1000)
                std::printf(" (target 3x: %s)", ratio <= 3 ? "met" : "missed");
            std::printf("\n");
        }
    });
}
