#include "MainFormServices.h"

#include "IMainWindow.h"
#include "modErrorBox.h"
#include "modHelp.h"
#include "modMain.h"

namespace Shell {

namespace {

HelpDisplay& Display()
{
    static HelpDisplay display;
    return display;
}

} // namespace

void ShowHelp(int context)
{
    if (Display())
        Display()(context);
    else
        modHelp::ShowHelp(IMainWindow::Instance() ? IMainWindow::Instance()->Widget() : nullptr, context);
}

void SetHelpDisplay(HelpDisplay display)
{
    Display() = std::move(display);
}

void ShowUnhandledError(const Automation::Error& error, const QString& message, const QString& source, bool resume)
{
    modTools::ShowUnhandledError(error, message, source, resume);
}

void Guard(const QString& source, const std::function<void()>& handler)
{
    modTools::Guarded(source, handler);
}

bool ReloadPlugins()
{
    // The plug-ins in use stay aside until the new ones are all made, and come back when one
    // of them fails, so the program never goes on with a half-made set.
    const FormulaCollection formulas = modMain::Formulas;
    const std::shared_ptr<IVXReportModule> reportModule = modMain::ReportModule;
    const std::shared_ptr<CReportCollection> reportCatalogue = modMain::ReportCatalogue;
    try {
        modMain::LoadReportModule();
        modMain::LoadFormulaPlugins();
        return true;
    } catch (...) {
        const Automation::Error error = modTools::CurrentError();
        modMain::Formulas = formulas;
        modMain::ReportModule = reportModule;
        modMain::ReportCatalogue = reportCatalogue;
        ShowUnhandledError(error, QStringLiteral("Cannot change the language"),
                           QStringLiteral("Vexal.MainForm.mnuToolsLanguage_Click"), true);
        return false;
    }
}

} // namespace Shell
