// Steps 2 to 4 of a competition on 200 pilots and 8 race tasks, twice in one run: through the
// program's windows (the pilot form with Next, the task form with the task turnpoint editor, the
// result entry form with Next through each task's pilots, Score Task for every task and Score
// Competition through the scoring dialog), and by direct calls of the data store and the scoring runs that the windows end in.
// Both start from the same file with the same six turnpoints; prints both times and their ratio
// (target within 1.5x).
#include "Driver.h"
#include "ModalScript.h"
#include "Program.h"

#include "CIntelliListView.h"
#include "CompetitionMDIForm.h"
#include "MainForm.h"
#include "modMain.h"

#include <CDataObjectCollection.h>
#include <CDatabase.h>
#include <modResult.h>

#include "BenchmarkFiles.h"
#include "ProgramBenchmarkMain.h"
#include "TimesReporter.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QFileDialog>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include <Automation/DateTime.h>

#include <array>
#include <cstdio>
#include <map>
#include <vector>

using Automation::Variant;
using namespace EndToEnd;

namespace {

// The forms must leave 200 × 8 = 1,600 result rows, which come in blocks of kPilots rows, one
// block per task.
constexpr int kPilots = 200;
constexpr int kTasks = 8;

// Set by RunProgramBenchmarks while the benchmarks run; null before and after.
EndToEnd::Program* g_program = nullptr;
ModalScript* g_script = nullptr;

// A competition file from the template with its formula, class and six turnpoints, open in the
// program's window.
CompetitionMDIForm* NewCompetition(const QString& name)
{
    // Every iteration of a benchmark makes its file under the same name.
    const QString path = g_program->DataFolder() + QLatin1Char('/') + name;
    VXDatabase::CDatabase db;
    db.Create(path, g_program->Folder() + QStringLiteral("/Templates"), VXDatabase::enumFileCompetition);
    db.OpenDB();
    // The bare connection writes the setup rows without any form.
    Dao::Database raw = db.DatabaseObject();
    raw.Execute(QStringLiteral("UPDATE tblCompetition SET comName = 'Benchmark Open', comFormulaID = 1, comFAIClass = 3, "
                               "comPilotNation = -1, comPilotGlider = -1, comPilotSign = -1"));
    // Six turnpoints, T0 to T5, on WGS84, each a step north and east of the last: T3 lies at 47.65
    // N, 12.24 E.
    for (int i = 0; i < 6; ++i)
        raw.Execute(QStringLiteral("INSERT INTO tblTurnpoint (trnID, trnName, trnPositionType, trnPositionLatitudeDecimal, "
                                   "trnPositionLatitudeDirection, trnPositionLongitudeDecimal, "
                                   "trnPositionLongitudeDirection, geoPk) VALUES (?1, ?2, 'GEO', ?3, 'N', ?4, 'E', "
                                   "(SELECT MIN(gedPk) FROM tblGeoDate WHERE gedName = 'WGS84'))"),
                    {Variant(QStringLiteral("T%1").arg(i)), Variant(QStringLiteral("Point %1").arg(i)),
                     Variant(47.5 + 0.05 * i), Variant(12.0 + 0.08 * i)});
    // Closed before the program's window opens the same file.
    db.CloseDB();
    MainForm::Instance()->OpenCompetitionWindow(path);
    Settle();
    return g_program->Window(path);
}

// Zero-padded to three digits, so 7 gives "Pilot007" and sorting the names sorts the pilots by i.
QString LastName(int i)
{
    return QStringLiteral("Pilot%1").arg(i, 3, 10, QLatin1Char('0'));
}

// Results: a fifth in goal, the others landed out after 0 to 3 turnpoints.
int Reached(int pilot, int task)
{
    // Takes keys, not positions. Pilot 12 in task 3 gives (12 + 3) % 5 = 0 and reaches goal (4);
    // in task 4 it gives (12 × 7 + 4) % 4 = 0 turnpoints.
    return (pilot + task) % 5 == 0 ? 4 : (pilot * 7 + task) % 4;
}

// The result rows the tasks made, as result, task and pilot keys, task by task.
std::vector<std::array<int32_t, 3>> ResultRows(VXDatabase::CDatabase& db)
{
    // The order by task, then pilot, is what puts each task's rows into one block of kPilots.
    Dao::Recordset rs = db.DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT resPk, tasPk, pilPk FROM tblResult ORDER BY tasPk, pilPk"), Dao::dbOpenSnapshot);
    std::vector<std::array<int32_t, 3>> results;
    for (; !rs.EOF_(); rs.MoveNext())
        results.push_back({Automation::CLng(rs.Fields(0).Value()), Automation::CLng(rs.Fields(1).Value()),
                           Automation::CLng(rs.Fields(2).Value())});
    rs.Close();
    return results;
}

void ThroughWindows(benchmark::State& state)
{
    // The new file and its window are made outside the time.
    for (auto _ : state) {
        state.PauseTiming();
        CompetitionMDIForm* window = NewCompetition(QStringLiteral("Windows.mdb"));
        // The director has ticked "save without asking" in the options: Next keeps each flight.
        modMain::AppSettings->SaveShowForm(QStringLiteral("ShowAskSaveDetail"), 0);
        state.ResumeTiming();
        // The pilots are entered one after another in one form. The nation alternates by parity
        // and the numbers run 100 to 299. Next follows each pilot but the last, which gets OK.
        AddRecord(*g_script, *window, QStringLiteral("Pilot"), [](QWidget* form) {
            for (int i = 0; i < kPilots; ++i) {
                Type(form, "cboLastName", LastName(i));
                Type(form, "cboFirstName", QStringLiteral("Anna"));
                Choose(form, "cboSex", QStringLiteral("Female"));
                Choose(form, "cboNation", i % 2 ? QStringLiteral("AUT") : QStringLiteral("DEU"));
                Type(form, "txtNumber", QString::number(100 + i));
                Click(form, i + 1 < kPilots ? "cmdNextObject" : "cmdOK");
            }
        });
        AddRecord(*g_script, *window, QStringLiteral("Task"), [](QWidget* form) {
            for (int t = 0; t < kTasks; ++t) {
                Type(form, "txtName", QStringLiteral("Task %1").arg(t + 1));
                qobject_cast<QDateEdit*>(Child(form, "dtpDate"))->setDate(QDate(2026, 6, 1 + t));
                Choose(form, "cboType", QStringLiteral("Race to goal"));
                // Five turnpoints per task go through the turnpoint editor. Each Expect is set
                // before the click because the editor opens as a modal window inside it. Task
                // index 2 takes T2, T3, T4, T5, T0, with the start gate on the second and the end
                // gate on the fifth.
                for (int n = 0; n < 5; ++n) {
                    g_script->Expect(QStringLiteral("TaskTurnpointForm"), [n, t](QWidget* editor) {
                        Choose(editor, "cboID", QStringLiteral("T%1 ").arg((n + t) % 6));
                        Choose(editor, "cboTime", n == 1 ? QStringLiteral("Start") : n == 4 ? QStringLiteral("End")
                                                                                       : QStringLiteral("No gate"));
                        Click(editor, "cmdOK");
                    });
                    Click(form, "cmdAddTurnpoint");
                }
                Type(form, "txtSSOpen", QStringLiteral("12:00:00"));
                Type(form, "txtSSClose", QStringLiteral("13:00:00"));
                Type(form, "txtESClose", QStringLiteral("18:00:00"));
                // One message box is expected for each task and answered OK during the Next or OK
                // click.
                g_script->ExpectMessage(QStringLiteral("OK"));
                Click(form, t + 1 < kTasks ? "cmdNextObject" : "cmdOK");
            }
        });
        // The rows the new tasks made. The list shows result keys, so flightOf turns the current
        // one back into its task and pilot.
        const std::vector<std::array<int32_t, 3>> results = ResultRows(*window->DatabaseObject());
        std::map<int32_t, std::pair<int32_t, int32_t>> flightOf; // result key -> task and pilot keys
        for (const auto& [result, task, pilot] : results)
            flightOf[result] = {task, pilot};
        // A task's flights as a director types them in: the task's first result opened, each
        // flight entered and Next to the following pilot of the list, OK after the last one.
        for (size_t first = 0; first < results.size(); first += kPilots) {
            // first runs 0, 200, …, 1,400, and results[first][1] is the key of that block's task,
            // which names its topic.
            const QString topic = QStringLiteral("Result%1").arg(results[first][1]);
            window->SelectNode(topic, true);
            QTreeWidget* list = window->TopicListView(topic)->ListView();
            // An item's data holds the key after one leading character, which mid(1) drops.
            const auto keyOf = [list] { return list->currentItem()->data(0, Qt::UserRole).toString().mid(1).toInt(); };
            // The list's first item is opened; Next then moves the list's current item, so keyOf
            // reads the flight the form shows.
            const int32_t top = list->topLevelItem(0)->data(0, Qt::UserRole).toString().mid(1).toInt();
            EditRecord(*g_script, *window, topic, top, [&flightOf, &keyOf](QWidget* form) {
                for (int i = 0; i < kPilots; ++i) {
                    const auto [task, pilot] = flightOf.at(keyOf());
                    auto* status = Child<QComboBox>(form, "cboStatus");
                    const int reached = Reached(pilot, task);
                    // Index 4 is for goal and 3 for landed out. setCurrentIndex does not emit
                    // activated, so it is emitted by hand to run the form's handler as a
                    // director's choice would.
                    status->setCurrentIndex(reached == 4 ? 4 : 3);
                    emit status->activated(status->currentIndex());
                    if (reached == 4) {
                        Type(form, "txtFinish", QStringLiteral("14:%1:00").arg(10 + pilot % 50));
                    } else {
                        ChooseData(form, "cboReached", reached);
                        // Pilot 12 lands at 47° 33' 12" N, 12° 17' 24" E, the same position
                        // DirectCalls stores in decimals.
                        TypeGeoDms(Child(form, "ctrlPosition"), Dms{47, 31 + pilot % 10, pilot % 60, u'N'},
                                   Dms{12, 5 + pilot % 20, (pilot * 7) % 60, u'E'}, -1);
                    }
                    Click(form, i + 1 < kPilots ? "cmdNext" : "cmdOK");
                }
            });
        }
        // The size is checked before the scoring below, so the task keys it reads from results
        // exist.
        if (results.size() != static_cast<size_t>(kPilots * kTasks)
            || Count(*window, QStringLiteral("tblResult WHERE resStatus IN ('GOAL', 'LO')")) != kPilots * kTasks) {
            state.SkipWithError("the forms did not store every pilot's flight of every task");
            break;
        }
        // The scoring dialog and the report preview open inside the menu command, so both answers
        // are set first. The dialog's task list is searched by key in column 0, and the preview is
        // closed with reject.
        for (int t = 1; t <= kTasks; ++t) {
            const int32_t task = results[static_cast<size_t>((t - 1) * kPilots)][1];
            g_script->Expect(QStringLiteral("ScoringForm"), [task](QWidget* form) {
                auto* tasks = Child<QTreeWidget>(form, "lvwScoreTasks");
                for (int i = 0; i < tasks->topLevelItemCount(); ++i)
                    if (tasks->topLevelItem(i)->text(0).toInt() == task)
                        tasks->setCurrentItem(tasks->topLevelItem(i));
                Click(form, "cmdOK");
            });
            g_script->Expect(QStringLiteral("ReportKit::PreviewWindow"),
                             [](QWidget* preview) { qobject_cast<QDialog*>(preview)->reject(); });
            // Selecting the task's result node makes Score Task act on that task.
            window->SelectNode(QStringLiteral("Result%1").arg(task));
            MainForm::Instance()->RunMenuCommand(QStringLiteral("mnuEditScoreTask"));
        }
        // Score Competition runs from the Competition node with the dialog as it opens.
        g_script->Expect(QStringLiteral("ScoringForm"), [](QWidget* form) { Click(form, "cmdOK"); });
        g_script->Expect(QStringLiteral("ReportKit::PreviewWindow"),
                         [](QWidget* preview) { qobject_cast<QDialog*>(preview)->reject(); });
        window->SelectNode(QStringLiteral("Competition"));
        MainForm::Instance()->RunMenuCommand(QStringLiteral("mnuEditScoreCompetition"));
        // Checking faults, counting placed results and closing the window stay out of the time.
        // "placed" is reported by both benchmarks, so their outcomes can be set side by side.
        state.PauseTiming();
        const QStringList faults = g_script->TakeFaults();
        if (!faults.isEmpty())
            state.SkipWithError(faults.join(QLatin1Char('\n')).left(2000).toStdString().c_str());
        const int placed = Automation::CLng(Value(*window, QStringLiteral("SELECT COUNT(*) FROM tblResult WHERE resPlace > 0")));
        state.counters["placed"] = placed;
        // The window's parent is closed, so the next iteration opens its new file in a fresh
        // window.
        window->parentWidget()->close();
        Settle();
        state.ResumeTiming();
    }
}

// The same steps through the data store. Pilots and tasks are added as data objects, each task's
// course as a collection, and the flights as updates of the result rows. Then come the scoring
// runs the two menu commands end in.
void DirectCalls(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        CompetitionMDIForm* window = NewCompetition(QStringLiteral("Direct.mdb"));
        VXDatabase::CDatabase& db = *window->DatabaseObject();
        NoProgress progress;
        const modResult::ScoringServices services{modMain::Formulas, *modMain::AppLanguage};
        state.ResumeTiming();
        for (int i = 0; i < kPilots; ++i) {
            auto pilot = db.CreateDataObject(QStringLiteral("doPilot"));
            pilot->Fields(QStringLiteral("pilLastName"))->setValue(Variant(LastName(i)));
            pilot->Fields(QStringLiteral("pilFirstName"))->setValue(Variant(QStringLiteral("Anna")));
            pilot->Fields(QStringLiteral("pilSex"))->setValue(Variant(0));
            // Odd pilots get one nation key and even pilots the other, as the windows alternate
            // two nations.
            pilot->Fields(QStringLiteral("natPk"))->setValue(Variant(i % 2 ? 40 : 276));
            pilot->Fields(QStringLiteral("pilNumber"))->setValue(Variant(100 + i));
            db.AddDataObject(*pilot, VXDatabase::enumOverwriteRaiseError);
        }
        QList<int32_t> tasks;
        for (int t = 0; t < kTasks; ++t) {
            auto task = db.CreateDataObject(QStringLiteral("doTask"));
            task->Fields(QStringLiteral("tasName"))->setValue(Variant(QStringLiteral("Task %1").arg(t + 1)));
            // Consecutive day serials, one per task.
            task->Fields(QStringLiteral("tasDate"))->setValue(Variant(46173.0 + t));
            for (const auto& [field, value] : {std::pair{"tasTaskType", "RACE"}, std::pair{"tasResultsType", "COMPUTE"},
                                               std::pair{"tasStartType", "AIR"}, std::pair{"tasPositionType", "GEO"}})
                task->Fields(QLatin1String(field))->setValue(Variant(QLatin1String(value)));
            // Fractions of a day: 0.5 is 12:00, 13/24 is 13:00 and 0.75 is 18:00, the times typed
            // into the task form.
            task->Fields(QStringLiteral("tasSSOpen"))->setValue(Variant(0.5));
            task->Fields(QStringLiteral("tasSSClose"))->setValue(Variant(13 / 24.0));
            task->Fields(QStringLiteral("tasESClose"))->setValue(Variant(0.75));
            const int32_t key = db.AddDataObject(*task, VXDatabase::enumOverwriteRaiseError);
            auto course = db.CreateDataObjectCollection(QStringLiteral("docTaskTurnpoint"));
            // The course of ThroughWindows uses turnpoint key 1 + (n + t) % 6. The second member
            // gets start gate SS and the fifth end gate ES, each with a 0.4 circle. The others get
            // no gate and 0.
            for (int n = 0; n < 5; ++n) {
                auto member = db.CreateDataObject(QStringLiteral("doTaskTurnpoint"));
                member->Fields(QStringLiteral("tasPk"))->setValue(Variant(key));
                member->Fields(QStringLiteral("trnPk"))->setValue(Variant(1 + (n + t) % 6));
                member->Fields(QStringLiteral("ttpNr"))->setValue(Variant(int32_t(n)));
                member->Fields(QStringLiteral("ttpTimeGateType"))
                    ->setValue(n == 1 ? Variant(QStringLiteral("SS")) : n == 4 ? Variant(QStringLiteral("ES")) : Variant::Null());
                member->Fields(QStringLiteral("ttpCircle"))->setValue(Variant(n == 1 || n == 4 ? 0.4 : 0.0));
                course->Add(member, QString::number(n));
            }
            // The collection is bound to its task's key before it is written.
            course->setSelectorValue(key);
            db.UpdateDataObjectCollection(*course);
            // The task's pilots get a 12:00 start time, and the task is flagged for recomputing.
            db.AssignStartTimeToPilots(key, Automation::TimeSerial(12, 0, 0));
            db.SetTaskRecomputingFlag(key);
            tasks << key;
        }
        // Read after all tasks exist, as the tasks made the result rows.
        const std::vector<std::array<int32_t, 3>> results = ResultRows(db);
        for (const auto& [resultKey, task, pilot] : results) {
            auto result = db.GetDataObject(QStringLiteral("doResult"), resultKey);
            const int reached = Reached(pilot, task);
            const auto set = [&result](const char* field, const Variant& value) {
                result->Fields(QLatin1String(field))->setValue(value);
            };
            set("resStatus", Variant(reached == 4 ? QStringLiteral("GOAL") : QStringLiteral("LO")));
            set("resTurnpointsReached", Variant(int32_t(reached)));
            // Pilot 12 finishes at (14 × 3600 + 22 × 60) / 86400 ≈ 0.5986 of a day, 14:22:00, as
            // typed into the result form. A pilot that lands out gets the decimal form of the
            // windows' degrees, minutes and seconds.
            if (reached == 4) {
                set("resESTime", Variant((14 * 3600 + (10 + pilot % 50) * 60) / 86400.0));
            } else {
                set("resPositionType", Variant(QStringLiteral("GEO")));
                set("resPositionLatitudeDecimal", Variant(47 + (31 + pilot % 10) / 60.0 + (pilot % 60) / 3600.0));
                set("resPositionLatitudeDirection", Variant(QStringLiteral("N")));
                set("resPositionLongitudeDecimal", Variant(12 + (5 + pilot % 20) / 60.0 + ((pilot * 7) % 60) / 3600.0));
                set("resPositionLongitudeDirection", Variant(QStringLiteral("E")));
            }
            // enumOverwriteForce writes over the row the task made.
            db.UpdateDataObject(*result, VXDatabase::enumOverwriteForce);
        }
        // Each task is scored, then the competition, in the order the windows run them.
        for (int32_t task : tasks)
            modResult::ScoreTask(services, db, task, QString(), true, progress);
        QString filter;
        modResult::ScoreCompetition(services, db, filter, QString(), true, progress);
        state.PauseTiming();
        state.counters["placed"] = Automation::CLng(Value(*window, QStringLiteral("SELECT COUNT(*) FROM tblResult WHERE resPlace > 0")));
        window->parentWidget()->close();
        Settle();
        state.ResumeTiming();
    }
}

// One timed iteration each, in seconds of real time. These options give the names
// ".../iterations:1/real_time" under which main reads the times.
BENCHMARK(ThroughWindows)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();
BENCHMARK(DirectCalls)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

} // namespace

// The ratio is printed only when both times are positive.
int main(int argc, char** argv)
{
    return RunProgramBenchmarks(argc, argv, g_program, g_script, [](const TimesReporter& reporter) {
        const double windows = reporter.Time("ThroughWindows/iterations:1/real_time");
        const double direct = reporter.Time("DirectCalls/iterations:1/real_time");
        if (windows > 0 && direct > 0)
            std::printf(
                "Steps 2 to 4, %d pilots, %d tasks: windows %.1f s, direct calls %.1f s, ratio %.2f (target 1.5)\n",
                kPilots, kTasks, windows, direct, windows / direct);
    });
}
