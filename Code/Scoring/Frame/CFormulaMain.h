// The main object every formula plug-in offers as "<module>.CMain": identity, defaults, rounding
// and formatting, and the hand-out of its dialogs and calculators. A plug-in's CMain derives from
// this frame and says only how its calculators (and, with the windows, its dialogs) are made.
// Each object is made on the first request and the same one handed out on every later request,
// because the scoring runs and the report plug-ins rely on sharing one task calculator.
#pragma once

#include "FormulaIdentity.h"

#include <IVXFormula.h>

#include <memory>

class CFormulaMain : public IVXFormula {
public:
    // Runs the module's start procedure for the formula, which may raise.
    explicit CFormulaMain(const FormulaIdentity& formula);

    int32_t FormulaID() const override;
    QString FormulaName() const override;
    std::shared_ptr<IVXFormulaCompWizard> CompetitionWizardForm() override;
    std::shared_ptr<IVXFormulaCompProperties> CompetitionPropertiesForm() override;
    std::shared_ptr<IVXFormulaTaskProperties> TaskPropertiesForm() override;
    double RoundValue(double d, enumRound t) const override;
    QString FormatValue(double& d, enumRound e) const override;
    using IVXFormula::FormatValue;
    std::shared_ptr<IVXFormulaTaskResult> TaskResultCalculator() override;
    std::shared_ptr<IVXFormulaCompResult> CompetitionResultCalculator() override;
    QString DefaultTaskParameter(const QString& strTaskType) const override;
    QString DefaultCompetitionParameter(int32_t lFAIClass) const override;
    int32_t FormulaVersion(const QString& strParamCompetition) const override;

    const FormulaIdentity& Identity() const { return m_formula; }
    // The program's message box for the plug-in's windows; null until the program hands it over.
    Automation::IMessageBox* MessageBox() const { return m_messageBox; }

protected:
    virtual std::shared_ptr<IVXFormulaTaskResult> NewTaskResult() = 0;
    virtual std::shared_ptr<IVXFormulaCompResult> NewCompetitionResult();
    // The dialogs and the wizard page come with the plug-in's windows; until then there are none.
    virtual std::shared_ptr<IVXFormulaCompWizard> NewCompetitionWizardForm() { return nullptr; }
    virtual std::shared_ptr<IVXFormulaCompProperties> NewCompetitionPropertiesForm() { return nullptr; }
    virtual std::shared_ptr<IVXFormulaTaskProperties> NewTaskPropertiesForm() { return nullptr; }

private:
    const FormulaIdentity& m_formula;
    std::shared_ptr<IVXFormulaCompWizard> m_wizardPage;
    std::shared_ptr<IVXFormulaCompProperties> m_competitionDialog;
    std::shared_ptr<IVXFormulaTaskProperties> m_taskDialog;
    std::shared_ptr<IVXFormulaTaskResult> m_taskResult;
    std::shared_ptr<IVXFormulaCompResult> m_competitionResult;
};
