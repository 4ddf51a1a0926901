// The clipboard formats of the record kinds. Windows handed out a number between hex C000 and
// FFFF for each registered format name; here a fixed table gives every name of the system its
// number, so each running copy of the program and every file of copied records agree on them.
// The number is kept as a signed 16-bit value (so it is negative) and marks the record kind in
// the clipboard record text; the MIME type carries the same records in drag and drop.
#pragma once

#include <QString>

#include <cstdint>

namespace Clipboard {

// The number of a format name of the table ("VXPilot"), compared exactly; any other name is
// error 5, since a name outside the table could not be told apart from another program's.
int16_t RegisterClipboardFormat(const QString& name);

// The format name of a number of the table, or the empty text.
QString ClipboardFormatName(int16_t number);

// The drag-and-drop type of a format of the table ("application/x-vexal-vxpilot").
QString ClipboardMimeType(int16_t number);

} // namespace Clipboard
