#include "RegisterCommands.h"

#include "ExchangeCommands.h"

namespace Commands {

void RegisterCommands()
{
    RegisterFileCommands();
}

} // namespace Commands
