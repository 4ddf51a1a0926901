// How the pilots of one competition are entered: which optional fields the pilot form shows,
// the competition's four pilot attributes and the catalogue file in which new pilots are looked
// up. Every value is a field of the competition record, edited on the competition form's binder
// and stored with the competition form's OK; the dialog opens the named catalogue only to check
// it, through a database object of its own.
#pragma once

#include "CBinderSubDialog.h"

#include <memory>

namespace Ui {
class PilotConfigForm;
}

class PilotConfigForm : public CBinderSubDialog {
    Q_OBJECT
public:
    explicit PilotConfigForm(QWidget* parent = nullptr);
    ~PilotConfigForm() override;

    // The dialog's checks before its values are written into the competition record.
    bool Check();

protected:
    void FormLoad() override;
    void cmdOK_Click() override;

private:
    bool CheckDoubleAttributes();
    bool CheckCatalogDatabase();
    void chkNation_Click();
    void chkBirthdate_Click();
    void cmdBrowse_Click();
    // The competition's class as the parent form shows it: its list position plus one.
    int ParentFAIClass() const;

    std::unique_ptr<Ui::PilotConfigForm> m_ui;
};
