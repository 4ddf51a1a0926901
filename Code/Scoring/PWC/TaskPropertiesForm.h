// The task settings dialog of PWC, which SAHPA shows as well: distance and speed points of a task.
#pragma once

#include <FormulaForms.h>

namespace PWC {

class TaskPropertiesForm : public FormulaForms::CTaskProperties {
public:
    using CTaskProperties::CTaskProperties;

protected:
    std::unique_ptr<FormulaForms::ITaskWindow> NewWindow() const override;
};

} // namespace PWC
