// The task settings dialog of the GAP family: which of the four scoring categories count in one task.
#pragma once

#include <FormulaForms.h>

class TaskPropertiesForm : public FormulaForms::CTaskProperties {
public:
    using CTaskProperties::CTaskProperties;

protected:
    std::unique_ptr<QDialog> NewDialog() const override;
    void LoadFlags(QDialog* dialog, const QString& parameter, const QString& taskType) const override;
    std::optional<QString> ReadFlags(QDialog* dialog) const override;
};
