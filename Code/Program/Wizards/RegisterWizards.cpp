#include "RegisterWizards.h"

#include "Catalog/CWizardCatalog.h"
#include "Competition/CWizardCompetition.h"
#include "Import/CImportDialog.h"

namespace Wizards {

void RegisterWizards()
{
    RegisterCompetitionWizard();
    RegisterCatalogWizard();
    RegisterImportDialogs();
}

} // namespace Wizards
