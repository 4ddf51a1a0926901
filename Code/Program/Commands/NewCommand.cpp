#include "NewCommand.h"

#include "FileNewForm.h"

#include <CommandIds.h>
#include <ICompetitionWindow.h>
#include <MainForm.h>
#include <NewFileWizards.h>
#include <modErrorBox.h>
#include <modMain.h>

#include <CLanguage.h>

#include <Automation/Error.h>
#include <Automation/UserInterface.h>

#include <QDir>
#include <QStringList>

namespace Commands {

void RegisterNewCommand()
{
    const bool any = NewFileWizards::Registry::IsRegistered(NewFileWizards::Kind::Competition) ||
                     NewFileWizards::Registry::IsRegistered(NewFileWizards::Kind::Catalog);
    MainForm::RegisterCommand(CommandIds::mnuFileNew, any ? MainForm::Command(&mnuFileNew_Click) : nullptr);
}

void mnuFileNew_Click(MainForm& frame)
{
    int32_t fileType = 0;
    {
        FileNewForm form(&frame);
        form.Show();
        fileType = form.FileType();
    }
    if (fileType == 0)
        return;
    std::unique_ptr<INewFileWizard> wizard = NewFileWizards::Create(static_cast<NewFileWizards::Kind>(fileType));
    if (!wizard)
        return;

    // The wizard will not build its file under one of these: the window would go on writing
    // into the file that the new one replaced.
    QStringList openPaths;
    for (ICompetitionWindow* window : frame.CompetitionWindows())
        openPaths << window->DatabasePath();
    wizard->SetOpenPaths(openPaths);

    // The wizard's first page gives the normal pointer back once it is shown.
    modMain::AppBusyCursor().SetBusy(true);
    int32_t state = 0;
    try {
        state = wizard->Run();
    } catch (...) {
        // Only this file was not made, and the wizard has cleaned up after itself: the director
        // reads why (the innermost cause is the one he can change) and may start again; nothing
        // of the program is in doubt, so nothing offers to end it.
        const Automation::Error cause = Automation::InnermostCause(modTools::CurrentError());
        modMain::AppBusyCursor().SetBusy(false);
        // The sentence ends with its own full stop.
        QString why = Automation::ReadableErrorText(cause.Description());
        while (why.endsWith(QLatin1Char('.')))
            why.chop(1);
        // Once the last page took a name, the director reads which of his files was not made,
        // whatever file the cause names (the scratch file he never chose among them).
        const QString chosen = wizard->NewPath();
        modMain::AppMessageBox().MsgBox(
            chosen.isEmpty() ? modMain::AppLanguage->BuildMessage(QStringLiteral("MessageNewFileNotMade"), why)
                             : modMain::AppLanguage->BuildMessage(QStringLiteral("MessageNewFileNotMadeAs"),
                                                                  QDir::toNativeSeparators(chosen), why),
            Automation::vbExclamation);
        return;
    }
    // A wizard that ended before it showed a page leaves no hourglass behind.
    modMain::AppBusyCursor().SetBusy(false);
    if (state == 1)
        frame.OpenCompetitionWindow(wizard->NewPath());
}

} // namespace Commands
