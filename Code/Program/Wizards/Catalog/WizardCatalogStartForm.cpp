#include "WizardCatalogStartForm.h"

#include "CWizardCatalog.h"

#include "ui_WizardCatalogStartForm.h"

#include <MainFormServices.h>

#include <CLanguage.h>

#include <Automation/UserInterface.h>

WizardCatalogStartForm::WizardCatalogStartForm(QWidget* parent)
    : CWizardCatalogPage(parent), ui(std::make_unique<Ui::WizardCatalogStartForm>())
{
    ui->setupUi(this);
    OnClick("cmdNext", [this] {
        if (!CheckBoundControls())
            return;
        Wizard().setFileNameProposal(ui->txtName->text());
        Binder()->Save();
        Leave(enumWizardNext);
    });
    OnClick("cmdCancel", [this] { Leave(enumWizardCancel); });
}

WizardCatalogStartForm::~WizardCatalogStartForm() = default;

void WizardCatalogStartForm::Form_Load()
{
    Shell::Language().LoadResStrings(this);
    BindHeaderRecord();
    // The New command set the busy pointer before the wizard started.
    Shell::BusyCursor()->SetBusy(false);
}
