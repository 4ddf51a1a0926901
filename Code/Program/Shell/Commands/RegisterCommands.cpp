/*
 * Registers the shell's command groups in order: file commands, report running, then the report
 * designer menu.
 */
#include "RegisterCommands.h"

#include "ExchangeCommands.h"
#include "ReportDesignerMenu.h"
#include "ReportRun.h"

namespace Commands {

void RegisterCommands()
{
    RegisterFileCommands();
    RegisterReportRun();
    RegisterReportDesignerMenu();
}

} // namespace Commands
