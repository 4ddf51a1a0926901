// The name of a user-defined pilot attribute.
#pragma once

#include "CSimpleForm.h"

#include <memory>

namespace Ui {
class AttributeForm;
}

class AttributeForm : public CSimpleForm {
    Q_OBJECT
public:
    explicit AttributeForm(QWidget* parent = nullptr);
    // Defined in the source file, where Ui::AttributeForm is a complete type that std::unique_ptr
    // can delete.
    ~AttributeForm() override;

protected:
    Setup FormSetup() const override;

private:
    std::unique_ptr<Ui::AttributeForm> m_ui;
};
