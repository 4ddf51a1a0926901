// The task settings dialog of PWC, which SAHPA shows as well: distance and speed points of a task.
#pragma once

#include <FormulaForms.h>

namespace PWC {

class TaskPropertiesForm : public FormulaForms::CTaskProperties {
public:
    using CTaskProperties::CTaskProperties;

protected:
    std::unique_ptr<QDialog> NewDialog() const override;
    void LoadFlags(QDialog* dialog, const QString& parameter, const QString& taskType) const override;
    std::optional<QString> ReadFlags(QDialog* dialog) const override;
};

} // namespace PWC
