// SAHPA's competition settings dialog and wizard page. Both show the stored minimum distance in the
// unit of the settings and keep it exactly when its box is left as it was, write the formula
// version 1, check nothing, show the module's own version and offer to make the cross-reference
// file of licence grades and categories.
#pragma once

#include <FormulaForms.h>

#include <functional>

namespace SAHPA {

class CompetitionPropertiesForm : public FormulaForms::CCompetitionProperties {
public:
    CompetitionPropertiesForm(const CFormulaMain& main, std::function<void()> showMaker)
        : CCompetitionProperties(main), m_showMaker(std::move(showMaker))
    {
    }

protected:
    std::unique_ptr<FormulaForms::ICompetitionWindow> NewWindow() const override;

private:
    std::function<void()> m_showMaker;
};

class WizardCompetitionForm : public FormulaForms::CCompetitionWizardPage {
public:
    WizardCompetitionForm(const CFormulaMain& main, std::function<void()> showMaker)
        : CCompetitionWizardPage(main), m_showMaker(std::move(showMaker))
    {
    }

protected:
    std::unique_ptr<FormulaForms::ICompetitionWindow> NewWindow() const override;

private:
    std::function<void()> m_showMaker;
};

// "<major>.<minor>.<revision>" of the module's build.
QString ModuleVersion();

} // namespace SAHPA
