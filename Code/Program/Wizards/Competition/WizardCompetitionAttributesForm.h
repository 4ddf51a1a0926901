// Page 6 of the competition wizard: up to four pilot attributes, chosen from the attributes of
// the catalogue named on page 4 or typed anew. The catalogue is open while the page is.
#pragma once

#include <Common/WizardPage.h>

#include <CDatabase.h>

#include <Dao/Recordset.h>

#include <memory>

class CWizardCompetition;
namespace Ui {
class WizardCompetitionAttributesForm;
}

class WizardCompetitionAttributesForm : public CWizardBoundPageForm {
    Q_OBJECT
public:
    explicit WizardCompetitionAttributesForm(CWizardCompetition& wizard, QWidget* parent = nullptr);
    ~WizardCompetitionAttributesForm() override;

    // No name typed into two boxes, letter case told apart.
    bool Check() override;

private:
    std::unique_ptr<Ui::WizardCompetitionAttributesForm> m_ui;
    VXDatabase::CDatabase m_catalog;
    Dao::Recordset m_attributes;
};
