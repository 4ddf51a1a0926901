// The GAP family's competition settings dialog (see CompetitionPropertiesForm.h).
#include "CompetitionPropertiesForm.h"

#include "GapParameterPanel.h"
#include "ui_CompetitionPropertiesForm.h"

std::unique_ptr<FormulaForms::ICompetitionWindow> CompetitionPropertiesForm::NewWindow() const
{
    return std::make_unique<GapCompetitionWindow<Ui::CompetitionPropertiesForm>>(m_main.Identity());
}
