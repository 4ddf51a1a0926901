#include "RegisterWizards.h"

namespace Wizards {

void RegisterWizards()
{
}

} // namespace Wizards
