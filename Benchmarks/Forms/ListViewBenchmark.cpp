// The competition window's pilot list of 10,000 pilots filled by its controller (FillListView:
// the list's query through the database layer, every value formatted, one item a row) against
// the bare SQLite API reading the same query and putting the same texts into the same widget by a
// plain loop, in the same run. Prints both timings and their ratio; the target is within 2x.
// Works on a file made from the build's template, offscreen.
#include "BenchmarkMain.h"
#include <CDatabase.h>
#include <CIntelliListView.h>
#include <CSettings.h>
#include <modMain.h>

#include <Dao/TextCollation.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <BenchmarkFiles.h>
#include <TimesReporter.h>

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kPilots = 10000;
// Seven headings, the first one empty; FillBareSqlite takes their count as the number of texts per
// item.
const QStringList kHeadings = {"", "Last Name", "First Name", "Number", "Nation", "Manufacturer", "Glider"};

// One competition file of 10,000 pilots with nations and gliders, made once for both benchmarks.
struct Sample {
    QTemporaryDir dir;
    QString path;
    // Creates the competition file from the templates through the database layer, then writes the
    // sample rows with the bare API in one transaction, registering the text collation on the raw
    // connection first.
    Sample()
    {
        path = dir.filePath(QStringLiteral("pilots.mdb"));
        VXDatabase::CDatabase db;
        db.Create(path, QStringLiteral(VX_APP_DIR "/Templates"), VXDatabase::enumFileCompetition);
        sqlite3* raw = nullptr;
        sqlite3_open(path.toUtf8().constData(), &raw);
        Dao::RegisterTextCollation(raw);
        Exec(raw, "BEGIN");
        Exec(raw, "INSERT INTO tblManufacturer (manName) VALUES ('Skyworks'), ('Aerolite'), ('Nimbus')");
        Exec(raw,
            "INSERT INTO tblGlider (gliName, manPk, gliFAIClass) VALUES ('Zephyr', 1, 3), ('Kite', 2, 1), ('Cirrus', "
            "3, 3)");
        // The three origins and three gliders inserted here are the ones the pilots point at
        // through i % 3 + 1.
        Exec(raw, "INSERT INTO tblOrigin (natPk, oriRegion) VALUES (40, 'Tyrol'), (276, 'Bavaria'), (250, 'Alps')");
        sqlite3_stmt* insert = nullptr;
        sqlite3_prepare_v2(raw,
            "INSERT INTO tblPilot (pilLastName, pilFirstName, pilNumber, oriPk, gliPk) VALUES (?1, ?2, ?3, ?4, ?5)", -1,
            &insert, nullptr);
        for (int i = 0; i < kPilots; ++i) {
            // 7919 has no factor in common with 10,000, so i * 7919 % 10,000 visits every value
            // once: each last name from Pilot0 to Pilot9999 occurs exactly once, in shuffled
            // order, e.g. i = 1 gives Pilot7919 and i = 2 gives Pilot5838.
            const std::string last = "Pilot" + std::to_string((i * 7919) % kPilots);
            const std::string first = "First" + std::to_string(i % 97);
            sqlite3_bind_text(insert, 1, last.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(insert, 2, first.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int(insert, 3, i + 1);
            // Cycles 1, 2, 3, e.g. pilot i = 4 gets origin and glider 2.
            sqlite3_bind_int(insert, 4, i % 3 + 1);
            sqlite3_bind_int(insert, 5, i % 3 + 1);
            sqlite3_step(insert);
            sqlite3_reset(insert);
        }
        sqlite3_finalize(insert);
        Exec(raw, "COMMIT");
        sqlite3_close(raw);
    }
};

// Built on the first call and then shared by both benchmarks, so the file is written once per
// process; its folder goes when the static is destroyed at exit.
Sample& TheSample()
{
    static Sample sample;
    return sample;
}

std::unique_ptr<QTreeWidget> PilotList()
{
    auto list = std::make_unique<QTreeWidget>();
    list->setObjectName(QStringLiteral("lvwPilot"));
    list->setHeaderLabels(kHeadings);
    return list;
}

void FillListView(benchmark::State& state)
{
    VXDatabase::CDatabase db;
    db.setPath(TheSample().path);
    db.OpenDB();
    auto list = PilotList();
    CIntelliListView controller;
    // Set-up stays outside the loop, so each iteration times only a full refill of the list.
    controller.Init(list.get(), &db, 0, nullptr);
    for (auto _ : state) {
        controller.FillListView();
        if (list->topLevelItemCount() != kPilots)
            state.SkipWithError("wrong row count");
    }
    // Hands the controller an empty recordset before CloseDB, so the one it held does not outlast
    // the connection.
    controller.setRecordset(Dao::Recordset());
    db.CloseDB();
}

void FillBareSqlite(benchmark::State& state)
{
    sqlite3* db = nullptr;
    sqlite3_open(TheSample().path.toUtf8().constData(), &db);
    Dao::RegisterTextCollation(db);
    auto list = PilotList();
    const int columns = int(kHeadings.size());
    // The statement is prepared inside the loop, so preparation is timed here as it is in the
    // controller's fill.
    for (auto _ : state) {
        // Emptying the list first keeps the count check at 10,000 rather than a multiple of it.
        list->clear();
        sqlite3_stmt* select = nullptr;
        sqlite3_prepare_v2(db, "SELECT * FROM lvwPilot", -1, &select, nullptr);
        while (sqlite3_step(select) == SQLITE_ROW) {
            QStringList texts;
            // Column 1 goes in first and again at the start of the loop, so the seven texts fill
            // the seven headings, the empty heading included.
            texts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, 1)));
            for (int i = 1; i < columns; ++i)
                texts << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(select, i)));
            auto* item = new QTreeWidgetItem(texts);
            // The key is "K" followed by the row's column 0, e.g. K42 for 42.
            item->setData(0, Qt::UserRole, QStringLiteral("K") + QString::number(sqlite3_column_int(select, 0)));
            list->addTopLevelItem(item);
        }
        sqlite3_finalize(select);
        if (list->topLevelItemCount() != kPilots)
            state.SkipWithError("wrong row count");
    }
    sqlite3_close(db);
}

BENCHMARK(FillListView)->Unit(benchmark::kMillisecond);
BENCHMARK(FillBareSqlite)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // Widgets need a QApplication; the settings go to a temporary folder, so the run leaves the
    // user's settings untouched.
    UseOffscreenUnlessTold();
    QApplication app(argc, argv);
    QTemporaryDir settings;
    modMain::ScopedProgramContext program;
    program->AppSettings = std::make_shared<CSettings>();
    program->AppSettings->setPath(settings.path());
    return RunBenchmarks(argc, argv, {}, [](const TimesReporter& reporter) {
        const double run = reporter.Time("FillListView");
        const double bare = reporter.Time("FillBareSqlite");
        if (run > 0 && bare > 0) {
            // E.g. 120 ms against 80 ms gives a ratio of 1.50, so the 2x target is met; when
            // either time is missing, no line is printed.
            const double ratio = run / bare;
            std::printf("\nfill the list of 10,000 pilots   FillListView %8.2f ms  SQLite %8.2f ms  ratio %.2f (target 2x: %s)\n",
                        run, bare, ratio, ratio <= 2 ? "met" : "missed");
        }
    });
}
