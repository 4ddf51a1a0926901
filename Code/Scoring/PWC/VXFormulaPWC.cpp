// The main object of the PWC formula module, "VXFormulaPWC.CMain", and the module's one exported
// creation function.
#include "CTaskResult.h"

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
};

const Com::Registration mainObject(QStringLiteral("VXFormulaPWC.CMain"), [] { return new CMain; });

} // namespace

VX_COM_EXPORT_REGISTERED_CLASSES()
