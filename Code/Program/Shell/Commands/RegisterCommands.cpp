#include "RegisterCommands.h"

#include "ExchangeCommands.h"
#include "ReportRun.h"

namespace Commands {

void RegisterCommands()
{
    RegisterFileCommands();
    RegisterReportRun();
}

} // namespace Commands
