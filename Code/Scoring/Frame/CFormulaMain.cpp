// The frame of a formula plug-in's main object (see CFormulaMain.h).
#include "CFormulaMain.h"

#include "CCompetitionResult.h"
#include "FormulaTools.h"
#include "modFormulaMain.h"

// The module's start procedure runs before the object is usable; if it raises, the constructor
// fails and no main object exists.
CFormulaMain::CFormulaMain(const FormulaIdentity& formula) : m_formula(formula)
{
    modMain::Main(formula);
}

int32_t CFormulaMain::FormulaID() const
{
    return m_formula.FormulaID;
}

QString CFormulaMain::FormulaName() const
{
    // The name is held as UTF-8 bytes and converted on every call.
    return QString::fromUtf8(m_formula.FormulaName);
}

std::shared_ptr<IVXFormulaCompWizard> CFormulaMain::CompetitionWizardForm()
{
    // Made only on the first request; when the factory returns null, as the frame's default does,
    // the test repeats on each call and null is handed out.
    if (!m_wizardPage)
        m_wizardPage = NewCompetitionWizardForm();
    return m_wizardPage;
}

std::shared_ptr<IVXFormulaCompProperties> CFormulaMain::CompetitionPropertiesForm()
{
    if (!m_competitionDialog)
        m_competitionDialog = NewCompetitionPropertiesForm();
    return m_competitionDialog;
}

std::shared_ptr<IVXFormulaTaskProperties> CFormulaMain::TaskPropertiesForm()
{
    if (!m_taskDialog)
        m_taskDialog = NewTaskPropertiesForm();
    return m_taskDialog;
}

// The same rounding as CCompetitionResult::RoundValue, so the main object and the calculator round
// alike.
double CFormulaMain::RoundValue(double d, enumRound t) const
{
    return modTools::RoundByKind(d, t);
}

QString CFormulaMain::FormatValue(double& d, enumRound e) const
{
    return modTools::FormatByKind(d, e);
}

std::shared_ptr<IVXFormulaTaskResult> CFormulaMain::TaskResultCalculator()
{
    // Every caller gets this one task calculator, so state set through one caller is seen by the
    // others.
    if (!m_taskResult)
        m_taskResult = NewTaskResult();
    return m_taskResult;
}

std::shared_ptr<IVXFormulaCompResult> CFormulaMain::CompetitionResultCalculator()
{
    if (!m_competitionResult)
        m_competitionResult = NewCompetitionResult();
    return m_competitionResult;
}

QString CFormulaMain::DefaultTaskParameter(const QString& strTaskType) const
{
    return modTools::GetDefaultTaskParameter(m_formula, strTaskType);
}

QString CFormulaMain::DefaultCompetitionParameter(int32_t lFAIClass) const
{
    return modTools::GetDefaultCompetitionParameter(m_formula, lFAIClass);
}

int32_t CFormulaMain::FormulaVersion(const QString& strParamCompetition) const
{
    // An empty text is read as the default with FAI class 0, as CCompetitionResult::Init reads it.
    const QString text =
        strParamCompetition.isEmpty() ? modTools::GetDefaultCompetitionParameter(m_formula, 0) : strParamCompetition;
    try {
        // The family decides the layout the text is split in; the version comes from whichever
        // layout was parsed.
        if (m_formula.Family == ParameterFamily::Gap) {
            modTools::GapCompetitionParameter p;
            modTools::SplitCompetitionParameter(text, p);
            return p.Version;
        }
        modTools::ShortCompetitionParameter p;
        modTools::SplitCompetitionParameter(text, p);
        return p.Version;
    } catch (...) {
        // A settings text the scoring run would refuse names no edition; the list says none.
        return 0;
    }
}

// The calculator keeps a reference to the identity, so the FormulaIdentity must outlive both this
// object and the calculator.
std::shared_ptr<IVXFormulaCompResult> CFormulaMain::NewCompetitionResult()
{
    return std::make_shared<CCompetitionResult>(m_formula);
}
