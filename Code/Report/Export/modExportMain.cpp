// The export module's shared state (see modExportMain.h).
#include "modExportMain.h"

#include <CLanguage.h>
#include <CSettings.h>

#include <Automation/Error.h>

#include <memory>

namespace VXExport::modExportMain {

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
    Automation::Raise(Automation::errObjectNotSet, QStringLiteral("VXExport.modExportMain"),
                      QStringLiteral("The export module has not been started."));
}

} // namespace

void Main(const QString& folder)
{
    LibraryState& state = State();
    if (state.language)
        return;
    auto settings = std::make_unique<CSettings>();
    auto language = std::make_unique<CLanguage>();
    settings->setPath(folder);
    QString base = folder + QStringLiteral("/VXLang");
    language->Init(QStringLiteral("Export"), settings->GetLanguage(), base);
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

} // namespace VXExport::modExportMain
