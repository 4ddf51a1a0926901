// The start procedure of a formula module and the state it prepares (see modMain.h).
#include "modMain.h"

#include <CLanguage.h>
#include <CSettings.h>
#include <Com/Module.h>
#include <modTools.h>

#include <memory>

namespace modMain {

namespace {

struct LibraryState {
    std::unique_ptr<CSettings> settings;
    std::unique_ptr<CLanguage> language;
};

LibraryState& State()
{
    static LibraryState state;
    return state;
}

[[noreturn]] void NotStarted()
{
    Automation::Raise(Automation::vbObjectError + 1, QStringLiteral("modMain"),
                      QStringLiteral("The formula module has not been started"));
}

} // namespace

void Main(const FormulaIdentity& formula)
{
    LibraryState& state = State();
    if (state.language)
        return;
    auto language = std::make_unique<CLanguage>();
    auto settings = std::make_unique<CSettings>();
    const QString folder = Com::ThisModuleFolder();
    settings->setPath(folder);
    QString base = folder + QLatin1String(formula.LanguageFileBase);
    language->Init(QLatin1String(formula.MessageTitle), settings->GetLanguage(), base);
    state.settings = std::move(settings);
    state.language = std::move(language);
}

CSettings& AppSettings()
{
    if (!State().settings)
        NotStarted();
    return *State().settings;
}

CLanguage& AppLanguage()
{
    if (!State().language)
        NotStarted();
    return *State().language;
}

double TimeOrZero(const Automation::Variant& value)
{
    if (value.IsNull() || value.IsEmpty())
        return modTools::ZeroTime.value;
    return Automation::CDate(value).value;
}

} // namespace modMain
