// Page 3 of the competition wizard (see WizardCompetitionDirectorForm.h).
#include "WizardCompetitionDirectorForm.h"

#include "CWizardCompetition.h"
#include "ui_WizardCompetitionDirectorForm.h"


WizardCompetitionDirectorForm::WizardCompetitionDirectorForm(CWizardCompetition& wizard, QWidget* parent)
    : CWizardBoundPageForm(wizard, parent), m_ui(std::make_unique<Ui::WizardCompetitionDirectorForm>())
{
    // The record is bound after setupUi, because Bind needs the controls to exist; no recordset is
    // passed, since this page offers no choices from a catalogue.
    m_ui->setupUi(this);
    SetupButtons(enumPagePlace::Middle);
    Bind(wizard.CompetitionDataObject());
}

WizardCompetitionDirectorForm::~WizardCompetitionDirectorForm() = default;

