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

bool IsHTMLTemplate(const QString& templatePath, const QString& templateText)
{
    if (IsHTMLTarget(templatePath))
        return true;
    // The elements a result page is made of. The export's own marks ("<%=", "<!VXLOOP") never
    // start with a letter, and a "<" in a text template's words ("<5 km") is no element.
    static const QStringList elements = {
        QStringLiteral("html"),  QStringLiteral("head"),  QStringLiteral("body"),   QStringLiteral("meta"),
        QStringLiteral("title"), QStringLiteral("style"), QStringLiteral("script"), QStringLiteral("link"),
        QStringLiteral("table"), QStringLiteral("thead"), QStringLiteral("tbody"),  QStringLiteral("tr"),
        QStringLiteral("td"),    QStringLiteral("th"),    QStringLiteral("p"),      QStringLiteral("div"),
        QStringLiteral("span"),  QStringLiteral("br"),    QStringLiteral("hr"),     QStringLiteral("img"),
        QStringLiteral("a"),     QStringLiteral("b"),     QStringLiteral("i"),      QStringLiteral("u"),
        QStringLiteral("em"),    QStringLiteral("strong"), QStringLiteral("font"),  QStringLiteral("center"),
        QStringLiteral("pre"),   QStringLiteral("ul"),    QStringLiteral("ol"),     QStringLiteral("li"),
        QStringLiteral("h1"),    QStringLiteral("h2"),    QStringLiteral("h3"),     QStringLiteral("h4"),
        QStringLiteral("h5"),    QStringLiteral("h6"),    QStringLiteral("form"),   QStringLiteral("input"),
        QStringLiteral("iframe"), QStringLiteral("svg"),  QStringLiteral("caption"), QStringLiteral("col"),
        QStringLiteral("colgroup"),
    };
    const QStringView text(templateText);
    const qsizetype size = text.size();
    for (qsizetype at = templateText.indexOf(u'<'); at >= 0; at = templateText.indexOf(u'<', at + 1)) {
        qsizetype start = at + 1;
        if (start < size && text[start] == u'/')
            ++start;
        if (text.mid(at + 1, 9).compare(QLatin1String("!doctype "), Qt::CaseInsensitive) == 0)
            return true;
        qsizetype end = start;
        while (end < size && end - start < 10 && text[end].unicode() < 0x80 && text[end].isLetterOrNumber())
            ++end;
        if (end == start || !text[start].isLetter())
            continue;
        if (end < size && !text[end].isSpace() && text[end] != u'>' && text[end] != u'/')
            continue;
        if (elements.contains(text.mid(start, end - start), Qt::CaseInsensitive))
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
