// Page 1 of the catalogue wizard (see WizardCatalogStartForm.h).
#include "WizardCatalogStartForm.h"

#include "CWizardCatalog.h"
#include "ui_WizardCatalogStartForm.h"

#include <modMain.h>

WizardCatalogStartForm::WizardCatalogStartForm(CWizardCatalog& wizard, QWidget* parent)
    : CWizardPageForm(wizard, parent), m_wizard(wizard), m_ui(std::make_unique<Ui::WizardCatalogStartForm>())
{
    m_ui->setupUi(this);
    SetupButtons(enumPagePlace::First);
    modMain::AppLanguage->LoadResStrings(this);
    m_binder.Init(this, wizard.CatalogDataObject());
    m_binder.SetFormFieldSizes();
    m_binder.Fill(0);
    // The New command set the busy pointer before the wizard started.
    modMain::AppBusyCursor().SetBusy(false);
}

WizardCatalogStartForm::~WizardCatalogStartForm() = default;

void WizardCatalogStartForm::Next()
{
    if (!CheckBoundControls(m_binder))
        return;
    m_wizard.setFileNameProposal(m_ui->txtName->text());
    m_binder.Save();
    Leave(enumWizardNext);
}
