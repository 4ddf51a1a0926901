// A glider model with its manufacturer and FAI class. A manufacturer typed that is not listed yet
// is added with the glider; a new glider starts with the competition's FAI class.
#pragma once

#include "CSimpleForm.h"

#include <memory>

namespace Ui {
class GliderForm;
}

class GliderForm : public CSimpleForm {
    Q_OBJECT
public:
    explicit GliderForm(QWidget* parent = nullptr);
    ~GliderForm() override;

protected:
    Setup FormSetup() const override;
    void AfterLoad() override;

private:
    std::unique_ptr<Ui::GliderForm> m_ui;
};
