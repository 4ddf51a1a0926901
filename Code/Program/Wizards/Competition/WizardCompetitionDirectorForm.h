// Page 3 of the competition wizard: the meet director's name and address in the competition
// record, bound through their Tags; Back keeps what was typed without a check.
#pragma once

#include <Common/WizardPage.h>

#include <memory>

class CWizardCompetition;
namespace Ui {
class WizardCompetitionDirectorForm;
}

class WizardCompetitionDirectorForm : public CWizardBoundPageForm {
    Q_OBJECT
public:
    explicit WizardCompetitionDirectorForm(CWizardCompetition& wizard, QWidget* parent = nullptr);
    ~WizardCompetitionDirectorForm() override;

private:
    std::unique_ptr<Ui::WizardCompetitionDirectorForm> m_ui;
};
