// Page 3 of the catalogue wizard: the file name of the new catalogue in the data folder. Finish
// checks the name and sets the wizard's CatalogPath; Back keeps the name typed.
#pragma once

#include <Common/WizardPage.h>

#include <memory>
#include <optional>

class CWizardCatalog;
namespace Ui {
class WizardCatalogFileForm;
}

class WizardCatalogFileForm final : public CWizardPageForm {
    Q_OBJECT
public:
    explicit WizardCatalogFileForm(CWizardCatalog& wizard, QWidget* parent = nullptr);
    ~WizardCatalogFileForm() override;

protected:
    void Back() override;
    void Finish() override;

private:
    // The full path of the new file, or nothing when the name is refused (said to the user).
    std::optional<QString> Check();

    CWizardCatalog& m_wizard;
    std::unique_ptr<Ui::WizardCatalogFileForm> m_ui;
};
