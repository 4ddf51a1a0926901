// The result entry and direct score forms, and the dialogs of the scoring and report runs in the gallery: the scoring options of a task and,
// as a variant, of the competition; the task selection with its output choice and, as a variant,
// without it (the exports); the report output with the target free and, as a variant, fixed to
// export.
#include "Gallery.h"

#include <PilotResultForm.h>
#include <PilotResultScoreForm.h>
#include <ReportOutputForm.h>
#include <ScoringForm.h>
#include <SelectTaskForm.h>

#include <Dao/Recordset.h>
#include <modMain.h>

namespace {

// The dialogs list the sample's tasks, among them always two of their own: other pictures taken
// before these may have added a task or two, and one alone would show a list of one line.
void EnsureTasks(VXDatabase::CDatabase& db)
{
    Dao::Recordset rs = db.DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT COUNT(*) FROM tblTask WHERE tasName IN ('Task 1', 'Task 2')"), Dao::dbOpenSnapshot);
    const bool none = Automation::CLng(rs.Fields(0).Value()) == 0;
    rs.Close();
    if (none)
        db.DatabaseObject().Execute(
            QStringLiteral("INSERT INTO tblTask (tasName, tasDate, tasTaskType, tasResultsType, tasDistance) VALUES "
                           "('Task 1', 46214, 'RACE', 'COMPUTE', 84.2), ('Task 2', 46215, 'FREE', 'COMPUTE', 0)"));
}

template <typename Dialog, typename Setup>
std::unique_ptr<QWidget> Loaded(Setup setup)
{
    auto dialog = std::make_unique<Dialog>();
    setup(*dialog);
    dialog->Form_Load();
    return dialog;
}

std::unique_ptr<QWidget> Scoring(Gallery::Sample& s, int mode)
{
    EnsureTasks(s.database);
    return Loaded<ScoringForm>([&](ScoringForm& d) {
        d.setMode(mode);
        d.setDatabase(&s.database);
    });
}

std::unique_ptr<QWidget> SelectTask(Gallery::Sample& s, bool showOutput)
{
    EnsureTasks(s.database);
    return Loaded<SelectTaskForm>([&](SelectTaskForm& d) {
        d.setShowOutput(showOutput);
        d.setDatabase(&s.database);
    });
}

std::unique_ptr<QWidget> ReportOutput(int fixedTarget)
{
    return Loaded<ReportOutputForm>([&](ReportOutputForm& d) {
        d.setContent(QStringLiteral("Gallery"));
        if (fixedTarget >= 0)
            d.setTarget(fixedTarget);
    });
}

const Gallery::Registration scoringTask(QStringLiteral("ScoringForm"), [](Gallery::Sample& s) { return Scoring(s, 1); });
const Gallery::Registration scoringCompetition(QStringLiteral("ScoringForm-competition"),
                                               [](Gallery::Sample& s) { return Scoring(s, 2); });
const Gallery::Registration selectTask(QStringLiteral("SelectTaskForm"),
                                       [](Gallery::Sample& s) { return SelectTask(s, true); });
const Gallery::Registration selectTaskExport(QStringLiteral("SelectTaskForm-export"),
                                             [](Gallery::Sample& s) { return SelectTask(s, false); });
const Gallery::Registration reportOutput(QStringLiteral("ReportOutputForm"),
                                         [](Gallery::Sample&) { return ReportOutput(-1); });
const Gallery::Registration reportOutputFixed(QStringLiteral("ReportOutputForm-fixed"), [](Gallery::Sample&) {
    return ReportOutput(ReportOutputForm::TargetExport);
});

// A result form opened on the result added last.
template <typename Form>
std::unique_ptr<QWidget> LatestResult(Gallery::Sample& s)
{
    Dao::Recordset rs = s.database.DatabaseObject().OpenRecordset(QStringLiteral("SELECT MAX(resPk) FROM tblResult"),
                                                                  Dao::dbOpenSnapshot);
    const int32_t key = Automation::CLng(rs.Fields(0).Value());
    rs.Close();
    auto form = std::make_unique<Form>();
    form->setDatabase(&s.database);
    form->setMode(1);
    form->setTopic(QStringLiteral("Result"));
    form->setPrimaryKey(key);
    form->Load();
    return form;
}

// A directly scored task with the first pilot's score, added to the sample once.
const Gallery::Registration directScore(QStringLiteral("PilotResultScoreForm"), [](Gallery::Sample& s) {
    const Dao::Database& db = s.database.DatabaseObject();
    db.Execute(QStringLiteral("INSERT INTO tblTask (tasName, tasDate, tasTaskType, tasResultsType) "
                              "VALUES ('Task 3 (scored directly)', 46216, 'RACE', 'DIRECT')"));
    db.Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk, resStatus, resDirectScore, resComment) "
                              "SELECT MIN(pilPk), (SELECT MAX(tasPk) FROM tblTask), 'DF', 734.5, "
                              "'Scored by the jury after the GPS failed' FROM tblPilot"));
    return LatestResult<PilotResultScoreForm>(s);
});

// A measured race of the competition's formula with three turnpoints, and the first pilot in goal
// with his times, added to the sample once.
const Gallery::Registration resultEntry(QStringLiteral("PilotResultForm"), [](Gallery::Sample& s) {
    const Dao::Database& db = s.database.DatabaseObject();
    const int32_t formula = modMain::Formulas.Count() > 0 ? modMain::Formulas.Item(1)->FormulaID() : 1;
    db.Execute(QStringLiteral("UPDATE tblCompetition SET comFormulaID = ?1"), {Automation::Variant(formula)});
    db.Execute(QStringLiteral("INSERT INTO tblTurnpoint (trnID, trnName, trnPositionType, trnPositionLatitudeDecimal, "
                              "trnPositionLatitudeDirection, trnPositionLongitudeDecimal, "
                              "trnPositionLongitudeDirection) VALUES ('F01', 'Fiesch launch', 'GEO', 46.41, 'N', 8.13, "
                              "'E'), ('G12', 'Grimsel pass', 'GEO', 46.56, 'N', 8.33, 'E'), ('L03', 'Fiesch landing', "
                              "'GEO', 46.40, 'N', 8.14, 'E')"));
    db.Execute(QStringLiteral("INSERT INTO tblTask (tasName, tasDate, tasTaskType, tasResultsType, tasPositionType, "
                              "tasSSOpen, tasSSClose, tasESClose, tasDistance, tasSSDistance, tasStartType) VALUES "
                              "('Task 4 (Grimsel and back)', 46217, 'RACE', 'COMPUTE', 'GEO', 0.5, 0.5416666666666666, "
                              "0.75, 45.6, 45.6, 'AIR')"));
    db.Execute(QStringLiteral("INSERT INTO tblTaskTurnpoint (tasPk, trnPk, ttpNr, ttpNrText, ttpTimeGateType) "
                              "SELECT (SELECT MAX(tasPk) FROM tblTask), trnPk, trnPk - (SELECT MIN(trnPk) FROM "
                              "tblTurnpoint WHERE trnID IN ('F01', 'G12', 'L03')), CASE trnID WHEN 'F01' THEN 'Start' "
                              "WHEN 'G12' THEN '1' ELSE 'Goal' END, CASE trnID WHEN 'F01' THEN 'SS' WHEN 'L03' THEN "
                              "'ES' END FROM tblTurnpoint WHERE trnID IN ('F01', 'G12', 'L03')"));
    db.Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk, resStatus, resTurnpointsReached, resSSTime, "
                              "resESTime, resPenaltyType, resPenaltyValue, resEstimated, resComment) SELECT MIN(pilPk), "
                              "(SELECT MAX(tasPk) FROM tblTask), 'GOAL', 2, 0.5, 0.5625, 0, 0, 0, "
                              "'Crossed the goal line at 13:30' FROM tblPilot"));
    // Opened anew, so that the competition record holds the formula written above.
    s.database.CloseDB();
    s.database.OpenDB();
    return LatestResult<PilotResultForm>(s);
});

} // namespace
