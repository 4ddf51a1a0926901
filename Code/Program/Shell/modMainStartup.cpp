// modMain::Main, the start-up that ends by showing the main window: it stands with the main
// window in the shell, over the program-wide values and the other start-up steps (modMain.cpp of
// the window services).
#include "modMain.h"

#include "MainForm.h"
#include "StartupForm.h"
#include "StartupTexts.h"
#include "TextInputGuard.h"
#include "modErrorBox.h"

#include "Automation/Variant.h"
#include "Com/ObjectFactory.h"
#include "ControlLibrary.h"
#include "LanguageChecks.h"
#include "modTools.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace modMain {

namespace {

const QString kSource = QStringLiteral("Vexal.modMain.Main");

// The paths in the order they depend on each other. The folders are spelt as the build lays out
// the application folder (Linux names are case-sensitive); the template database lies in its own
// folder beside the data folder.
void DerivePaths()
{
    DataFolder = AppFolder + QStringLiteral("/Data");
    TemplatesFolder = AppFolder + QStringLiteral("/Templates");
    TemplateDatabasePath = TemplatesFolder + QStringLiteral("/Template.mdb");
    ReportsFolder = AppFolder + QStringLiteral("/Reports");
    LanguageFileBase = AppFolder + QStringLiteral("/VXLang");
    WizardScratchPath = DataFolder + QStringLiteral("/__new__.mdb");
    StandardCatalogPath = DataFolder + QStringLiteral("/Standard Catalog.mdb");
    ImportLogPath = AppFolder + QStringLiteral("/Import.log");
    ReportTemplatesFolder = ReportsFolder + QStringLiteral("/Templates");
    OutputFolder = AppFolder + QStringLiteral("/Output");
}

// A file cut short (a copy that broke off, a translation of an older version) passes the check
// of the main window's texts, and then a command whose window finds no texts does nothing.
void CheckLanguageSections()
{
    const QStringList missing = LanguageChecks::MissingSections(*AppLanguage, LanguageSections());
    if (missing.isEmpty())
        return;
    constexpr qsizetype named = 6;
    QString list = QLatin1Char('[') + missing.mid(0, named).join(QStringLiteral("], [")) + QLatin1Char(']');
    if (missing.size() > named)
        list += QStringLiteral(" and %1 more").arg(missing.size() - named);
    Automation::Raise(53, kSource,
                      QStringLiteral("The language file %1 is incomplete: it lacks %2 of the %3 sections of the "
                                     "program's texts (%4); reinstall the program.")
                          .arg(AppLanguage->File())
                          .arg(missing.size())
                          .arg(LanguageSections().size())
                          .arg(list));
}

} // namespace

void Main(const QStringList& arguments, const QString& programFolder)
{
    StartupForm* splash = nullptr;
    try {
        splash = new StartupForm;
        splash->show();
        splash->repaint();
        QCoreApplication::processEvents();

        LauncherThreadId = 0;
        AppFolder.clear();
        RunningFromIDE = false;
        ParseCommandLine(arguments);
        AppLanguage = Com::CreateObject<CLanguage>(QStringLiteral("VXClasses.CLanguage"));
        AppSettings = Com::CreateObject<CSettings>(QStringLiteral("VXClasses.CSettings"));
        if (AppFolder.isEmpty())
            AppFolder = programFolder;
        if (!QDir::setCurrent(AppFolder))
            Automation::Raise(76, kSource, QStringLiteral("Path not found: %1").arg(AppFolder));
        DerivePaths();
        AppSettings->setPath(AppFolder);
        QString base = LanguageFileBase;
        AppLanguage->Init(QStringLiteral("Vexal "), AppSettings->GetLanguage(), base);
        // Without its texts every menu reads "?" and no message can say anything.
        if (!QFileInfo(AppLanguage->File()).isFile())
            Automation::Raise(53, kSource,
                              QStringLiteral("The language file %1 is missing; reinstall the program.").arg(AppLanguage->File()));
        if (AppLanguage->LoadString(QStringLiteral("MainForm"), QStringLiteral("frmCaption")) == QLatin1String("?"))
            Automation::Raise(53, kSource,
                              QStringLiteral("The language file %1 is broken: it holds none of the program's texts; "
                                             "reinstall the program.")
                                  .arg(AppLanguage->File()));
        CheckLanguageSections();
        WarnOfMissingLanguageKeys();
        WarnOfSettingsFailures();
        WarnOfMissingTexts();
        // An error inside the position control's own event handlers reaches the error box too.
        VXControls::SetErrorReporter([](const Automation::Error& error) {
            modTools::ShowUnhandledError(error, QStringLiteral("Unexpected error"),
                                         QStringLiteral("VXControls.VXPositionControl"), true);
        });
        LoadFormulaPlugins();
        RegisterClipboardFormats();
        TextInputGuard::Install();
        LoadReportModule();
        SetHelpFile();

        delete splash;
        splash = nullptr;
        auto* frame = new MainForm;
        frame->setAttribute(Qt::WA_DeleteOnClose);
        AppMainForm = frame;
        frame->show();
    } catch (...) {
        delete splash;
        NotifyLauncher();
        modTools::ShowUnhandledError(QStringLiteral("Startup Error"), kSource, false);
    }
}

} // namespace modMain
