/*
 * Reaches the program's services through one function-local static Services object, which is
 * created on first use and which the program fills through Current. Language and Settings raise an
 * object-not-set error when their pointer is empty. Every other call checks its member first, and
 * when it is empty does nothing or answers a fixed value: vbOK, vbYes or false.
 */
#include "FormServices.h"

#include <CLanguage.h>
#include <CSettings.h>

#include <Automation/Error.h>

namespace FormServices {

Services& Current()
{
    static Services services;
    return services;
}

CLanguage& Language()
{
    if (!Current().language)
        Automation::Raise(Automation::errObjectNotSet, QStringLiteral("Vexal.FormServices"),
                          QStringLiteral("The language object is not set."));
    return *Current().language;
}

CSettings& Settings()
{
    if (!Current().settings)
        Automation::Raise(Automation::errObjectNotSet, QStringLiteral("Vexal.FormServices"),
                          QStringLiteral("The settings object is not set."));
    return *Current().settings;
}

int MsgBox(const QString& prompt, int style)
{
    return Current().messageBox ? Current().messageBox->MsgBox(prompt, style) : Automation::vbOK;
}

void SetBusy(bool busy)
{
    if (Current().busyCursor)
        Current().busyCursor->SetBusy(busy);
}

void ShowUnhandledError(const QString& title, const QString& source, bool resumable)
{
    // The busy pointer is turned off even when no error box is set, so an error never leaves it
    // showing.
    SetBusy(false);
    if (Current().showUnhandledError)
        Current().showUnhandledError(title, source, resumable);
}

int AskYesNoOptional(const QString& settingsTopic, const QString& message)
{
    // With no question window set, the answer is Yes, as though the user had agreed.
    return Current().askYesNoOptional ? Current().askYesNoOptional(settingsTopic, message) : Automation::vbYes;
}

void ShowHelp(int32_t helpContextID)
{
    if (Current().showHelp)
        Current().showHelp(helpContextID);
}

void Beep()
{
    if (Current().beep)
        Current().beep();
}

bool DisableControlsIfFinished(VXDatabase::CDatabase* database, QWidget* form, const QStringList& keep)
{
    return Current().disableControlsIfFinished ? Current().disableControlsIfFinished(database, form, keep) : false;
}

} // namespace FormServices
