// Page 3 of the catalogue wizard: the file name of the new catalogue in the data folder. Finish
// checks the name and sets the wizard's CatalogPath; Back keeps the name typed.
#pragma once

#include "CWizardCatalogPage.h"

#include <optional>

namespace Ui {
class WizardCatalogFileForm;
}

class WizardCatalogFileForm final : public CWizardCatalogPage {
    Q_OBJECT
public:
    explicit WizardCatalogFileForm(QWidget* parent = nullptr);
    ~WizardCatalogFileForm() override;

protected:
    void Form_Load() override;

private:
    // The full path of the new file, or nothing when the name is refused (said to the user).
    std::optional<QString> CheckFileName();

    std::unique_ptr<Ui::WizardCatalogFileForm> ui;
};
