/*
 * Start-up wizard registration hands off to RegisterCompetitionWizard and does nothing else.
 */
#include "RegisterWizards.h"

#include "Competition/CWizardCompetition.h"

namespace Wizards {

void RegisterWizards()
{
    RegisterCompetitionWizard();
}

} // namespace Wizards
