// The main object's frame for the modules of the GAP family: the shared frame with the family's
// dialogs and wizard page, each module showing them with its own texts and settings.
#pragma once

#include "CompetitionPropertiesForm.h"
#include "TaskPropertiesForm.h"
#include "WizardCompetitionForm.h"

#include <CFormulaMain.h>

class CGapFormulaMain : public CFormulaMain {
public:
    using CFormulaMain::CFormulaMain;

protected:
    std::shared_ptr<IVXFormulaCompWizard> NewCompetitionWizardForm() override
    {
        return std::make_shared<::WizardCompetitionForm>(*this);
    }
    std::shared_ptr<IVXFormulaCompProperties> NewCompetitionPropertiesForm() override
    {
        return std::make_shared<::CompetitionPropertiesForm>(*this);
    }
    std::shared_ptr<IVXFormulaTaskProperties> NewTaskPropertiesForm() override
    {
        return std::make_shared<::TaskPropertiesForm>(*this);
    }
};
