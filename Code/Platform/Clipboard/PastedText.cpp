#include "PastedText.h"

namespace Clipboard {

bool IsForeignCharacter(QStringView text, qsizetype at, bool lineBreaks)
{
    const QChar c = text.at(at);
    if (c == u'\t' || c == u'\n' || c == u'\r')
        return !lineBreaks;
    // The control characters (Unicode's Other_Control) are U+0000 to U+001F and U+007F to U+009F.
    const char16_t u = c.unicode();
    if (u < 0x20 || (u >= 0x7F && u <= 0x9F) || u == 0xFFFE || u == 0xFFFF)
        return true;
    if (c.isHighSurrogate())
        return at + 1 >= text.size() || !text.at(at + 1).isLowSurrogate();
    if (c.isLowSurrogate())
        return at == 0 || !text.at(at - 1).isHighSurrogate();
    return false;
}

qsizetype FirstForeignCharacter(QStringView text, bool lineBreaks)
{
    // Every text of an imported document passes here: printable ASCII and the characters from
    // U+00A0 to below the surrogates, which are never foreign, are passed over first.
    const char16_t* data = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = data[i];
        if ((u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u < 0xD800))
            continue;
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
