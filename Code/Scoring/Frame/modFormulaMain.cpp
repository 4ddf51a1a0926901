// The start procedure of a formula module and the state it prepares (see modFormulaMain.h).
#include "modFormulaMain.h"

#include <CModuleTexts.h>
#include <Com/Module.h>
#include <modTools.h>

namespace modMain {

namespace {

CModuleTexts& State()
{
    static CModuleTexts state(Automation::vbObjectError + 1, QStringLiteral("modMain"),
                              QStringLiteral("The formula module has not been started"));
    return state;
}

} // namespace

void Main(const FormulaIdentity& formula)
{
    const QString folder = Com::ThisModuleFolder();
    State().Start(folder, QLatin1String(formula.MessageTitle), folder + QLatin1String(formula.LanguageFileBase));
}

CSettings& AppSettings()
{
    return State().Settings();
}

CLanguage& AppLanguage()
{
    return State().Language();
}

double TimeOrZero(const Automation::Variant& value)
{
    if (value.IsNull() || value.IsEmpty())
        return modTools::ZeroTime.value;
    return Automation::CDate(value).value;
}

} // namespace modMain
