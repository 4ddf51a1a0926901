// The main program's small stateless routines: paths and file tests, numbers and times typed as
// text, empty-safe formatting of record values, the single-byte buffers of drag and drop, and
// starting a program and waiting for it. The data store, the position control and the formula
// plug-ins link this library for the same routines, so one copy of the rules serves them all.
// The routines that need windows (opening a document, copying a position) live with the program.
#pragma once

#include "Automation/Variant.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace modTools {

// Start-up sets the program's zero time to "00:00:00" without a date, which is the day number 0.
inline constexpr Automation::Date ZeroTime{0.0};

// Status codes of RunAndWait.
enum RunAndWaitStatus : int {
    RunEnded = 0,
    RunNotStarted = 1,
    RunTimedOut = 2,
    RunWaitFailed = 3,
};

QString CombinePath(const QString& folder, const QString& file);
bool FileExists(const QString& path);
QString GetDirectoryPart(const QString& path);
QString GetFileExtension(const QString& path);
// Cuts the caller's variable down to the file name as well, as callers have long relied on.
QString GetFileNamePart(QString& path);

QString FormatValueOrEmpty(const Automation::Variant& value, const QString& pattern = {});
QString FormatDateOrEmpty(const Automation::Variant& value, const QString& pattern = {});

// The buffer's size is fixed by the caller; its last index is the most characters stored.
void StringToByteArray(QByteArray& buffer, const QString& text);
QString ByteArrayToString(const QByteArray& buffer);

double TimeToHours(const Automation::Variant& value);

// Starts the program with its arguments as one process (no shell reads them) and waits for it.
// A time-out of 0 means no limit and is handed back as -1. A program still running at the
// time-out is left running: the caller only stops waiting for it.
int RunAndWait(const QString& program, const QStringList& arguments, int& timeoutMilliseconds);

double ParseDecimal(const QString& text);
bool IsDecimalText(const QString& text);
// A UTM zone as a director types it: digits alone (blanks around them allowed) giving 1 to 60;
// no sign, decimal separator, exponent or latitude band letter.
bool IsUtmZoneText(const QString& text);
Automation::Date ParseTimeText(const QString& text);
QString ReplaceDoubleQuotes(const QString& text);

} // namespace modTools
