// Text from outside the program: files written by other programs (waypoint files, INI files,
// older text exports) are UTF-8 when their bytes are valid UTF-8 and Windows-1252 otherwise.
// Also the single-byte code page of the drag-and-drop buffers, which is Windows-1252.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QString>

#include <cstdint>

namespace Automation {

// The character of a Windows-1252 byte; the five bytes the code page leaves undefined map to the
// code points of the same number, so every byte reads back as it was written.
QChar Windows1252Char(uint8_t byte);
// The Windows-1252 byte of a character, or -1 when the code page has none.
int Windows1252Code(QChar character);
QString DecodeWindows1252(const QByteArray& bytes);
// UTF-8 (an initial byte order mark dropped) when the bytes are valid UTF-8, else Windows-1252.
QString DecodeText(const QByteArray& bytes);

} // namespace Automation
