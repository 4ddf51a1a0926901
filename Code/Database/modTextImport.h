// The tool routines of the text import: counting a file's section lines and appending dated
// lines to a log file.
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

namespace modTools {

// The number of lines of the file whose first character is "[".
int32_t CountSectionLines(const QString& path);
// The lines of a text file from outside (UTF-8 or Windows-1252), line ends removed.
QStringList ReadTextLines(const QString& path);
// Appends "<short date> <long time> : text" to the log file, creating it when missing. A log that
// is no regular file or is write-protected, and a line that cannot be written whole, raise
// errPathFileAccess naming the log and the cause.
void AppendLogLine(const QString& logPath, const QString& text);

} // namespace modTools
