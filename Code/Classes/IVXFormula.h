// The main object of a formula plug-in, "<module name>.CMain", and with it the whole formula
// contract. The program keeps one per plug-in for its lifetime, keyed by the decimal text of
// FormulaID; competitions and report catalogue entries name their formula by that identifier.
// The contract holds no behaviour: the plug-ins implement it.
#pragma once

#include "IVXFormulaCompProperties.h"
#include "IVXFormulaCompResult.h"
#include "IVXFormulaCompWizard.h"
#include "IVXFormulaTaskProperties.h"
#include "IVXFormulaTaskResult.h"
#include "VXFormulaTypes.h"

#include <Automation/UserInterface.h>
#include <Com/Object.h>

#include <QString>

#include <cstdint>
#include <memory>

class IVXFormula : public virtual Com::IObject {
public:
    // Unique among the installed plug-ins.
    virtual int32_t FormulaID() const = 0;
    virtual QString FormulaName() const = 0;
    // The formula's page of the competition wizard; also a window of the plug-in.
    virtual std::shared_ptr<IVXFormulaCompWizard> CompetitionWizardForm() = 0;
    virtual std::shared_ptr<IVXFormulaCompProperties> CompetitionPropertiesForm() = 0;
    virtual std::shared_ptr<IVXFormulaTaskProperties> TaskPropertiesForm() = 0;
    virtual double RoundValue(double d, enumRound t) const = 0;
    // The text of d as a value of kind e; d is left holding the rounded value.
    virtual QString FormatValue(double& d, enumRound e) const = 0;
    // The text alone, for a caller that keeps its own value.
    QString FormatValue(const double& d, enumRound e) const
    {
        double rounded = d;
        return FormatValue(rounded, e);
    }
    // The same object on every call for the plug-in's lifetime: the report plug-ins read
    // ReportFields from it right after a scoring run without calling Init again.
    virtual std::shared_ptr<IVXFormulaTaskResult> TaskResultCalculator() = 0;
    virtual std::shared_ptr<IVXFormulaCompResult> CompetitionResultCalculator() = 0;
    // Default settings texts for a task of the type keyword and for a competition of the class.
    virtual QString DefaultTaskParameter(const QString& strTaskType) const = 0;
    virtual QString DefaultCompetitionParameter(int32_t lFAIClass) const = 0;
    // The edition of the rules that a competition's settings text chooses (GAP 2002, GAP/DHV 98),
    // which the result lists print beside the formula's name; an empty text gives the default's.
    virtual int32_t FormulaVersion(const QString& /*strParamCompetition*/) const { return 0; }

    // Where the formula's remarks on a scoring pass go, and the box for the rare question it must
    // ask; the program sets both once after loading the plug-in. Without them a plug-in keeps
    // quiet and takes the question's default answer.
    virtual void setRemarkSink(Automation::IRemarkSink* sink) { m_remarkSink = sink; }
    virtual void setMessageBox(Automation::IMessageBox* box) { m_messageBox = box; }

protected:
    Automation::IRemarkSink* m_remarkSink = nullptr;
    Automation::IMessageBox* m_messageBox = nullptr;
};
