// The main object of the GAP/DHV formula module, "VXFormulaGAPDHV.CMain", and the module's one exported
// creation function. The module scores with the GAP code switched to the GAP/DHV rules.
#include "CTaskResult.h"
#include "modGAP.h"

#include <CGapFormulaMain.h>
#include <Com/ObjectFactory.h>

namespace {

class CMain : public CGapFormulaMain {
public:
    CMain() : CGapFormulaMain(FormulaIdentities::GAPDHV) { modGAP::SetRules(modGAP::GapRules::GapDhv); }

protected:
    std::shared_ptr<IVXFormulaTaskResult> NewTaskResult() override
    {
        return std::make_shared<CTaskResult>(Identity());
    }
};

const Com::Registration mainObject(QStringLiteral("VXFormulaGAPDHV.CMain"), [] { return new CMain; });

} // namespace

VX_COM_EXPORT_REGISTERED_CLASSES()
