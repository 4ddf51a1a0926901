// Start-up of the program and its program-wide values: the command line, the folders and files
// of the application folder, the language and settings objects kept for the program's lifetime,
// the formula plug-ins, the clipboard numbers of the record kinds, the report plug-in and its
// catalogue, the help file, and the program's message box, busy pointer and remark sink that
// every window and every plug-in is handed. Only start-up, the language switch and (for the two
// report keys) the report menu write these values; every window reads them.
#pragma once

#include <CLanguage.h>
#include <CReportCollection.h>
#include <CSettings.h>
#include <FormulaPlugins.h>
#include <IVXReportModule.h>

#include "Automation/UserInterface.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>

class MainForm;

namespace modMain {

// The program's values in one place. The program has one context, which start-up fills; the names
// below (modMain::AppFolder, ...) are references into it, so every window reads a value by its own
// name and a test puts the whole set aside and back with one ScopedProgramContext.
struct ProgramContext {
    int32_t LauncherThreadId = 0;
    bool RunningFromIDE = false;
    QString AppFolder;
    QString DataFolder;
    QString TemplatesFolder;
    QString TemplateDatabasePath;
    QString ReportsFolder;
    QString LanguageFileBase;
    QString WizardScratchPath;
    QString StandardCatalogPath;
    QString ImportLogPath;
    QString ReportTemplatesFolder;
    QString OutputFolder;
    QString HelpFilePath;
    std::shared_ptr<CLanguage> AppLanguage;
    std::shared_ptr<CSettings> AppSettings;
    // Replaced as a whole by the language switch: readers look them up each time.
    FormulaCollection Formulas;
    // None until a report plug-in is installed; the catalogue is then empty and the report menus
    // hide themselves.
    std::shared_ptr<IVXReportModule> ReportModule;
    std::shared_ptr<CReportCollection> ReportCatalogue = std::make_shared<CReportCollection>();
    QString TaskResultReportKey;
    QString CompetitionResultReportKey;
    int16_t ClipboardFormatReportString = 0;
    int16_t ClipboardFormatGlider = 0;
    int16_t ClipboardFormatOrigin = 0;
    int16_t ClipboardFormatAttribute = 0;
    int16_t ClipboardFormatAttributeValue = 0;
    int16_t ClipboardFormatPilot = 0;
    int16_t ClipboardFormatTurnpoint = 0;
    int16_t ClipboardFormatTask = 0;
    int16_t ClipboardFormatResult = 0;
    // The main window once start-up has shown it.
    QPointer<MainForm> AppMainForm;
};

extern int32_t& LauncherThreadId;
extern bool& RunningFromIDE;
extern QString& AppFolder;
extern QString& DataFolder;
extern QString& TemplatesFolder;
extern QString& TemplateDatabasePath;
extern QString& ReportsFolder;
extern QString& LanguageFileBase;
extern QString& WizardScratchPath;
extern QString& StandardCatalogPath;
extern QString& ImportLogPath;
extern QString& ReportTemplatesFolder;
extern QString& OutputFolder;
extern QString& HelpFilePath;
extern std::shared_ptr<CLanguage>& AppLanguage;
extern std::shared_ptr<CSettings>& AppSettings;
extern FormulaCollection& Formulas;
extern std::shared_ptr<IVXReportModule>& ReportModule;
extern std::shared_ptr<CReportCollection>& ReportCatalogue;
extern QString& TaskResultReportKey;
extern QString& CompetitionResultReportKey;
extern int16_t& ClipboardFormatReportString;
extern int16_t& ClipboardFormatGlider;
extern int16_t& ClipboardFormatOrigin;
extern int16_t& ClipboardFormatAttribute;
extern int16_t& ClipboardFormatAttributeValue;
extern int16_t& ClipboardFormatPilot;
extern int16_t& ClipboardFormatTurnpoint;
extern int16_t& ClipboardFormatTask;
extern int16_t& ClipboardFormatResult;
extern QPointer<MainForm>& AppMainForm;

// Puts the program's values aside for one scope and back when the scope ends, however it ends (a
// failed assertion, an exception): a test changes values through the scope, and the next test
// finds them as they were. Scopes nest; the inner one ends first. The objects the values hold
// (settings, language, catalogue) are shared, not copied: a test that changes one of them puts
// its own in place first.
class ScopedProgramContext {
public:
    // Keeps the values in force; the scope only puts them back.
    ScopedProgramContext();
    // Puts the given values in force (ProgramContext{} for a fresh start).
    explicit ScopedProgramContext(ProgramContext values);
    ~ScopedProgramContext();
    ScopedProgramContext(const ScopedProgramContext&) = delete;
    ScopedProgramContext& operator=(const ScopedProgramContext&) = delete;

    // The values in force, the same ones the names above reach.
    ProgramContext& operator*() const;
    ProgramContext* operator->() const;

private:
    ProgramContext m_saved;
};

// The folder "/RunFromIDE" selects: the application folder of the build tree, where a developer
// runs the program from without installing it. (The zero time is modTools::ZeroTime.)
QString DevelopmentFolder();

// The program's entry point: shows the splash window, reads the command line (the program's
// arguments, without the program's own name), fixes the values above and shows the main window.
// Any failure shows "Startup Error" and ends the program. programFolder is the folder of the
// program file.
void Main(const QStringList& arguments, const QString& programFolder);

// The items of the command line are its words; "/RunFromIDE" and "/PID:<number>" are read,
// exactly as written, anything else is ignored.
void ParseCommandLine(const QStringList& arguments);
// Every plug-in of the application folder, each given the program's message box and remark sink.
void LoadFormulaPlugins();
void RegisterClipboardFormats();
// The report plug-in "VXLLReport.so" of the application folder and its catalogue; without the
// file, no module and an empty catalogue. A file that is there and fails ends start-up.
void LoadReportModule();
// "Vexal<code>.html" of the application folder, else "VexalEng.html" there.
void SetHelpFile();

// The launcher named by "/PID:" is told once that the program has started, ended or failed to
// start. Linux has no thread message to post across processes: the notice does nothing but
// count, and clears LauncherThreadId so that it is given once.
void NotifyLauncher();
int LauncherNoticeCount();

// The program's own message box, busy pointer and remark sink. Tests put doubles in their place
// (null puts the program's own back).
Automation::IMessageBox& AppMessageBox();
// Makes a settings file that cannot be written a warning in the message box, once, instead of
// an error of the step that wrote it.
void WarnOfSettingsFailures();
void SetAppMessageBox(Automation::IMessageBox* box);
Automation::IBusyCursor& AppBusyCursor();
void SetAppBusyCursor(Automation::IBusyCursor* cursor);
Automation::IRemarkSink& AppRemarkSink();
void SetAppRemarkSink(Automation::IRemarkSink* sink);
// Shows the remarks collected by the program's own sink during a run in one box and clears them.
void ShowCollectedRemarks();

} // namespace modMain
