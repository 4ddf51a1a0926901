// The value texts of the export (see modExportText.h).
#include "modExportText.h"

#include <Automation/Format.h>

#include <QStringList>

#include <algorithm>
#include <iterator>

namespace VXExport::modExportText {

namespace {

bool htmlMode = false;

} // namespace

void setHTMLMode(bool html)
{
    htmlMode = html;
}

bool HTMLMode()
{
    return htmlMode;
}

bool IsHTMLTarget(const QString& targetPath)
{
    return targetPath.endsWith(QLatin1String("htm"), Qt::CaseInsensitive)
        || targetPath.endsWith(QLatin1String("html"), Qt::CaseInsensitive);
}

namespace {

bool IsNameStart(QChar c)
{
    return c.unicode() < 0x80 && c.isLetter();
}

bool IsNameCharacter(QChar c)
{
    return c.unicode() < 0x80 && (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.');
}

// A tag of markup at the "<" at: a start tag ("<name", its attributes, then ">" or "/>") or an
// end tag ("</name>"). The name is any, a custom element's or an XML word's as well. A value
// mark inside an attribute ("<a href="<%=Url%>">") belongs to the tag.
bool IsTagAt(QStringView text, qsizetype at)
{
    const qsizetype size = text.size();
    qsizetype i = at + 1;
    const bool endTag = i < size && text[i] == u'/';
    if (endTag)
        ++i;
    if (i >= size || !IsNameStart(text[i]))
        return false;
    while (i < size && IsNameCharacter(text[i]))
        ++i;
    if (i >= size)
        return false;
    if (text[i] == u'>')
        return true;
    if (text[i] == u'/')
        return !endTag && i + 1 < size && text[i + 1] == u'>';
    if (!text[i].isSpace())
        return false;
    while (i < size) {
        if (text[i] == u'>')
            return true;
        if (text[i] == u'<') {
            if (!text.mid(i).startsWith(u"<%="))
                return false;
            const qsizetype close = text.indexOf(u"%>", i);
            if (close < 0)
                return false;
            i = close + 2;
            continue;
        }
        ++i;
    }
    return false;
}

// A letter or digit of a name (base 36), or a digit of a number in base 10 or 16.
bool IsReferenceCharacter(QChar c, int base)
{
    if (c.unicode() >= 0x80 || !c.isLetterOrNumber())
        return false;
    bool digit = base == 36;
    if (!digit)
        QString(c).toInt(&digit, base);
    return digit;
}

// A character reference at the "&" at: "&name;", "&#digits;" or "&#xhex;".
bool IsReferenceAt(QStringView text, qsizetype at)
{
    const qsizetype size = text.size();
    qsizetype i = at + 1;
    int base = 36;
    if (i < size && text[i] == u'#') {
        ++i;
        base = 10;
        if (i < size && (text[i] == u'x' || text[i] == u'X')) {
            ++i;
            base = 16;
        }
    } else if (i >= size || !IsNameStart(text[i])) {
        return false;
    }
    const qsizetype first = i;
    while (i < size && i - first < 32 && IsReferenceCharacter(text[i], base))
        ++i;
    return i > first && i < size && text[i] == u';';
}

} // namespace

bool IsHTMLTemplate(const QString& templatePath, const QString& templateText)
{
    if (IsHTMLTarget(templatePath))
        return true;
    // Any markup makes a page: a tag of any element, a comment, a document type, a character
    // reference. The export's own marks ("<%=", "<!VXLOOP") are none, and neither is a "<" among
    // a text template's words ("<5 km", "a<b").
    const QStringView text(templateText);
    for (qsizetype at = 0; at < text.size(); ++at) {
        if (text[at] == u'&') {
            if (IsReferenceAt(text, at))
                return true;
            continue;
        }
        if (text[at] != u'<')
            continue;
        const QStringView rest = text.mid(at);
        if (rest.startsWith(u"<!--") || rest.startsWith(u"<![CDATA[")
            || (rest.left(10).compare(QLatin1String("<!doctype "), Qt::CaseInsensitive) == 0)
            || IsTagAt(text, at))
            return true;
    }
    return false;
}

QString NullToText(const Automation::Variant& value)
{
    if (value.IsNull() || value.IsEmpty())
        return QString();
    return Automation::CStr(value);
}

QString HTMLText(const Automation::Variant& value)
{
    QString text = NullToText(value);
    if (!htmlMode) {
        // A text export is a line per record and a tab between columns; a name or comment typed
        // over several lines (or pasted with tabs) stays on its line and in its column. Editors
        // and viewers also end a line at a vertical tab, a form feed, the next-line control and
        // the line and paragraph separators.
        static constexpr char16_t breaks[] = {u'\t', u'\r', u'\n', u'\v', u'\f', u'\u0085', u'\u2028', u'\u2029'};
        const auto isBreak = [](QChar c) {
            return std::find(std::begin(breaks), std::end(breaks), c.unicode()) != std::end(breaks);
        };
        if (std::any_of(text.cbegin(), text.cend(), isBreak)) {
            text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
            std::replace_if(text.begin(), text.end(), isBreak, QChar(u' '));
        }
        return text;
    }
    if (text.trimmed().isEmpty())
        return QStringLiteral("&nbsp;");
    // The ampersand first, so that the entities written after it are not escaped again.
    static const struct {
        QChar character;
        const char* entity;
    } replacements[] = {
        {u'&', "&amp;"},    {u'<', "&lt;"},     {u'>', "&gt;"},     {u'"', "&quot;"},
        {u'\u00E4', "&auml;"}, {u'\u00C4', "&Auml;"}, {u'\u00F6', "&ouml;"}, {u'\u00D6', "&Ouml;"},
        {u'\u00FC', "&uuml;"}, {u'\u00DC', "&Uuml;"}, {u'\u00DF', "&szlig;"},
    };
    for (const auto& r : replacements) {
        if (text.contains(r.character))
            text.replace(r.character, QLatin1String(r.entity));
    }
    return text;
}

QString FormatText(const QString& format, const Automation::Variant& value)
{
    if (format.isEmpty())
        return HTMLText(value);
    const Automation::Variant shown = value.IsNull() ? Automation::Variant(int32_t{0}) : value;
    return HTMLText(Automation::Variant(Automation::Format(shown, format)));
}

} // namespace VXExport::modExportText
