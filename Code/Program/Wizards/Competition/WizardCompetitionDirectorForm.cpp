// Page 3 of the competition wizard (see WizardCompetitionDirectorForm.h).
#include "WizardCompetitionDirectorForm.h"

#include "CWizardCompetition.h"
#include "ui_WizardCompetitionDirectorForm.h"

#include <modMain.h>

WizardCompetitionDirectorForm::WizardCompetitionDirectorForm(CWizardCompetition& wizard, QWidget* parent)
    : CWizardPageForm(wizard, parent), m_ui(std::make_unique<Ui::WizardCompetitionDirectorForm>())
{
    m_ui->setupUi(this);
    SetupButtons(enumPagePlace::Middle);
    modMain::AppLanguage->LoadResStrings(this);
    m_binder.Init(this, wizard.CompetitionDataObject());
    m_binder.SetFormFieldSizes();
    m_binder.Fill(0);
}

WizardCompetitionDirectorForm::~WizardCompetitionDirectorForm() = default;

void WizardCompetitionDirectorForm::Next()
{
    if (!Check())
        return;
    m_binder.Save();
    Leave(enumWizardNext);
}

void WizardCompetitionDirectorForm::Back()
{
    m_binder.Save();
    Leave(enumWizardPrevious);
}
