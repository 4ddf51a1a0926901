// The program-wide values and the steps of start-up that the windows below the main window call
// again (the plug-ins for a new language); Main itself, which shows the main window, is in
// modMainStartup.cpp of the shell (see modMain.h).
#include "modMain.h"
#include "modToolsGui.h"

#include "ProgramServices.h"
#include "modErrorBox.h"
#include "modHelp.h"

#include "Automation/Variant.h"
#include "SettingsBound.h"
#include "Clipboard/ClipboardFormats.h"
#include "Com/Module.h"
#include "Com/ObjectFactory.h"
#include "modTools.h"

#include <QFileInfo>

#include <cmath>
#include <utility>

namespace modMain {

namespace {

// The one context of the program. It stays at one address for the program's lifetime, so the
// references below are bound once; a scoped override copies values in and out of it.
ProgramContext g_context;

} // namespace

int32_t& LauncherThreadId = g_context.LauncherThreadId;
bool& RunningFromIDE = g_context.RunningFromIDE;
QString& AppFolder = g_context.AppFolder;
QString& DataFolder = g_context.DataFolder;
QString& TemplatesFolder = g_context.TemplatesFolder;
QString& TemplateDatabasePath = g_context.TemplateDatabasePath;
QString& ReportsFolder = g_context.ReportsFolder;
QString& LanguageFileBase = g_context.LanguageFileBase;
QString& WizardScratchPath = g_context.WizardScratchPath;
QString& StandardCatalogPath = g_context.StandardCatalogPath;
QString& ImportLogPath = g_context.ImportLogPath;
QString& ReportTemplatesFolder = g_context.ReportTemplatesFolder;
QString& OutputFolder = g_context.OutputFolder;
QString& HelpFilePath = g_context.HelpFilePath;
std::shared_ptr<CLanguage>& AppLanguage = g_context.AppLanguage;
std::shared_ptr<CSettings>& AppSettings = g_context.AppSettings;
FormulaCollection& Formulas = g_context.Formulas;
std::shared_ptr<IVXReportModule>& ReportModule = g_context.ReportModule;
std::shared_ptr<CReportCollection>& ReportCatalogue = g_context.ReportCatalogue;
QString& TaskResultReportKey = g_context.TaskResultReportKey;
QString& CompetitionResultReportKey = g_context.CompetitionResultReportKey;
int16_t& ClipboardFormatReportString = g_context.ClipboardFormatReportString;
int16_t& ClipboardFormatGlider = g_context.ClipboardFormatGlider;
int16_t& ClipboardFormatOrigin = g_context.ClipboardFormatOrigin;
int16_t& ClipboardFormatAttribute = g_context.ClipboardFormatAttribute;
int16_t& ClipboardFormatAttributeValue = g_context.ClipboardFormatAttributeValue;
int16_t& ClipboardFormatPilot = g_context.ClipboardFormatPilot;
int16_t& ClipboardFormatTurnpoint = g_context.ClipboardFormatTurnpoint;
int16_t& ClipboardFormatTask = g_context.ClipboardFormatTask;
int16_t& ClipboardFormatResult = g_context.ClipboardFormatResult;
QPointer<MainForm>& AppMainForm = g_context.AppMainForm;

ScopedProgramContext::ScopedProgramContext()
    : m_saved(g_context)
{
}

ScopedProgramContext::ScopedProgramContext(ProgramContext values)
    : m_saved(std::exchange(g_context, std::move(values)))
{
}

ScopedProgramContext::~ScopedProgramContext()
{
    g_context = std::move(m_saved);
}

ProgramContext& ScopedProgramContext::operator*() const
{
    return g_context;
}

ProgramContext* ScopedProgramContext::operator->() const
{
    return &g_context;
}

namespace {

int g_launcherNotices = 0;

CProgramMessageBox g_messageBox;
CProgramBusyCursor g_busyCursor;
CProgramRemarkSink g_remarkSink;
Automation::IMessageBox* g_messageBoxInUse = &g_messageBox;
Automation::IBusyCursor* g_busyCursorInUse = &g_busyCursor;
Automation::IRemarkSink* g_remarkSinkInUse = &g_remarkSink;

const QString kSource = QStringLiteral("Vexal.modMain.Main");

// "/PID:" takes the leading number of the rest, rounded to a whole number; a number beyond 32
// bits fails start-up as the old conversion did.
int32_t ThreadIdOf(const QString& text)
{
    const double value = std::nearbyint(Automation::Val(text));
    if (value > 2147483647.0 || value < -2147483648.0)
        Automation::Raise(Automation::errOverflow, kSource, Automation::ErrorDescription(Automation::errOverflow));
    return static_cast<int32_t>(value);
}

} // namespace

QString DevelopmentFolder()
{
    return QStringLiteral(VX_DEVELOPMENT_FOLDER);
}

void WarnOfSettingsFailures()
{
    // A settings file that cannot be written (a full disk) is told once, not as an error at every
    // window that closes; the close goes on with its other steps.
    CSettings::setWriteFailureReport([](const QString&, const QString& why) {
        AppMessageBox().MsgBox(AppLanguage->BuildMessage(QStringLiteral("MessageSettingsNotWritten"), why),
                               Automation::vbExclamation);
    });
    // A settings file of megabytes is told once too; the program goes on with its defaults.
    SettingsBound::setOversizeReport([](const QString& file, qint64 bytes) {
        if (!AppLanguage)
            return;
        const QString megabytes = QString::number(double(bytes) / double(1 << 20), 'f', 1);
        AppMessageBox().MsgBox(AppLanguage->BuildMessage(QStringLiteral("MessageSettingsTooLarge"), file, megabytes),
                               Automation::vbExclamation);
    });
}

void ParseCommandLine(const QStringList& arguments)
{
    // The old command line was one text split at every blank; an argument holding blanks is
    // split the same way.
    const QStringList items = arguments.join(u' ').split(u' ');
    for (const QString& item : items) {
        if (item == QLatin1String("/RunFromIDE")) {
            AppFolder = DevelopmentFolder();
            RunningFromIDE = true;
        } else if (item.startsWith(QLatin1String("/PID:"))) {
            LauncherThreadId = ThreadIdOf(item.mid(5));
        }
    }
}

void LoadFormulaPlugins()
{
    Formulas = FormulaCollection();
    Formulas = ::LoadFormulaPlugins(AppFolder);
    for (int i = 1; i <= Formulas.Count(); ++i) {
        Formulas.Item(i)->setMessageBox(&AppMessageBox());
        Formulas.Item(i)->setRemarkSink(&AppRemarkSink());
    }
}

void RegisterClipboardFormats()
{
    const std::pair<const char*, int16_t*> formats[] = {
        {"VXReportString", &ClipboardFormatReportString},
        {"VXGlider", &ClipboardFormatGlider},
        {"VXOrigin", &ClipboardFormatOrigin},
        {"VXUserAttribute", &ClipboardFormatAttribute},
        {"VXUserAttributeValue", &ClipboardFormatAttributeValue},
        {"VXPilot", &ClipboardFormatPilot},
        {"VXTurnpoint", &ClipboardFormatTurnpoint},
        {"VXTask", &ClipboardFormatTask},
        {"VXResult", &ClipboardFormatResult},
    };
    for (const auto& [name, number] : formats)
        *number = Clipboard::RegisterClipboardFormat(QLatin1String(name));
}

void LoadReportModule()
{
    ReportModule.reset();
    ReportCatalogue = std::make_shared<CReportCollection>();
    const QString path = AppFolder + QStringLiteral("/VXLLReport.so");
    auto module = Com::QueryInterface<IVXReportModule>(Com::Module::Load(path)->CreateObject(QStringLiteral("CMain")),
                                                       QStringLiteral("VXLLReport.CMain"));
    module->Init(AppFolder, QString());
    ReportModule = module;
    if (std::shared_ptr<CReportCollection> catalogue = module->ReportCollection())
        ReportCatalogue = catalogue;
}

void SetHelpFile()
{
    const QString code = AppLanguage ? AppLanguage->Language() : QString();
    if (RunningFromIDE) {
        HelpFilePath = QStringLiteral("./Help/") + code + QStringLiteral("/Vexal") + code + QStringLiteral(".qch");
    } else {
        HelpFilePath = AppFolder + QStringLiteral("/Vexal") + code + QStringLiteral(".qch");
        if (!modTools::FileExists(HelpFilePath))
            HelpFilePath = AppFolder + QStringLiteral("/VexalEng.qch");
    }
    modHelp::InstallHelpKey();
    modTools::KeepWindowsOnScreen();
}

void NotifyLauncher()
{
    if (LauncherThreadId == 0)
        return;
    // Windows posted a quit message to the launcher's thread here; no such launcher exists for
    // this program on Linux.
    ++g_launcherNotices;
    LauncherThreadId = 0;
}

int LauncherNoticeCount()
{
    return g_launcherNotices;
}

Automation::IMessageBox& AppMessageBox()
{
    return *g_messageBoxInUse;
}

void SetAppMessageBox(Automation::IMessageBox* box)
{
    g_messageBoxInUse = box ? box : &g_messageBox;
}

Automation::IBusyCursor& AppBusyCursor()
{
    return *g_busyCursorInUse;
}

void SetAppBusyCursor(Automation::IBusyCursor* cursor)
{
    g_busyCursorInUse = cursor ? cursor : &g_busyCursor;
}

Automation::IRemarkSink& AppRemarkSink()
{
    return *g_remarkSinkInUse;
}

void SetAppRemarkSink(Automation::IRemarkSink* sink)
{
    g_remarkSinkInUse = sink ? sink : &g_remarkSink;
}

void ShowCollectedRemarks()
{
    g_remarkSink.ShowCollected(AppMessageBox());
}

} // namespace modMain
