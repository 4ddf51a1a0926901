// The export module's shared state (see modExportMain.h).
#include "modExportMain.h"

#include <CModuleTexts.h>

#include <Automation/Error.h>

namespace VXExport::modExportMain {

namespace {

CModuleTexts& State()
{
    static CModuleTexts state(Automation::errObjectNotSet, QStringLiteral("VXExport.modExportMain"),
                              QStringLiteral("The export module has not been started."));
    return state;
}

} // namespace

void Main(const QString& folder)
{
    State().Start(folder, QStringLiteral("Export"), folder + QStringLiteral("/VXLang"));
}

CSettings& AppSettings()
{
    return State().Settings();
}

CLanguage& AppLanguage()
{
    return State().Language();
}

} // namespace VXExport::modExportMain
