// The GAP family's page of the competition wizard (see WizardCompetitionForm.h).
#include "WizardCompetitionForm.h"

#include "GapParameterPanel.h"
#include "ui_WizardCompetitionForm.h"

std::unique_ptr<FormulaForms::ICompetitionWindow> WizardCompetitionForm::NewWindow() const
{
    return std::make_unique<GapCompetitionWindow<Ui::WizardCompetitionForm>>(m_main.Identity());
}
