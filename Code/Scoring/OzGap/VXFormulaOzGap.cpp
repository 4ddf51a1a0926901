// The main object of the OzGap formula module, "VXFormulaOzGap.CMain", and the module's one exported
// creation function. The module scores with the GAP code switched to the OzGap rules.
#include "CTaskResult.h"
#include "modGAP.h"

#include <CGapFormulaMain.h>
#include <Com/ObjectFactory.h>

namespace {

class CMain : public CGapFormulaMain {
public:
    CMain() : CGapFormulaMain(FormulaIdentities::OzGap) { modGAP::SetRules(modGAP::GapRules::OzGap); }

protected:
    std::shared_ptr<IVXFormulaTaskResult> NewTaskResult() override
    {
        return std::make_shared<CTaskResult>(Identity());
    }
};

const Com::Registration mainObject(QStringLiteral("VXFormulaOzGap.CMain"), [] { return new CMain; });

} // namespace

VX_COM_EXPORT_REGISTERED_CLASSES()
