// The report module's reports in the gallery: the kit's preview of each shipped layout on a
// scored copy of the sample competition (a task result's result, statistics and diagram pages,
// the competition result for pilots and for teams, the photo sheet and the pilot list).
#include "Gallery.h"
#include "GalleryKitWindows.h"

#include "modMain.h"

#include <CReportMain.h>
#include <modLLTools.h>
#include <modResult.h>

#include <Automation/UserInterface.h>
#include <ReportKit/PreviewWindow.h>

#include <QFile>
#include <QTemporaryDir>

using Automation::Variant;

namespace {

class QuietProgress : public Automation::IProgress {
public:
    void SetInfo(std::optional<double>, std::optional<QString>) override {}
    void SetRange(double, double) override {}
    void setRaiseErrorIfCanceled(bool) override {}
    bool CancelPressed() const override { return false; }
};

// The sample competition copied and given two nations, a 60 km race flown by its pilots and ten
// more, scored with the GAP formula, and a team run by nation.
VXDatabase::CDatabase& ScoredCompetition(Gallery::Sample& sample)
{
    static QTemporaryDir folder;
    static std::unique_ptr<VXDatabase::CDatabase> database;
    if (database)
        return *database;
    const QString path = folder.filePath(QStringLiteral("Reports.mdb"));
    sample.database.CloseDB();
    QFile::copy(sample.competitionPath, path);
    sample.database.OpenDB();
    database = std::make_unique<VXDatabase::CDatabase>();
    database->setPath(path);
    database->OpenDB();
    const Dao::Database& db = database->DatabaseObject();
    auto run = [&db](const QString& sql, const QList<Variant>& values = {}) { db.Execute(sql, values); };
    run(QStringLiteral("UPDATE tblCompetition SET comFormulaID = 1, comDateFrom = 46000, comDateTo = 46006"));
    run(QStringLiteral("INSERT INTO tblOrigin (natPk, oriRegion) SELECT min(natPk), natName FROM tblNation "
                       "WHERE natCode3 IN ('CHE', 'AUT') GROUP BY natCode3"));
    run(QStringLiteral("INSERT INTO tblGlider (gliName, gliFAIClass) VALUES ('Swift 4', 3)"));
    const char* names[] = {"Egger", "Firn", "Grat", "Horn", "Joch", "Kamm", "Lauber", "Moser", "Nager", "Ott"};
    int number = 5;
    for (const char* name : names)
        run(QStringLiteral("INSERT INTO tblPilot (pilFirstName, pilLastName, pilNumber, pilSex) VALUES ('Pat', ?1, ?2, 1)"),
            {Variant(QString::fromLatin1(name)), Variant(int32_t(number++))});
    run(QStringLiteral("UPDATE tblPilot SET gliPk = (SELECT max(gliPk) FROM tblGlider), "
                       "oriPk = (SELECT max(oriPk) FROM tblOrigin JOIN tblNation ON tblNation.natPk = tblOrigin.natPk "
                       "WHERE natCode3 = CASE pilNumber % 2 WHEN 0 THEN 'CHE' ELSE 'AUT' END)"));
    run(QStringLiteral("INSERT INTO tblTask (tasName, tasTaskType, tasResultsType, tasNeedsComputing, tasDate, "
                       "tasSSOpen, tasSSClose) VALUES ('Task 1', 'RACE', 'COMPUTE', -1, 46001, 0.5, 0.541666666666667)"));
    const int32_t task = Automation::CLng(db.OpenRecordset(QStringLiteral("SELECT max(tasPk) FROM tblTask")).Fields(0).Value());
    const std::tuple<int, const char*, const char*, double> turnpoints[] = {
        {0, "Fiesch", "SS", 420}, {1, "Niederwald", nullptr, 450}, {2, "Brig", "ES", 480}};
    for (const auto& [nr, name, gate, easting] : turnpoints) {
        run(QStringLiteral("INSERT INTO tblTurnpoint (trnName, trnID, trnPositionType, trnPositionEastings, "
                           "trnPositionNorthings, trnPositionMapZone) VALUES (?1, ?2, 'UTM', ?3, 5200, 32)"),
            {Variant(QString::fromLatin1(name)), Variant(QStringLiteral("T%1").arg(nr)), Variant(easting)});
        run(QStringLiteral("INSERT INTO tblTaskTurnpoint (tasPk, trnPk, ttpNr, ttpNrText, ttpTimeGateType, ttpCircle) "
                           "VALUES (?1, (SELECT max(trnPk) FROM tblTurnpoint), ?2, ?3, ?4, 0.4)"),
            {Variant(task), Variant(int32_t(nr)), Variant(QString::number(nr)),
             gate ? Variant(QString::fromLatin1(gate)) : Variant::Null()});
    }
    run(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk) SELECT pilPk, ?1 FROM tblPilot"), {Variant(task)});
    // Pilot numbers 1 to 4 reach goal, the others land out further back the higher their number.
    run(QStringLiteral("UPDATE tblResult SET resStatus = 'GOAL', resTurnpointsReached = 2, resSSTime = 0.5, "
                       "resESTime = 0.54 + (SELECT pilNumber FROM tblPilot WHERE pilPk = tblResult.pilPk) * 0.004 "
                       "WHERE (SELECT pilNumber FROM tblPilot WHERE pilPk = tblResult.pilPk) <= 4"));
    run(QStringLiteral("UPDATE tblResult SET resStatus = 'LO', resSSTime = 0.5, resPositionType = 'UTM', "
                       "resPositionNorthings = 5200, resPositionMapZone = 32, "
                       "resPositionEastings = 478 - 4 * (SELECT pilNumber FROM tblPilot WHERE pilPk = tblResult.pilPk) "
                       "WHERE resStatus = 'NYP'"));
    run(QStringLiteral("UPDATE tblResult SET resTurnpointsReached = 1 WHERE resStatus = 'LO' AND resPositionEastings >= 450"));
    run(QStringLiteral("UPDATE tblResult SET resPenaltyValue = 25, resComment = 'Airspace' "
                       "WHERE pilPk = (SELECT pilPk FROM tblPilot WHERE pilNumber = 6)"));
    run(QStringLiteral("UPDATE tblResult SET resComment = 'Landed by the road' "
                       "WHERE pilPk = (SELECT pilPk FROM tblPilot WHERE pilNumber = 9)"));
    database->CloseDB();
    database->OpenDB();
    QuietProgress progress;
    const modResult::ScoringServices services{modMain::Formulas, *modMain::AppLanguage};
    modResult::ScoreTask(services, *database, task, QString(), true, progress);
    QString taskFilter;
    modResult::ScoreTeams(services, *database, taskFilter, QString(), QStringLiteral("natPk"), 3, true, progress);
    return *database;
}

std::unique_ptr<QWidget> Preview(Gallery::Sample& sample, const QString& content, const QString& file,
                                 const QString& parameter, int page)
{
    VXDatabase::CDatabase& database = ScoredCompetition(sample);
    auto windows = std::make_shared<Gallery::CapturingWindows>();
    modLLTools::SetKitWindows(windows);
    CReportMain main;
    main.Init(modMain::AppFolder, QStringLiteral("Vexal"));
    auto entry = std::make_shared<CReport>();
    entry->setName(QStringLiteral("Results"));
    entry->setTitle(content == QLatin1String("TaskResult") ? QStringLiteral("Task result") : QStringLiteral("Results"));
    entry->setStatus(QStringLiteral("Official"));
    entry->setContent(content);
    entry->setFile(file);
    entry->setParameter(parameter);
    std::shared_ptr<IVXFormula> formula = modMain::Formulas.Exists(QStringLiteral("1"))
                                              ? modMain::Formulas.Item(QStringLiteral("1"))
                                              : nullptr;
    main.DoReport(std::make_shared<Dao::Database>(database.DatabaseObject()), formula, entry,
                  modMain::AppFolder + QStringLiteral("/Reports"), enumViewPreview, nullptr);
    modLLTools::SetKitWindows(nullptr);
    auto window = std::make_unique<ReportKit::PreviewWindow>(windows->pages, QString(), nullptr);
    window->setWindowTitle(QStringLiteral("Preview - ") + file);
    window->ShowPage(page);
    return window;
}

QString TaskParameter(Gallery::Sample& sample)
{
    const Dao::Database& db = ScoredCompetition(sample).DatabaseObject();
    return QStringLiteral("TaskList=%1;PilotFilter=;")
        .arg(Automation::CLng(db.OpenRecordset(QStringLiteral("SELECT max(tasPk) FROM tblTask")).Fields(0).Value()));
}

const Gallery::Registration taskResult(QStringLiteral("TaskResultForm"), [](Gallery::Sample& sample) {
    return Preview(sample, QStringLiteral("TaskResult"), QStringLiteral("TaskResultGAP.lay"), TaskParameter(sample), 1);
});
const Gallery::Registration taskComments(QStringLiteral("TaskResultForm-comments"), [](Gallery::Sample& sample) {
    return Preview(sample, QStringLiteral("TaskResult"), QStringLiteral("TaskResultGAP.lay"), TaskParameter(sample), 2);
});
const Gallery::Registration taskStatistics(QStringLiteral("TaskResultForm-statistics"), [](Gallery::Sample& sample) {
    return Preview(sample, QStringLiteral("TaskResult"), QStringLiteral("TaskResultGAP.lay"), TaskParameter(sample), 3);
});
const Gallery::Registration taskDiagram(QStringLiteral("TaskResultForm-diagram"), [](Gallery::Sample& sample) {
    return Preview(sample, QStringLiteral("TaskResult"), QStringLiteral("TaskResultGAP.lay"), TaskParameter(sample), 4);
});
const Gallery::Registration competition(QStringLiteral("CompetitionResultForm"), [](Gallery::Sample& sample) {
    return Preview(sample, QStringLiteral("CompetitionResult"), QStringLiteral("CompetitionResult.lay"),
                   QStringLiteral("TaskList=;PilotFilter=;Team=,0,2"), 1);
});
const Gallery::Registration teams(QStringLiteral("CompetitionResultForm-teams"), [](Gallery::Sample& sample) {
    return Preview(sample, QStringLiteral("CompetitionResult"), QStringLiteral("CompetitionResult.lay"),
                   QStringLiteral("TaskList=;PilotFilter=;Team=natPk,3,2"), 1);
});
const Gallery::Registration photo(QStringLiteral("PhotoReportForm"), [](Gallery::Sample& sample) {
    return Preview(sample, QStringLiteral("Photo"), QStringLiteral("PhotoCheck.lay"),
                   TaskParameter(sample).section(QLatin1Char(';'), 0, 0) + QLatin1Char(';'), 1);
});
const Gallery::Registration pilotList(QStringLiteral("SimpleReportForm"), [](Gallery::Sample& sample) {
    return Preview(sample, QStringLiteral("Simple"), QStringLiteral("PilotList.lay"),
                   QStringLiteral("SELECT * FROM rptPilot ORDER BY pilNumber"), 1);
});

} // namespace
