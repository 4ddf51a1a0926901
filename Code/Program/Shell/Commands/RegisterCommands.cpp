#include "RegisterCommands.h"

namespace Commands {

void RegisterCommands()
{
}

} // namespace Commands
