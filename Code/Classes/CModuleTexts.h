// The settings object and language texts a loaded module prepares once, from its own folder, on
// its first use, and shares between the objects it makes. Asking for them before the module has
// started raises the module's own error.
#pragma once

#include "CLanguage.h"
#include "CSettings.h"

#include <Automation/Error.h>

#include <QString>

#include <cstdint>
#include <memory>

class CModuleTexts {
public:
    CModuleTexts(int32_t notStartedNumber, QString source, QString notStartedText)
        : m_notStartedNumber(notStartedNumber), m_source(std::move(source)), m_notStartedText(std::move(notStartedText))
    {
    }

    // Reads the settings of folder and the language file languageBase under section; later calls
    // keep what the first one read.
    void Start(const QString& folder, const QString& section, QString languageBase)
    {
        if (m_language)
            return;
        auto settings = std::make_unique<CSettings>();
        auto language = std::make_unique<CLanguage>();
        settings->setPath(folder);
        language->Init(section, settings->GetLanguage(), languageBase);
        m_settings = std::move(settings);
        m_language = std::move(language);
    }

    CSettings& Settings() const
    {
        if (!m_settings)
            NotStarted();
        return *m_settings;
    }

    CLanguage& Language() const
    {
        if (!m_language)
            NotStarted();
        return *m_language;
    }

private:
    [[noreturn]] void NotStarted() const { Automation::Raise(m_notStartedNumber, m_source, m_notStartedText); }

    int32_t m_notStartedNumber;
    QString m_source;
    QString m_notStartedText;
    std::unique_ptr<CSettings> m_settings;
    std::unique_ptr<CLanguage> m_language;
};
