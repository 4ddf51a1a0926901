// The direct score form, and the dialogs of the scoring and report runs in the gallery: the scoring options of a task and,
// as a variant, of the competition; the task selection with its output choice and, as a variant,
// without it (the exports); the report output with the target free and, as a variant, fixed to
// export.
#include "Gallery.h"

#include <PilotResultScoreForm.h>
#include <ReportOutputForm.h>
#include <ScoringForm.h>
#include <SelectTaskForm.h>

#include <Dao/Recordset.h>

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

// A directly scored task with the first pilot's score, added to the sample once.
const Gallery::Registration directScore(QStringLiteral("PilotResultScoreForm"), [](Gallery::Sample& s) {
    const Dao::Database& db = s.database.DatabaseObject();
    db.Execute(QStringLiteral("INSERT INTO tblTask (tasName, tasDate, tasTaskType, tasResultsType) "
                              "VALUES ('Task 3 (scored directly)', 46216, 'RACE', 'DIRECT')"));
    db.Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk, resStatus, resDirectScore, resComment) "
                              "SELECT MIN(pilPk), (SELECT MAX(tasPk) FROM tblTask), 'DF', 734.5, "
                              "'Scored by the jury after the GPS failed' FROM tblPilot"));
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT MAX(resPk) FROM tblResult"), Dao::dbOpenSnapshot);
    const int32_t key = Automation::CLng(rs.Fields(0).Value());
    rs.Close();
    auto form = std::make_unique<PilotResultScoreForm>();
    form->setDatabase(&s.database);
    form->setMode(1);
    form->setTopic(QStringLiteral("Result"));
    form->setPrimaryKey(key);
    form->Load();
    return std::unique_ptr<QWidget>(std::move(form));
});

} // namespace
