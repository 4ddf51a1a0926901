// Page 1 of the catalogue wizard: the catalogue's name, default FAI class, date of creation and
// comment, bound to the header record. Next proposes the name as the file name.
#pragma once

#include <Common/WizardPage.h>

#include <memory>

class CWizardCatalog;
namespace Ui {
class WizardCatalogStartForm;
}

class WizardCatalogStartForm final : public CWizardBoundPageForm {
    Q_OBJECT
public:
    explicit WizardCatalogStartForm(CWizardCatalog& wizard, QWidget* parent = nullptr);
    ~WizardCatalogStartForm() override;

protected:
    void Next() override;

private:
    CWizardCatalog& m_wizard;
    std::unique_ptr<Ui::WizardCatalogStartForm> m_ui;
};
