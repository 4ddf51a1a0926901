// Page 7 of the competition wizard: the name of the new file in the data folder. Finish builds
// the competition; a file of that name is replaced only when the user agrees, and never one
// open in a window of the program.
#pragma once

#include <Common/WizardPage.h>

#include <memory>

class CWizardCompetition;
namespace Ui {
class WizardCompetitionFileForm;
}

class WizardCompetitionFileForm : public CWizardPageForm {
    Q_OBJECT
public:
    explicit WizardCompetitionFileForm(CWizardCompetition& wizard, QWidget* parent = nullptr);
    ~WizardCompetitionFileForm() override;

    // The full path of the new file, or nothing when the page stays open.
    std::optional<QString> Check();

protected:
    void Back() override;
    void Finish() override;

private:
    CWizardCompetition& m_wizard;
    std::unique_ptr<Ui::WizardCompetitionFileForm> m_ui;
};
