// The settings object and language texts a loaded module prepares once, from its own folder, on
// its first use, and shares between the objects it makes. Asking for them before the module has
// started raises the module's own error. A loaded module stays loaded while the program runs, so
// each later start (a main object made anew, as after the user chose another language) takes the
// language the settings now name; the objects already made read their texts from the same place.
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
    // keep what the first one read but switch the texts to the language saved since.
    void Start(const QString& folder, const QString& section, QString languageBase)
    {
        if (m_language && folder == m_folder && languageBase == m_languageBase) {
            const QString code = m_settings->GetLanguage();
            if (code != m_language->Language())
                m_language->setLanguage(code);
            return;
        }
        // The first start, or a start from another folder (the program's folder made anew, as
        // a test of each program folder does): that folder's settings and texts are read, in
        // the same objects, which the objects already made keep reading from.
        m_folder = folder;
        m_languageBase = languageBase;
        auto settings = m_settings ? std::move(m_settings) : std::make_unique<CSettings>();
        auto language = m_language ? std::move(m_language) : std::make_unique<CLanguage>();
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
    QString m_folder;       // as the start was given them
    QString m_languageBase;
};
