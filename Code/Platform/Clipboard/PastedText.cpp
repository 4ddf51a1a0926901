#include "PastedText.h"

namespace Clipboard {

bool IsForeignCharacter(QStringView text, qsizetype at, bool lineBreaks)
{
    const QChar c = text.at(at);
    if (c == u'\t' || c == u'\n' || c == u'\r')
        return !lineBreaks;
    // Other_Control is U+0000 to U+001F and U+007F to U+009F.
    if (c.category() == QChar::Other_Control || c == QChar(0xFFFE) || c == QChar(0xFFFF))
        return true;
    if (c.isHighSurrogate())
        return at + 1 >= text.size() || !text.at(at + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return at == 0 || !text.at(at - 1).isHighSurrogate();
    return false;
}

qsizetype FirstForeignCharacter(QStringView text, bool lineBreaks)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsForeignCharacter(text, i, lineBreaks))
            return i;
    }
    return -1;
}

QString PlainText(const QString& text, bool lineBreaks)
{
    QString plain = text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (IsForeignCharacter(text, i, lineBreaks))
            plain[i] = u' ';
    }
    return plain;
}

} // namespace Clipboard
