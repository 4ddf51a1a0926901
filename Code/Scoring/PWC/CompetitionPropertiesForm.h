// PWC's competition settings dialog: the minimum distance, the placing of equal scores and the
// formula's one edition.
#pragma once

#include <FormulaForms.h>

namespace PWC {

class CompetitionPropertiesForm : public FormulaForms::CCompetitionProperties {
public:
    using CCompetitionProperties::CCompetitionProperties;

protected:
    std::unique_ptr<FormulaForms::ICompetitionWindow> NewWindow() const override;
};

// PWC's page of the competition wizard: the dialog's settings and check with the wizard's buttons.
class WizardCompetitionForm : public FormulaForms::CCompetitionWizardPage {
public:
    using CCompetitionWizardPage::CCompetitionWizardPage;

protected:
    std::unique_ptr<FormulaForms::ICompetitionWindow> NewWindow() const override;
};

} // namespace PWC
