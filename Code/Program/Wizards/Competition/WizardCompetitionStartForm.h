// Page 1 of the competition wizard: name, location, dates, formula, FAI class, range, sponsor,
// sponsor graphic and comment of the competition record, bound through their Tags. Both dates
// propose today at every showing, also when the user comes back from a later page.
#pragma once

#include <Common/WizardPage.h>

#include <memory>

class CWizardCompetition;
namespace Ui {
class WizardCompetitionStartForm;
}

class WizardCompetitionStartForm : public CWizardBoundPageForm {
    Q_OBJECT
public:
    explicit WizardCompetitionStartForm(CWizardCompetition& wizard, QWidget* parent = nullptr);
    ~WizardCompetitionStartForm() override;

    void FillFormulaCombo();
    // True when the entries may be stored; else the message was shown and the page stays.
    bool Check() override;

protected:
    void Next() override;

private:
    CWizardCompetition& m_wizard;
    std::unique_ptr<Ui::WizardCompetitionStartForm> m_ui;
};
