// What the report-run tests give the program around the competition window's fixture: the GAP
// formula of the application folder, the report module on the shipped catalogue and layouts, the
// kit's test windows for its output, and the competition they run on.
#pragma once

#include "WindowFixture.h"

#include <CReportMain.h>
#include <FormulaPlugins.h>
#include <KitTestSupport.h>
#include <ScratchFormulaFolder.h>
#include <modLLTools.h>
#include <modMain.h>

#include <Dao/Database.h>

#include <QString>

#include <memory>

namespace ReportRunSetUp {

inline const FormulaCollection& LoadedFormulas()
{
    return TestFormulaFolder().formulas;
}

// The GAP formula of the application folder in place of the fixture's test formulas, the report
// module on the shipped catalogue and layouts (its settings in the test's application folder app),
// and windows for the kit's output. False, with nothing changed, when the application folder has
// no GAP module. The caller gives the kit's windows back (modLLTools::SetKitWindows(nullptr)).
inline bool UseShippedScoringAndReports(modMain::ProgramContext& context, const QString& app,
                                        std::shared_ptr<CReportMain>& reports,
                                        const std::shared_ptr<KitTest::TestWindows>& windows)
{
    if (!LoadedFormulas().Exists(QStringLiteral("1")))
        return false;
    context.Formulas = FormulaCollection();
    context.Formulas.Add(LoadedFormulas().Item(QStringLiteral("1")), QStringLiteral("1"));
    context.ReportsFolder = QStringLiteral(VX_APP_DIR "/Reports");
    reports = std::make_shared<CReportMain>();
    reports->Init(QStringLiteral(VX_APP_DIR), QString());
    reports->Settings()->setPath(app);
    context.ReportModule = reports;
    context.ReportCatalogue = reports->ReportCollection();
    modLLTools::SetKitWindows(windows);
    return true;
}

// The competition of the file at path (closed): four pilots of two regions, two tasks marked for
// scoring, and every pilot's direct score in both.
inline void AddLeague(const QString& path)
{
    Dao::Database db = Dao::OpenDatabase(path);
    db.Execute(QStringLiteral("INSERT INTO tblOrigin (oriPk, natPk, oriRegion) VALUES "
                              "(101, (SELECT natPk FROM tblNation WHERE natCode3 = 'DEU'), 'Bavaria'), "
                              "(102, (SELECT natPk FROM tblNation WHERE natCode3 = 'FRA'), 'Savoie')"));
    db.Execute(QStringLiteral("INSERT INTO tblPilot (pilPk, pilNumber, pilFirstName, pilLastName, pilSex, oriPk) VALUES "
                              "(1, 1, 'Anna', 'Alpha', 1, 101), (2, 2, 'Bert', 'Beta', 0, 101), "
                              "(3, 3, 'Carl', 'Gamma', 0, 102), (4, 4, 'Dora', 'Delta', 1, 102)"));
    db.Execute(QStringLiteral("INSERT INTO tblTask (tasPk, tasName, tasDate, tasTaskType, tasResultsType, "
                              "tasNeedsComputing) VALUES (12, 'Day 1', 46100, 'RACE', 'DIRECT', -1), "
                              "(13, 'Day 2', 46101, 'RACE', 'DIRECT', -1)"));
    db.Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk, resStatus, resDirectScore) VALUES "
                              "(1, 12, 'DF', 900), (2, 12, 'DF', 300), (3, 12, 'DF', 500), (4, 12, 'DF', 800), "
                              "(1, 13, 'DF', 100), (2, 13, 'DF', 700), (3, 13, 'DF', 600), (4, 13, 'DF', 200)"));
    db.Close();
}

} // namespace ReportRunSetUp
