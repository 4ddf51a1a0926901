// A region of a nation, chosen from the nations' list.
#pragma once

#include "CSimpleForm.h"

#include <memory>

namespace Ui {
class OriginForm;
}

class OriginForm : public CSimpleForm {
    Q_OBJECT
public:
    explicit OriginForm(QWidget* parent = nullptr);
    ~OriginForm() override;

protected:
    Setup FormSetup() const override;

private:
    std::unique_ptr<Ui::OriginForm> m_ui;
};
