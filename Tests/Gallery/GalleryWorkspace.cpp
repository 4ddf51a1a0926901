// The main window as a director sees it after File > Open: the competition window in the
// workspace at the size it opens at the first time, its tree, summary panel and menus.
#include "Gallery.h"

#include "CompetitionMDIForm.h"
#include "MainForm.h"
#include "modMain.h"

#include <RegisterCommands.h>
#include <RegisterForms.h>
#include <RegisterResultForms.h>

#include <CSettings.h>

#include <Automation/Variant.h>
#include <Dao/Database.h>

#include <QFile>
#include <QTemporaryDir>

namespace {

const Gallery::Registration opened("MainForm-open", [](Gallery::Sample& sample) {
    static QTemporaryDir folder;
    const QString path = folder.path() + QStringLiteral("/Alpine Open 2026.mdb");
    QFile::remove(path);
    QFile::copy(sample.competitionPath, path);
    Dao::Database db = Dao::OpenDatabase(path);
    const int32_t formula = modMain::Formulas.Count() > 0 ? modMain::Formulas.Item(1)->FormulaID() : 0;
    db.Execute(QStringLiteral("UPDATE tblCompetition SET comFormulaID = ?1"), {Automation::Variant(formula)});
    db.Close();

    modMain::AppSettings->SaveShowForm(QStringLiteral("ReloadAtStart"), 0);
    // No window was closed before: the window takes the workspace's share of a first start.
    modMain::AppSettings->SaveFormState(QStringLiteral("CompetitionMDIForm"), QString());
    // The forms and commands as the program registers them at start-up, so that the menus and
    // buttons show as they do then.
    Forms::RegisterTopicForms();
    ResultWindows::RegisterTopicForms();
    Commands::RegisterCommands();
    CompetitionMDIForm::RegisterWindowFactory();
    auto frame = std::make_unique<MainForm>();
    frame->resize(1000, 680);
    frame->OpenCompetitionWindow(path);
    return std::unique_ptr<QWidget>(std::move(frame));
});

} // namespace
