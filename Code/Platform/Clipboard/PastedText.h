// Text that comes in from outside the program by paste or drag: another program's clipboard may
// hold control characters (a bell, an escape, a form feed) that no record of the file, and no
// exchange document written from it, can carry. The one rule for such text: text boxes turn the
// characters into spaces, the records pasted from another file and the GPS program's output are
// refused with the first one named.
#pragma once

#include <QString>
#include <QStringView>

namespace Clipboard {

// True for a character no text of a record carries: the control characters (tab, line feed and
// carriage return only where lineBreaks allows them), DEL and the C1 controls included, U+FFFE,
// U+FFFF and lone surrogates.
bool IsForeignCharacter(QStringView text, qsizetype at, bool lineBreaks);

// The position of the first such character, or -1.
qsizetype FirstForeignCharacter(QStringView text, bool lineBreaks);

// The text with each such character replaced by a space, so that the words on either side stay
// apart; a text with lineBreaks keeps its tabs and line breaks.
QString PlainText(const QString& text, bool lineBreaks);

} // namespace Clipboard
