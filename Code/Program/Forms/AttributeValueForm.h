// One value of a user-defined pilot attribute. The attribute is chosen or typed by name (a new
// name adds the attribute); a stored value keeps its attribute.
#pragma once

#include "CSimpleForm.h"

#include <memory>

namespace Ui {
class AttributeValueForm;
}

class AttributeValueForm : public CSimpleForm {
    Q_OBJECT
public:
    explicit AttributeValueForm(QWidget* parent = nullptr);
    ~AttributeValueForm() override;

protected:
    Setup FormSetup() const override;
    void AfterLoad() override;

private:
    std::unique_ptr<Ui::AttributeValueForm> m_ui;
};
