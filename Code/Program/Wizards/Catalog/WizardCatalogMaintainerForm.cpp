// Page 2 of the catalogue wizard (see WizardCatalogMaintainerForm.h).
#include "WizardCatalogMaintainerForm.h"

#include "CWizardCatalog.h"
#include "ui_WizardCatalogMaintainerForm.h"

WizardCatalogMaintainerForm::WizardCatalogMaintainerForm(CWizardCatalog& wizard, QWidget* parent)
    : CWizardBoundPageForm(wizard, parent), m_ui(std::make_unique<Ui::WizardCatalogMaintainerForm>())
{
    m_ui->setupUi(this);
    SetupButtons(enumPagePlace::Middle);
    Bind(wizard.CatalogDataObject());
}

WizardCatalogMaintainerForm::~WizardCatalogMaintainerForm() = default;
