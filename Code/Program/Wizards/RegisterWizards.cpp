#include "RegisterWizards.h"

#include "Import/CImportDialog.h"

namespace Wizards {

void RegisterWizards()
{
    RegisterImportDialogs();
}

} // namespace Wizards
