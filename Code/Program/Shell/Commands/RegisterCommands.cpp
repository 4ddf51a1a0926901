#include "RegisterCommands.h"

#include "ReportRun.h"

namespace Commands {

void RegisterCommands()
{
    RegisterReportRun();
}

} // namespace Commands
