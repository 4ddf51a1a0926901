// Page 1 of the catalogue wizard (see WizardCatalogStartForm.h).
#include "WizardCatalogStartForm.h"

#include "CWizardCatalog.h"
#include "ui_WizardCatalogStartForm.h"

#include <modMain.h>

WizardCatalogStartForm::WizardCatalogStartForm(CWizardCatalog& wizard, QWidget* parent)
    : CWizardBoundPageForm(wizard, parent), m_wizard(wizard), m_ui(std::make_unique<Ui::WizardCatalogStartForm>())
{
    m_ui->setupUi(this);
    SetupButtons(enumPagePlace::First);
    Bind(wizard.CatalogDataObject());
    // The New command set the busy pointer before the wizard started.
    modMain::AppBusyCursor().SetBusy(false);
}

WizardCatalogStartForm::~WizardCatalogStartForm() = default;

void WizardCatalogStartForm::Next()
{
    if (!Check())
        return;
    m_wizard.setFileNameProposal(m_ui->txtName->text());
    m_binder.Save();
    Leave(enumWizardNext);
}
