// The meet director's address of the competition record, edited on the competition form's
// binder; the address reaches the file with the competition form's OK.
#pragma once

#include "CBinderSubDialog.h"

#include <memory>

namespace Ui {
class MeetDirForm;
}

class MeetDirForm : public CBinderSubDialog {
    Q_OBJECT
public:
    explicit MeetDirForm(QWidget* parent = nullptr);
    ~MeetDirForm() override;

protected:
    void FormLoad() override;
    void cmdOK_Click() override;

private:
    std::unique_ptr<Ui::MeetDirForm> m_ui;
};
