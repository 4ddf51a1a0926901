#include "RegisterCommands.h"

#include "ClipboardCommands.h"
#include "ExchangeCommands.h"
#include "RecordCommands.h"
#include "ReportDesignerMenu.h"
#include "ReportRun.h"

namespace Commands {

void RegisterCommands()
{
    RegisterRecordCommands();
    RegisterClipboardCommands();
    RegisterFileCommands();
    RegisterReportRun();
    RegisterReportDesignerMenu();
}

} // namespace Commands
