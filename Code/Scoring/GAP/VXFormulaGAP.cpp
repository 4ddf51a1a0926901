// The main object of the GAP formula module, "VXFormulaGAP.CMain", and the module's one
// exported creation function.
#include "CTaskResult.h"

#include <CGapFormulaMain.h>
#include <Com/ObjectFactory.h>

namespace {

class CMain : public CGapFormulaMain {
public:
    CMain() : CGapFormulaMain(FormulaIdentities::GAP) {}

protected:
    std::shared_ptr<IVXFormulaTaskResult> NewTaskResult() override
    {
        return std::make_shared<CTaskResult>(Identity());
    }
};

const Com::Registration mainObject(QStringLiteral("VXFormulaGAP.CMain"), [] { return new CMain; });

} // namespace

VX_COM_EXPORT_REGISTERED_CLASSES()
