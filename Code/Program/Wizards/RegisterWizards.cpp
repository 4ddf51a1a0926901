#include "RegisterWizards.h"

#include "Catalog/CWizardCatalog.h"
#include "Import/CImportDialog.h"

namespace Wizards {

void RegisterWizards()
{
    RegisterImportDialogs();
    RegisterCatalogWizard();
}

} // namespace Wizards
