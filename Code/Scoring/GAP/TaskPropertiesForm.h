// The task settings dialog of the GAP family: which of the four scoring categories count in one task.
#pragma once

#include <FormulaForms.h>

class TaskPropertiesForm : public FormulaForms::CTaskProperties {
public:
    using CTaskProperties::CTaskProperties;

protected:
    std::unique_ptr<FormulaForms::ITaskWindow> NewWindow() const override;
};
