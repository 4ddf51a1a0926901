#include "RegisterCommands.h"

#include "ClipboardCommands.h"
#include "RecordCommands.h"

namespace Commands {

void RegisterCommands()
{
    RegisterRecordCommands();
    RegisterClipboardCommands();
}

} // namespace Commands
