// Page 6 of the competition wizard (see WizardCompetitionAttributesForm.h).
#include "WizardCompetitionAttributesForm.h"

#include "CWizardCompetition.h"
#include "ui_WizardCompetitionAttributesForm.h"

#include <CIntelliCombo.h>
#include <NaturalKey.h>
#include <modMain.h>

#include <array>

WizardCompetitionAttributesForm::WizardCompetitionAttributesForm(CWizardCompetition& wizard, QWidget* parent)
    : CWizardBoundPageForm(wizard, parent), m_ui(std::make_unique<Ui::WizardCompetitionAttributesForm>())
{
    m_ui->setupUi(this);
    SetupButtons(enumPagePlace::Middle);
    for (QComboBox* box : {m_ui->cboAttribute1, m_ui->cboAttribute2, m_ui->cboAttribute3, m_ui->cboAttribute4})
        (new CIntelliCombo(this))->setCombo(box);
    m_catalog.setPath(wizard.CatalogPath());
    m_catalog.OpenDB();
    m_attributes = m_catalog.DatabaseObject().OpenRecordset(QStringLiteral("lvwAttribute"), Dao::dbOpenDynaset);
    Bind(wizard.CompetitionDataObject(), {m_attributes});
}

WizardCompetitionAttributesForm::~WizardCompetitionAttributesForm()
{
    try {
        m_attributes.Close();
        m_catalog.CloseDB();
    } catch (...) {
        // Only read from; nothing of the user's is lost when closing it fails.
    }
}

bool WizardCompetitionAttributesForm::Check()
{
    const std::array<QComboBox*, 4> boxes = {m_ui->cboAttribute1, m_ui->cboAttribute2, m_ui->cboAttribute3,
                                             m_ui->cboAttribute4};
    for (size_t i = 0; i < boxes.size(); ++i) {
        const Automation::Variant name(boxes[i]->currentText());
        if (VXDatabase::NaturalKey::Folded(name).isEmpty())
            continue;
        // As the file finds an attribute by its name: "Club" and "CLUB " are one attribute, and
        // two slots of it would overwrite each other's values.
        for (size_t j = 0; j < boxes.size(); ++j)
            if (j != i && VXDatabase::NaturalKey::SameText(Automation::Variant(boxes[j]->currentText()), name)) {
                modMain::AppBusyCursor().SetBusy(false);
                ShowMessage(QStringLiteral("MessageCompetitionDoubleAttributes"),
                            Automation::vbExclamation | Automation::vbOKOnly);
                boxes[i]->setFocus();
                return false;
            }
    }
    return true;
}

