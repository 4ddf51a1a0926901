// Page 5 of the competition wizard: which optional pilot fields the competition asks for, eight
// switches of the competition record. The region needs the nation; clearing the birthdate is
// warned about, since pilots of one name are then told apart by nothing else.
#pragma once

#include <Common/WizardPage.h>

#include <memory>

class CWizardCompetition;
namespace Ui {
class WizardCompetitionInputConfigForm;
}

class WizardCompetitionInputConfigForm : public CWizardBoundPageForm {
    Q_OBJECT
public:
    explicit WizardCompetitionInputConfigForm(CWizardCompetition& wizard, QWidget* parent = nullptr);
    ~WizardCompetitionInputConfigForm() override;

private:
    void chkNation_Click();
    void chkBirthdate_Click();

    std::unique_ptr<Ui::WizardCompetitionInputConfigForm> m_ui;
};
