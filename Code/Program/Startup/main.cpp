// The program: the application object, then start-up, then the main window's event loop.
#include "CompetitionMDIForm.h"
#include "modMain.h"

#include <RegisterCommands.h>
#include <RegisterForms.h>
#include <RegisterResultForms.h>
#include <RegisterWizards.h>
#include <Common/WizardScratch.h>
#include <ScoringFolder.h>

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vexal"));
    QApplication::setApplicationVersion(QStringLiteral("6.0.0"));
    // The windows the main window opens: one competition window per file, and the record
    // forms by topic that it opens in turn.
    Forms::RegisterTopicForms();
    CompetitionMDIForm::RegisterWindowFactory();
    ResultWindows::RegisterTopicForms();
    // The wizards and import dialogs, then the commands that offer them and the report run.
    Wizards::RegisterWizards();
    Commands::RegisterCommands();
    // What a run killed while it scored a list in a copy of its file left behind.
    Commands::ScoringFolder::RemoveLeftovers();
    modMain::Main(QApplication::arguments().mid(1), QApplication::applicationDirPath());
    // What a wizard run of a copy killed since left in the data folder, which start-up has
    // just found; the scratch files of every copy still running stay.
    if (!modMain::WizardScratchPath.isEmpty())
        CWizardScratchFile::RemoveLeftovers(modMain::WizardScratchPath);
    return QApplication::exec();
}
