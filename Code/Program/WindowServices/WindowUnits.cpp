// The distance unit in the program's windows (see WindowUnits.h).
#include "WindowUnits.h"

#include "modMain.h"

#include <CLanguage.h>
#include <CSettings.h>
#include <modTools.h>
#include <modUnits.h>

#include <QTreeWidget>

namespace WindowUnits {

bool ShowsMiles()
{
    return modMain::AppSettings && modMain::AppSettings->GetDistanceUnit() != 0;
}

void SetHeadings(QTreeWidget* list, bool miles)
{
    if (!list || !modMain::AppLanguage)
        return;
    const CLanguage& language = *modMain::AppLanguage;
    const QString name = list->objectName();
    const QString key = name + (miles ? QStringLiteral("Miles") : QString());
    // The section is the form's name, and a list may stand in frames and pages of its form.
    for (const QWidget* form = list->parentWidget(); form; form = form->parentWidget()) {
        if (language.LoadString(form->objectName(), name) == QLatin1String("?"))
            continue;
        if (language.LoadString(form->objectName(), key) != QLatin1String("?"))
            language.LoadControlResString(form->objectName(), list, key);
        return;
    }
}

QString ValueText(const Automation::Variant& stored, bool miles, const QString& pattern)
{
    return modTools::FormatValueOrEmpty(miles ? modTools::KilometresToMiles(stored) : stored, pattern);
}

} // namespace WindowUnits
