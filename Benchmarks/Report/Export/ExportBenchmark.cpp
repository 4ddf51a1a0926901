// The HTML export of one task with 1,000 pilots through the shipped task result template, with the
// GAP module of the application folder as the competition's formula, against the bare SQLite API
// reading the same result rows and writing the same values as table rows into a file, in the same
// run. Prints both timings and their ratio; the target is within 4x. Works on a file made from
// the build's template.
#include <CDatabase.h>
#include <CMain.h>
#include <FormulaPlugins.h>
#include <modExportMain.h>

#include <Dao/TextCollation.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchmarkFiles.h"
#include "BenchmarkMain.h"
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kPilots = 1000;

// One scored race of 80 km with four turnpoints; a fifth of the pilots in goal, most landed out,
// a few absent, a few with a penalty and a comment.
class CompetitionFile {
public:
    static CompetitionFile& Get()
    {
        static CompetitionFile file;
        return file;
    }
    QString path;
    QString folder() const { return m_dir.path(); }

private:
    CompetitionFile()
    {
        // The file name is joined onto the temporary folder; both the export target and the bare
        // target are later written beside it in the same folder.
        path = m_dir.filePath(QStringLiteral("competition.mdb"));
        {
            // The braces end the CDatabase object's lifetime before the same file is opened again
            // through the raw SQLite handle below.
            VXDatabase::CDatabase db;
            db.Create(path, QStringLiteral(VX_APP_DIR "/Templates"), VXDatabase::enumFileCompetition);
        }
        sqlite3* db = OpenRaw(path);
        // One transaction around the roughly 2,000 inserts keeps SQLite from committing each row
        // separately; the COMMIT comes only after both statements are finalized.
        Exec(db, "BEGIN");
        // Formula ID 1 is the key the export benchmark later asks of the formula collection with
        // Item("1").
        Exec(db, "UPDATE tblCompetition SET comFormulaID = 1, comName = 'Bench Open', comLocation = 'Gr\xc3\xbcnten'");
        Exec(db, "INSERT INTO tblNation (natPk, natCode3) VALUES (1, 'GER'), (2, 'FRA'), (3, 'ITA')");
        // Pilot i gets origin 11 + i % 3, so pilot 1 gets 12, pilot 2 gets 13 and pilot 3 gets 11,
        // spreading the pilots over the three nations.
        Exec(db, "INSERT INTO tblOrigin (oriPk, natPk) VALUES (11, 1), (12, 2), (13, 3)");
        Exec(db, "INSERT INTO tblTask (tasPk, tasName, tasResultsType, tasTaskType, tasDistance, tasDate) "
                 "VALUES (1, 'Task 1', 'COMPUTE', 'RACE', 80, 45000)");
        for (int nr = 0; nr < 4; ++nr)
            Exec(db, "INSERT INTO tblTurnpoint (trnPk, trnName, trnID) VALUES (" + std::to_string(nr + 1) + ", 'TP', 'T"
                         + std::to_string(nr) + "')");
        // Each leg is 20 km, so ttpDistanceTotal runs 20, 40, 60, 80 and the last turnpoint's
        // total equals the task distance of 80.
        for (int nr = 0; nr < 4; ++nr)
            Exec(db, "INSERT INTO tblTaskTurnpoint (tasPk, trnPk, ttpNr, ttpNrText, ttpDistanceDiff, ttpDistanceTotal) "
                     "VALUES (1, " + std::to_string(nr + 1) + ", " + std::to_string(nr) + ", '" + std::to_string(nr)
                         + "', 20, " + std::to_string(nr * 20 + 20) + ")");
        sqlite3_stmt* pilot = nullptr;
        // ?1 fills both pilPk and pilNumber, so each pilot's number equals its key.
        sqlite3_prepare_v2(db, "INSERT INTO tblPilot (pilPk, pilNumber, pilFirstName, pilLastName, oriPk) "
                               "VALUES (?1, ?1, ?2, ?3, ?4)", -1, &pilot, nullptr);
        sqlite3_stmt* result = nullptr;
        // ?1 also fills resPlace, so place equals pilot number, and ?4 puts the same value in
        // resDistance and resDistanceReal.
        sqlite3_prepare_v2(db,
                           "INSERT INTO tblResult (pilPk, tasPk, resStatus, resPlace, resScore, resDistance, "
                           "resDistanceReal, resTime, resSpeed, resReachedES, resCommentCompute, resPenaltyValue, "
                           "resComment) VALUES (?1, 1, ?2, ?1, ?3, ?4, ?4, ?5, ?6, ?7, ?8, ?9, ?10)",
                           -1, &result, nullptr);
        for (int i = 1; i <= kPilots; ++i) {
            const std::string last = "M\xc3\xbcller-" + std::to_string(i);
            sqlite3_bind_int(pilot, 1, i);
            sqlite3_bind_text(pilot, 2, "Pat & Co", -1, SQLITE_STATIC);
            // SQLITE_TRANSIENT makes SQLite copy the text, because last is destroyed at the end of
            // each iteration before the next step.
            sqlite3_bind_text(pilot, 3, last.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(pilot, 4, 11 + i % 3);
            sqlite3_step(pilot);
            sqlite3_reset(pilot);
            // Pilots 1 to 200 are in goal and pilots 981 to 1000 are absent; the ranges do not
            // overlap, so the ABS test first in the status ternary never hides a goal.
            const bool goal = i <= kPilots / 5;
            const bool absent = i > kPilots - 20;
            sqlite3_bind_int(result, 1, i);
            sqlite3_bind_text(result, 2, absent ? "ABS" : goal ? "GOAL" : "LO", -1, SQLITE_STATIC);
            // Score falls by 0.9 a place: pilot 1 gets 999.1, pilot 1000 gets 100.
            sqlite3_bind_double(result, 3, 1000.0 - i * 0.9);
            // Landed-out distance is 80 - 0.07 i, e.g. 65.93 km for pilot 201 and 10 km for pilot
            // 1000.
            sqlite3_bind_double(result, 4, goal ? 80.0 : 80.0 - i * 0.07);
            if (goal) {
                // Time is a fraction of a day: pilot 1 takes 3,610 s, so 3610/86400 ≈ 0.0418, and
                // speed is 80 / (3610/3600) ≈ 79.78 km/h.
                sqlite3_bind_double(result, 5, (3600 + i * 10) / 86400.0);
                sqlite3_bind_double(result, 6, 80.0 / ((3600 + i * 10) / 3600.0));
            } else {
                // sqlite3_reset keeps earlier bindings, so NULL must be bound explicitly or a
                // landed-out pilot would inherit the previous goal pilot's time and speed.
                sqlite3_bind_null(result, 5);
                sqlite3_bind_null(result, 6);
            }
            sqlite3_bind_int(result, 7, goal ? -1 : 0);
            // Every 50th pilot, 20 in all, gets the compute comment flag, and every 100th, 10 in
            // all, a penalty of 10.
            sqlite3_bind_int(result, 8, i % 50 == 0 ? 1 : 0);
            sqlite3_bind_double(result, 9, i % 100 == 0 ? 10.0 : 0.0);
            // Every 40th pilot, 25 in all, gets a comment; the others bind NULL so the previous
            // pilot's comment is not kept.
            if (i % 40 == 0)
                sqlite3_bind_text(result, 10, "Tree landing <photo>", -1, SQLITE_STATIC);
            else
                sqlite3_bind_null(result, 10);
            sqlite3_step(result);
            sqlite3_reset(result);
        }
        sqlite3_finalize(pilot);
        sqlite3_finalize(result);
        Exec(db, "COMMIT");
        sqlite3_close(db);
    }
    QTemporaryDir m_dir;
};

void BM_ExportTaskResultHtml(benchmark::State& state)
{
    CompetitionFile& file = CompetitionFile::Get();
    // Static, so the formula plugins are loaded once even when the benchmark library calls this
    // function several times.
    static FormulaCollection formulas = LoadFormulaPlugins(QStringLiteral(VX_APP_DIR));
    VXExport::modExportMain::Main(QStringLiteral(VX_APP_DIR));
    VXDatabase::CDatabase db;
    db.setPath(file.path);
    db.OpenDB();
    auto entry = std::make_shared<CReport>();
    entry->setContent(QStringLiteral("TaskResult"));
    entry->setParameter(QStringLiteral("TaskList=1;PilotFilter=;"));
    entry->setTitle(QStringLiteral("Results"));
    NoProgress progress;
    const QString target = file.folder() + QStringLiteral("/export.htm");
    for (auto _ : state) {
        // The exporter is built inside the loop, so its construction is counted in each timing.
        VXExport::CMain exporter(QStringLiteral(VX_APP_DIR));
        // Formula "1" matches the comFormulaID set on the competition; TaskList=1 in the entry
        // selects the task inserted with tasPk 1.
        exporter.ExportReport(db.DatabaseObject(), formulas.Item(QStringLiteral("1")), entry, 2,
                              QStringLiteral(VX_EXPORT_TEMPLATES_DIR "/TaskResult.htm"), target, &progress);
    }
    db.CloseDB();
}
BENCHMARK(BM_ExportTaskResultHtml)->Unit(benchmark::kMillisecond);

// The same rows read with the bare API and their values written as table rows.
void BM_BareSqliteTaskResultHtml(benchmark::State& state)
{
    CompetitionFile& file = CompetitionFile::Get();
    sqlite3* db = OpenRaw(file.path);
    const std::string target = (file.folder() + QStringLiteral("/bare.htm")).toStdString();
    for (auto _ : state) {
        // Mode "w" truncates bare.htm on each iteration, so every pass writes the whole file anew.
        FILE* out = std::fopen(target.c_str(), "w");
        sqlite3_stmt* rows = nullptr;
        // The statement is prepared and finalized within each iteration, so query preparation is
        // timed on this side too.
        sqlite3_prepare_v2(db, "SELECT * FROM rptResult WHERE tasPk = 1", -1, &rows, nullptr);
        const int columns = sqlite3_column_count(rows);
        while (sqlite3_step(rows) == SQLITE_ROW) {
            std::fputs("<tr>", out);
            for (int c = 0; c < columns; ++c) {
                const unsigned char* text = sqlite3_column_text(rows, c);
                // sqlite3_column_text returns null for a NULL value; such cells are written as the
                // entity &#160; instead of an empty cell.
                std::fprintf(out, "<td>%s</td>", text ? reinterpret_cast<const char*>(text) : "&#160;");
            }
            std::fputs("</tr>\n", out);
        }
        sqlite3_finalize(rows);
        std::fclose(out);
    }
    sqlite3_close(db);
}
BENCHMARK(BM_BareSqliteTaskResultHtml)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The empty braces pass no setup step; the lambda runs after all benchmarks with their
    // collected times.
    return RunBenchmarks(argc, argv, {}, [](const TimesReporter& reporter) {
        const double exportTime = reporter.Time("BM_ExportTaskResultHtml");
        const double bareTime = reporter.Time("BM_BareSqliteTaskResultHtml");
        // The ratio is printed only when both times are above zero, so it never divides by zero;
        // e.g. 120 ms against 40 ms prints 3.00x.
        if (exportTime > 0 && bareTime > 0)
            std::printf("HTML export of %d pilots: %.2f ms, bare SQLite: %.2f ms, ratio %.2fx (target within 4x)\n",
                        kPilots, exportTime, bareTime, exportTime / bareTime);
    });
}
