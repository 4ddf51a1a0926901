// How a message quotes a value that came in from outside: a document's attribute, a line or a
// field of a file.
#pragma once

#include <QString>
#include <QStringView>

namespace Automation {

// At most this many characters of a value from outside stand in a message.
inline constexpr qsizetype kQuotedCharacters = 60;

// The value itself when it is short, else its first kQuotedCharacters characters and "...". A
// value may be millions of characters long: quoted whole it would bury the message, and the
// window that shows it would be busy laying it out for minutes.
QString QuoteBeginning(QStringView value);

} // namespace Automation
