// The main object of the PWC formula module, "VXFormulaPWC.CMain", and the module's one exported
// creation function.
#include "CTaskResult.h"
#include "CompetitionPropertiesForm.h"
#include "TaskPropertiesForm.h"

#include <CFormulaMain.h>
#include <Com/ObjectFactory.h>

namespace {

class CMain : public CFormulaMain {
public:
    CMain() : CFormulaMain(FormulaIdentities::PWC) {}

protected:
    std::shared_ptr<IVXFormulaTaskResult> NewTaskResult() override
    {
        return std::make_shared<PWC::CTaskResult>(Identity());
    }
    std::shared_ptr<IVXFormulaCompWizard> NewCompetitionWizardForm() override
    {
        return std::make_shared<PWC::WizardCompetitionForm>(*this);
    }
    std::shared_ptr<IVXFormulaCompProperties> NewCompetitionPropertiesForm() override
    {
        return std::make_shared<PWC::CompetitionPropertiesForm>(*this);
    }
    std::shared_ptr<IVXFormulaTaskProperties> NewTaskPropertiesForm() override
    {
        return std::make_shared<PWC::TaskPropertiesForm>(*this);
    }
};

const Com::Registration mainObject(QStringLiteral("VXFormulaPWC.CMain"), [] { return new CMain; });

} // namespace

VX_COM_EXPORT_REGISTERED_CLASSES()
