// A pilot's address, edited on the pilot form's binder. A changed address marks the pilot form's
// record changed, so that the form asks to save it before it moves to another pilot.
#pragma once

#include "CBinderSubDialog.h"

#include <memory>

namespace Ui {
class PilotAddressForm;
}

class PilotAddressForm : public CBinderSubDialog {
    Q_OBJECT
public:
    explicit PilotAddressForm(QWidget* parent = nullptr);
    ~PilotAddressForm() override;

protected:
    void FormLoad() override;
    void cmdOK_Click() override;

private:
    std::unique_ptr<Ui::PilotAddressForm> m_ui;
};
