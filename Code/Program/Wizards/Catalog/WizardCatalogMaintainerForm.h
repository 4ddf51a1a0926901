// Page 2 of the catalogue wizard: the name and address of the catalogue's maintainer, bound to
// the header record. Back keeps the entries without checking them.
#pragma once

#include <Common/WizardPage.h>

#include <memory>

class CWizardCatalog;
namespace Ui {
class WizardCatalogMaintainerForm;
}

class WizardCatalogMaintainerForm final : public CWizardBoundPageForm {
    Q_OBJECT
public:
    explicit WizardCatalogMaintainerForm(CWizardCatalog& wizard, QWidget* parent = nullptr);
    ~WizardCatalogMaintainerForm() override;

private:
    std::unique_ptr<Ui::WizardCatalogMaintainerForm> m_ui;
};
