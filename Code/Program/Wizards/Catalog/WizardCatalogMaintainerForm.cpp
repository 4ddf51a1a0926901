// Page 2 of the catalogue wizard (see WizardCatalogMaintainerForm.h).
#include "WizardCatalogMaintainerForm.h"

#include "CWizardCatalog.h"
#include "ui_WizardCatalogMaintainerForm.h"

#include <modMain.h>

WizardCatalogMaintainerForm::WizardCatalogMaintainerForm(CWizardCatalog& wizard, QWidget* parent)
    : CWizardPageForm(wizard, parent), m_wizard(wizard), m_ui(std::make_unique<Ui::WizardCatalogMaintainerForm>())
{
    m_ui->setupUi(this);
    SetupButtons(enumPagePlace::Middle);
    modMain::AppLanguage->LoadResStrings(this);
    m_binder.Init(this, wizard.CatalogDataObject());
    m_binder.SetFormFieldSizes();
    m_binder.Fill(0);
}

WizardCatalogMaintainerForm::~WizardCatalogMaintainerForm() = default;

void WizardCatalogMaintainerForm::Next()
{
    if (!CheckBoundControls(m_binder))
        return;
    m_binder.Save();
    Leave(enumWizardNext);
}

void WizardCatalogMaintainerForm::Back()
{
    m_binder.Save();
    Leave(enumWizardPrevious);
}
