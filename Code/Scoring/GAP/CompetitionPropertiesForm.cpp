// The GAP family's competition settings dialog (see CompetitionPropertiesForm.h).
#include "CompetitionPropertiesForm.h"

#include "GapParameterPanel.h"
#include "ui_CompetitionPropertiesForm.h"

std::unique_ptr<QDialog> CompetitionPropertiesForm::NewDialog() const
{
    return FormulaForms::MakeDialog<Ui::CompetitionPropertiesForm>();
}

std::unique_ptr<FormulaForms::ICompetitionPanel> CompetitionPropertiesForm::LoadPanel(QDialog* dialog,
                                                                                     const QString& parameter) const
{
    return GapParameterPanel::Load(dialog, m_main.Identity(), parameter);
}
