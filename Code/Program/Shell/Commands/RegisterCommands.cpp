#include "RegisterCommands.h"

#include "ReportDesignerMenu.h"

namespace Commands {

void RegisterCommands()
{
    RegisterReportDesignerMenu();
}

} // namespace Commands
