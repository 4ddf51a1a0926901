// Page 1 of the catalogue wizard: the catalogue's name, default FAI class, date of creation and
// comment, bound to the header record. Next proposes the name as the file name.
#pragma once

#include "CWizardCatalogPage.h"

namespace Ui {
class WizardCatalogStartForm;
}

class WizardCatalogStartForm final : public CWizardCatalogPage {
    Q_OBJECT
public:
    explicit WizardCatalogStartForm(QWidget* parent = nullptr);
    ~WizardCatalogStartForm() override;

protected:
    void Form_Load() override;

private:
    std::unique_ptr<Ui::WizardCatalogStartForm> ui;
};
