// Page 2 of the catalogue wizard: the name and address of the catalogue's maintainer, bound to
// the header record. Back keeps the entries without checking them.
#pragma once

#include "CWizardCatalogPage.h"

namespace Ui {
class WizardCatalogMaintainerForm;
}

class WizardCatalogMaintainerForm final : public CWizardCatalogPage {
    Q_OBJECT
public:
    explicit WizardCatalogMaintainerForm(QWidget* parent = nullptr);
    ~WizardCatalogMaintainerForm() override;

protected:
    void Form_Load() override;

private:
    std::unique_ptr<Ui::WizardCatalogMaintainerForm> ui;
};
