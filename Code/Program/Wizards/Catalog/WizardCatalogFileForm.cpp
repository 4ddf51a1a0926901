// Page 3 of the catalogue wizard (see WizardCatalogFileForm.h).
#include "WizardCatalogFileForm.h"

#include "CWizardCatalog.h"
#include "ui_WizardCatalogFileForm.h"

#include <Common/WizardFileName.h>

#include <modMain.h>

WizardCatalogFileForm::WizardCatalogFileForm(CWizardCatalog& wizard, QWidget* parent)
    : CWizardPageForm(wizard, parent), m_wizard(wizard), m_ui(std::make_unique<Ui::WizardCatalogFileForm>())
{
    m_ui->setupUi(this);
    SetupButtons(enumPagePlace::Last);
    modMain::AppLanguage->LoadResStrings(this);
    m_ui->txtFileName->setText(m_wizard.FileNameProposal());
}

WizardCatalogFileForm::~WizardCatalogFileForm() = default;

std::optional<QString> WizardCatalogFileForm::Check()
{
    return WizardFileName::Check(m_ui->txtFileName->text(), modMain::DataFolder, m_wizard.OpenPaths(), objectName());
}

void WizardCatalogFileForm::Back()
{
    m_wizard.setFileNameProposal(m_ui->txtFileName->text());
    Leave(enumWizardPrevious);
}

void WizardCatalogFileForm::Finish()
{
    const std::optional<QString> path = Check();
    if (!path) {
        // The name is to be typed again.
        m_ui->txtFileName->setFocus();
        return;
    }
    m_wizard.setCatalogPath(*path);
    Leave(enumWizardFinish);
}
