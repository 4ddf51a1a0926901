// The program's services that the record forms and list views call: the language and settings
// objects, the message box, the busy pointer, the error box, the save question, the progress and
// overwrite windows, the help display and the read-only state of a finished competition. The
// program fills these at start-up with its own windows; tests put doubles in their place.
#pragma once

#include <Automation/UserInterface.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <memory>

class CLanguage;
class CSettings;
class QWidget;

namespace VXDatabase {
class CDatabase;
}

namespace FormServices {

struct Services {
    std::shared_ptr<CLanguage> language;
    std::shared_ptr<CSettings> settings;
    Automation::IMessageBox* messageBox = nullptr;
    Automation::IBusyCursor* busyCursor = nullptr;
    // The error box for the error being handled; called inside a catch block.
    std::function<void(const QString& title, const QString& source, bool resumable)> showUnhandledError;
    // The question window with its do-not-ask-again box: 6 Yes, 7 No, 2 Cancel.
    std::function<int(const QString& settingsTopic, const QString& message)> askYesNoOptional;
    std::function<std::unique_ptr<Automation::IProgress>()> newProgressForm;
    std::function<std::unique_ptr<Automation::IAskOverwrite>()> newAskOverwriteForm;
    std::function<void(int32_t helpContextID)> showHelp;
    std::function<void()> beep;
    // Disables every control of the form but those named, when the competition is finished.
    std::function<bool(VXDatabase::CDatabase* database, QWidget* form, const QStringList& keep)>
        disableControlsIfFinished;
};

// The services in use; the returned object is the one to fill.
Services& Current();

// Short forms of the calls; a service not filled in does nothing (and answers Yes or False).
CLanguage& Language();
CSettings& Settings();
int MsgBox(const QString& prompt, int style);
void SetBusy(bool busy);
void ShowUnhandledError(const QString& title, const QString& source, bool resumable);
int AskYesNoOptional(const QString& settingsTopic, const QString& message);
void ShowHelp(int32_t helpContextID);
void Beep();
bool DisableControlsIfFinished(VXDatabase::CDatabase* database, QWidget* form, const QStringList& keep);

} // namespace FormServices
