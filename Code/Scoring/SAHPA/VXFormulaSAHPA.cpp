// The main object of the SAHPA formula module, "VXFormulaSAHPA.CMain", and the module's one
// exported creation function.
#include "CTaskResultSAHPA.h"
#include "CompetitionPropertiesFormSAHPA.h"
#include "mkavaPk.h"

#include <TaskPropertiesForm.h>

#include <CFormulaMain.h>
#include <Com/ObjectFactory.h>

namespace {

class CMain : public CFormulaMain {
public:
    CMain() : CFormulaMain(FormulaIdentities::SAHPA), m_ui(std::make_shared<SAHPA::UserInterface>()), m_maker(*this)
    {
        // A lookup that finds no file, or one that disagrees with the competition, asks, and Yes
        // makes the file here.
        m_ui->makeCrossReferenceFile = [this] { return m_maker.Make(); };
    }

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
    std::shared_ptr<IVXFormulaCompWizard> NewCompetitionWizardForm() override
    {
        return std::make_shared<SAHPA::WizardCompetitionForm>(*this, [this] { m_maker.Show(); });
    }
    std::shared_ptr<IVXFormulaCompProperties> NewCompetitionPropertiesForm() override
    {
        return std::make_shared<SAHPA::CompetitionPropertiesForm>(*this, [this] { m_maker.Show(); });
    }
    // The task settings are PWC's.
    std::shared_ptr<IVXFormulaTaskProperties> NewTaskPropertiesForm() override
    {
        return std::make_shared<PWC::TaskPropertiesForm>(*this);
    }

private:
    std::shared_ptr<SAHPA::UserInterface> m_ui;
    SAHPA::mkavaPk m_maker;
};

const Com::Registration mainObject(QStringLiteral("VXFormulaSAHPA.CMain"), [] { return new CMain; });

} // namespace

VX_COM_EXPORT_REGISTERED_CLASSES()
