// The main object of the SAHPA formula module, "VXFormulaSAHPA.CMain", and the module's one
// exported creation function.
#include "CTaskResultSAHPA.h"

#include <CFormulaMain.h>
#include <Com/ObjectFactory.h>

namespace {

class CMain : public CFormulaMain {
public:
    CMain() : CFormulaMain(FormulaIdentities::SAHPA), m_ui(std::make_shared<SAHPA::UserInterface>()) {}

    // The calculator may exist before the program hands these over, so it reads them through m_ui.
    void setRemarkSink(Automation::IRemarkSink* sink) override
    {
        CFormulaMain::setRemarkSink(sink);
        m_ui->remarks = sink;
    }
    void setMessageBox(Automation::IMessageBox* box) override
    {
        CFormulaMain::setMessageBox(box);
        m_ui->messageBox = box;
    }

protected:
    std::shared_ptr<IVXFormulaTaskResult> NewTaskResult() override
    {
        return std::make_shared<SAHPA::CTaskResult>(Identity(), m_ui);
    }

private:
    std::shared_ptr<SAHPA::UserInterface> m_ui;
};

const Com::Registration mainObject(QStringLiteral("VXFormulaSAHPA.CMain"), [] { return new CMain; });

} // namespace

VX_COM_EXPORT_REGISTERED_CLASSES()
