// Page 4 of the competition wizard: the catalogue whose gliders, attribute values, regions and
// report strings the new competition takes over, and the turnpoints chosen from it in the
// picker. The file must be a catalogue of the program; a catalogue kept for another FAI class
// than the competition's is used only when the user agrees (the standard catalogue always).
#pragma once

#include <Common/WizardPage.h>

#include <memory>

class CWizardCompetition;
namespace Ui {
class WizardCompetitionCatalogForm;
}

class WizardCompetitionCatalogForm : public CWizardPageForm {
    Q_OBJECT
public:
    explicit WizardCompetitionCatalogForm(CWizardCompetition& wizard, QWidget* parent = nullptr);
    ~WizardCompetitionCatalogForm() override;

    bool Check();

protected:
    void Next() override;
    void Back() override;

private:
    void cmdTurnpoints_Click();

    CWizardCompetition& m_wizard;
    std::unique_ptr<Ui::WizardCompetitionCatalogForm> m_ui;
};
