// The GAP family's page of the competition wizard: the competition dialog's settings and check,
// with the wizard's buttons.
#pragma once

#include <FormulaForms.h>

class WizardCompetitionForm : public FormulaForms::CCompetitionWizardPage {
public:
    using CCompetitionWizardPage::CCompetitionWizardPage;

protected:
    std::unique_ptr<FormulaForms::ICompetitionWindow> NewWindow() const override;
};
