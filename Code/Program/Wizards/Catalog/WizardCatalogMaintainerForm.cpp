#include "WizardCatalogMaintainerForm.h"

#include "CWizardCatalog.h"

#include "ui_WizardCatalogMaintainerForm.h"

#include <MainFormServices.h>

#include <CLanguage.h>

WizardCatalogMaintainerForm::WizardCatalogMaintainerForm(QWidget* parent)
    : CWizardCatalogPage(parent), ui(std::make_unique<Ui::WizardCatalogMaintainerForm>())
{
    ui->setupUi(this);
    OnClick("cmdNext", [this] {
        if (!CheckBoundControls())
            return;
        Binder()->Save();
        Leave(enumWizardNext);
    });
    OnClick("cmdBack", [this] {
        Binder()->Save();
        Leave(enumWizardPrevious);
    });
    OnClick("cmdCancel", [this] { Leave(enumWizardCancel); });
}

WizardCatalogMaintainerForm::~WizardCatalogMaintainerForm() = default;

void WizardCatalogMaintainerForm::Form_Load()
{
    Shell::Language().LoadResStrings(this);
    BindHeaderRecord();
}
