// The texts start-up asks of the language file and the report of a text missing (see
// StartupTexts.h).
#include "StartupTexts.h"

#include "modMain.h"

#include <LanguageChecks.h>

#include "Automation/UserInterface.h"

namespace modMain {

void WarnOfMissingTexts()
{
    LanguageChecks::setMissingTextReport([](const QString& file, const QString& section, const QString& key) {
        const QString what = QLatin1Char('[') + section + QLatin1Char(']') + (key.isEmpty() ? QString() : u' ' + key);
        // The file that lacks the texts may lack this one too: it is then told in English.
        QString text = AppLanguage
            ? AppLanguage->LoadString(QStringLiteral("Messages"), QStringLiteral("MessageLanguageTextMissing"))
            : QStringLiteral("?");
        if (text == QLatin1String("?"))
            text = QStringLiteral("The language file %s holds no texts for %s; the command shows \"?\" or nothing "
                                  "in their place. Reinstall the program or choose another language.");
        qsizetype at = 0;
        for (const QString& value : {file, what}) {
            at = text.indexOf(QStringLiteral("%s"), at);
            if (at < 0)
                break;
            text.replace(at, 2, value);
            at += value.size();
        }
        AppMessageBox().MsgBox(text, Automation::vbExclamation);
    });
}

const QStringList& LanguageSections()
{
    static const QStringList sections = {
        QStringLiteral("Main"),
        QStringLiteral("Global"),
        QStringLiteral("ProgressForm"),
        QStringLiteral("MainForm"),
        QStringLiteral("OptionsForm"),
        QStringLiteral("AboutForm"),
        QStringLiteral("Messages"),
        QStringLiteral("WaitForm"),
        QStringLiteral("AskOverwriteForm"),
        QStringLiteral("YesNoOptionalForm"),
        QStringLiteral("FileNewForm"),
        QStringLiteral("HelpDisplay"),
        QStringLiteral("HelpWindow"),
        QStringLiteral("AttributeForm"),
        QStringLiteral("AttributeValueForm"),
        QStringLiteral("ReportStringForm"),
        QStringLiteral("GliderForm"),
        QStringLiteral("OriginForm"),
        QStringLiteral("CompetitionMDIForm"),
        QStringLiteral("VXPositionControl"),
        QStringLiteral("CatalogForm"),
        QStringLiteral("CompetitionForm"),
        QStringLiteral("MeetDirForm"),
        QStringLiteral("PilotAddressForm"),
        QStringLiteral("PilotConfigForm"),
        QStringLiteral("PilotForm"),
        QStringLiteral("PilotAttributeValueForm"),
        QStringLiteral("TurnpointForm"),
        QStringLiteral("TaskForm"),
        QStringLiteral("TaskTurnpointForm"),
        QStringLiteral("VXExport"),
        QStringLiteral("ScoringForm"),
        QStringLiteral("SelectTaskForm"),
        QStringLiteral("ReportOutputForm"),
        QStringLiteral("PilotResultScoreForm"),
        QStringLiteral("PilotResultForm"),
        QStringLiteral("CWizardCompetition"),
        QStringLiteral("ReportStrings"),
        QStringLiteral("WizardCompetitionStartForm"),
        QStringLiteral("WizardCompetitionDirectorForm"),
        QStringLiteral("WizardCompetitionCatalogForm"),
        QStringLiteral("WizardCompetitionTurnpointForm"),
        QStringLiteral("WizardCompetitionInputConfigForm"),
        QStringLiteral("WizardCompetitionAttributesForm"),
        QStringLiteral("WizardCompetitionFileForm"),
        QStringLiteral("ImportForm"),
        QStringLiteral("ImportPilotForm"),
        QStringLiteral("ImportTurnpointForm"),
        QStringLiteral("CWizardCatalog"),
        QStringLiteral("WizardCatalogStartForm"),
        QStringLiteral("WizardCatalogMaintainerForm"),
        QStringLiteral("WizardCatalogFileForm"),
    };
    return sections;
}

} // namespace modMain
