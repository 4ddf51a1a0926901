// Page 7 of the competition wizard (see WizardCompetitionFileForm.h).
#include "WizardCompetitionFileForm.h"

#include "CWizardCompetition.h"
#include "ui_WizardCompetitionFileForm.h"

#include <Common/WizardFileName.h>

#include <modMain.h>

WizardCompetitionFileForm::WizardCompetitionFileForm(CWizardCompetition& wizard, QWidget* parent)
    : CWizardPageForm(wizard, parent), m_wizard(wizard), m_ui(std::make_unique<Ui::WizardCompetitionFileForm>())
{
    m_ui->setupUi(this);
    SetupButtons(enumPagePlace::Last);
    modMain::AppLanguage->LoadResStrings(this);
    // Shows either the competition name passed on by page 1's Next or the text this page's Back
    // saved.
    m_ui->txtFileName->setText(m_wizard.FileNameProposal());
}

WizardCompetitionFileForm::~WizardCompetitionFileForm() = default;

std::optional<QString> WizardCompetitionFileForm::Check()
{
    // Gives the full path in the data folder, or nothing after a message. Files open in the
    // program's windows are refused.
    return WizardFileName::Check(m_ui->txtFileName->text(), modMain::DataFolder, m_wizard.OpenPaths(), objectName());
}

void WizardCompetitionFileForm::Back()
{
    // Kept without a check, so the typed name comes back when the user returns to this page.
    m_wizard.setFileNameProposal(m_ui->txtFileName->text());
    Leave(enumWizardPrevious);
}

void WizardCompetitionFileForm::Finish()
{
    const std::optional<QString> path = Check();
    if (!path)
        return;
    // The path has to be stored before Leave, because Run builds the file from it after the wizard
    // closes.
    m_wizard.setCompetitionPath(*path);
    Leave(enumWizardFinish);
}
