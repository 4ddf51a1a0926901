// A formula plug-in for the tests: its main object reports the identifier it was built with and
// answers DefaultTaskParameter with the folder it was loaded from. Built as FakeNoContract, its
// main object offers no formula contract at all.
#include <IVXFormula.h>

#include <Com/Module.h>
#include <Com/ObjectFactory.h>

namespace {

#ifdef FAKE_NO_CONTRACT
class CMain : public virtual Com::IObject {};
#else
class CMain : public IVXFormula {
public:
    int32_t FormulaID() const override { return FAKE_FORMULA_ID; }
    QString FormulaName() const override { return QStringLiteral("Fake %1").arg(FAKE_FORMULA_ID); }
    std::shared_ptr<IVXFormulaCompWizard> CompetitionWizardForm() override { return nullptr; }
    std::shared_ptr<IVXFormulaCompProperties> CompetitionPropertiesForm() override { return nullptr; }
    std::shared_ptr<IVXFormulaTaskProperties> TaskPropertiesForm() override { return nullptr; }
    double RoundValue(double d, enumRound) const override { return d; }
    QString FormatValue(double& d, enumRound) const override { return QString::number(d); }
    std::shared_ptr<IVXFormulaTaskResult> TaskResultCalculator() override { return nullptr; }
    std::shared_ptr<IVXFormulaCompResult> CompetitionResultCalculator() override { return nullptr; }
    QString DefaultTaskParameter(const QString&) const override { return Com::ThisModuleFolder(); }
    QString DefaultCompetitionParameter(int32_t) const override { return QString(); }
};
#endif

const Com::Registration registration(QStringLiteral("VXFormulaFake.CMain"), [] { return new CMain; });

} // namespace

VX_COM_EXPORT_REGISTERED_CLASSES()
