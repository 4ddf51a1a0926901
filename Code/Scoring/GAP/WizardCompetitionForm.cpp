// The GAP family's page of the competition wizard (see WizardCompetitionForm.h).
#include "WizardCompetitionForm.h"

#include "GapParameterPanel.h"
#include "ui_WizardCompetitionForm.h"

std::unique_ptr<QDialog> WizardCompetitionForm::NewDialog() const
{
    return FormulaForms::MakeDialog<Ui::WizardCompetitionForm>();
}

std::unique_ptr<FormulaForms::ICompetitionPanel> WizardCompetitionForm::LoadPanel(QDialog* dialog,
                                                                                 const QString& parameter) const
{
    return GapParameterPanel::Load(dialog, m_main.Identity(), parameter);
}
