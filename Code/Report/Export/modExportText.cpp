// The value texts of the export (see modExportText.h).
#include "modExportText.h"

#include <Automation/Format.h>

#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <iterator>

namespace VXExport::modExportText {

namespace {

Kind mode = Kind::Text;

} // namespace

void setMode(Kind kind)
{
    mode = kind;
}

Kind Mode()
{
    return mode;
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

// A tag at the "<" at: a start tag ("<name", its attributes, then ">" or "/>") or an end tag
// ("</name>"). The name is any, a custom element's or an XML word's as well. A value mark inside
// an attribute ("<a href="<%=Url%>">") belongs to the tag.
struct Tag {
    bool found = false;
    bool endTag = false;
    bool selfClosing = false;
    bool valuedAttribute = false; // a start tag with an attribute given a value ("units=km")
    QStringView name;
};

Tag TagAt(QStringView text, qsizetype at)
{
    Tag tag;
    const qsizetype size = text.size();
    qsizetype i = at + 1;
    tag.endTag = i < size && text[i] == u'/';
    if (tag.endTag)
        ++i;
    if (i >= size || !IsNameStart(text[i]))
        return tag;
    const qsizetype nameStart = i;
    while (i < size && IsNameCharacter(text[i]))
        ++i;
    if (i >= size)
        return tag;
    tag.name = text.mid(nameStart, i - nameStart);
    if (text[i] == u'>') {
        tag.found = true;
        return tag;
    }
    if (!tag.endTag && text[i] == u'/') {
        tag.found = tag.selfClosing = i + 1 < size && text[i + 1] == u'>';
        return tag;
    }
    if (!text[i].isSpace())
        return tag;
    while (i < size) {
        if (text[i] == u'>') {
            tag.found = true;
            tag.selfClosing = !tag.endTag && text[i - 1] == u'/';
            return tag;
        }
        if (text[i] == u'=' && !tag.endTag)
            tag.valuedAttribute = true;
        if (text[i] == u'<') {
            if (!text.mid(i).startsWith(u"<%="))
                return tag;
            const qsizetype close = text.indexOf(u"%>", i);
            if (close < 0)
                return tag;
            i = close + 2;
            continue;
        }
        ++i;
    }
    return tag;
}

// The elements of HTML, those of its older versions that browsers still show among them, and
// the two it embeds (svg, math), in lower case.
bool IsHtmlElementName(const QString& name)
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char* element :
             {"a",        "abbr",     "acronym",  "address",    "area",     "article",  "aside",    "audio",
              "b",        "base",     "basefont", "bdi",        "bdo",      "big",      "blink",    "blockquote",
              "body",     "br",       "button",   "canvas",     "caption",  "center",   "cite",     "code",
              "col",      "colgroup", "data",     "datalist",   "dd",       "del",      "details",  "dfn",
              "dialog",   "dir",      "div",      "dl",         "dt",       "em",       "embed",    "fieldset",
              "figcaption", "figure", "font",     "footer",     "form",     "frame",    "frameset", "h1",
              "h2",       "h3",       "h4",       "h5",         "h6",       "head",     "header",   "hgroup",
              "hr",       "html",     "i",        "iframe",     "img",      "input",    "ins",      "kbd",
              "label",    "legend",   "li",       "link",       "main",     "map",      "mark",     "marquee",
              "math",     "menu",     "meta",     "meter",      "nav",      "nobr",     "noframes", "noscript",
              "object",   "ol",       "optgroup", "option",     "output",   "p",        "param",    "picture",
              "plaintext", "pre",     "progress", "q",          "rp",       "rt",       "ruby",     "s",
              "samp",     "script",   "search",   "section",    "select",   "slot",     "small",    "source",
              "span",     "strike",   "strong",   "style",      "sub",      "summary",  "sup",      "svg",
              "table",    "tbody",    "td",       "template",   "textarea", "tfoot",    "th",       "thead",
              "time",     "title",    "tr",       "track",      "tt",       "u",        "ul",       "var",
              "video",    "wbr",      "xmp"})
            set.insert(QString::fromLatin1(element));
        return set;
    }();
    return names.contains(name);
}

// The XML declaration ("<?xml version=...?>"), which only an XML document begins with.
bool IsXmlDeclaration(QStringView text)
{
    return text.startsWith(u"<?xml") && text.size() > 5 && (text[5].isSpace() || text[5] == u'?');
}

// A processing instruction ("<?name ...?>"), the XML declaration aside: a page a server runs.
bool IsProcessingInstructionAt(QStringView text, qsizetype at)
{
    const QStringView rest = text.mid(at);
    if (!rest.startsWith(u"<?") || rest.size() < 3 || !IsNameStart(rest[2]) || IsXmlDeclaration(rest))
        return false;
    return rest.indexOf(u"?>", 2) >= 0;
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
    // Markup makes a page: a tag of HTML, an element, a comment, a document type, a character
    // reference, a processing instruction. The export's own marks ("<%=", "<!VXLOOP") are none,
    // and neither is a "<" among a text template's words ("<5 km", "a<b").
    // A tag of an HTML element is markup on its own: a page's lines are often written without
    // their end tags ("<li>", "<p>", "<br>"), and a fragment may open what another closes. A tag
    // of another name is markup where it is written as an element: self-closing, with its end
    // tag (or, for an end tag, its start tag) in the text, or with an attribute given a value; a
    // bracketed word of a text template ("Place <none> Pilot") is none of these.
    const QStringView text(templateText);
    QSet<QString> startNames, endNames;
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
            || IsProcessingInstructionAt(text, at))
            return true;
        const Tag tag = TagAt(text, at);
        if (!tag.found)
            continue;
        const QString name = tag.name.toString().toLower();
        if (tag.selfClosing || tag.valuedAttribute || IsHtmlElementName(name))
            return true;
        if ((tag.endTag ? startNames : endNames).contains(name))
            return true;
        (tag.endTag ? endNames : startNames).insert(name);
    }
    return false;
}

bool IsXMLTemplate(const QString& templatePath, const QString& templateText)
{
    QStringView text(templateText);
    if (text.startsWith(u'\uFEFF'))
        text = text.mid(1);
    return IsXmlDeclaration(text) || templatePath.endsWith(QLatin1String(".xml"), Qt::CaseInsensitive);
}

std::optional<Kind> TargetKind(const QString& targetPath)
{
    if (IsHTMLTarget(targetPath))
        return Kind::Html;
    const QString suffix = QFileInfo(targetPath).suffix().toLower();
    if (suffix == QLatin1String("xml"))
        return Kind::Xml;
    static const QStringList texts = {QStringLiteral("txt"), QStringLiteral("text"), QStringLiteral("csv"),
                                      QStringLiteral("tsv"), QStringLiteral("tab")};
    if (texts.contains(suffix))
        return Kind::Text;
    return std::nullopt;
}

Kind TemplateKind(const QString& templatePath, const QString& templateText, const QString& targetPath)
{
    if (const std::optional<Kind> named = TargetKind(targetPath))
        return *named;
    if (IsXMLTemplate(templatePath, templateText))
        return Kind::Xml;
    if (IsHTMLTemplate(templatePath, templateText))
        return Kind::Html;
    return Kind::Text;
}

QString NullToText(const Automation::Variant& value)
{
    if (value.IsNull() || value.IsEmpty())
        return QString();
    return Automation::CStr(value);
}

namespace {

// A character XML 1.0 admits in a document: no other control character than tab and line breaks,
// no lone surrogate, and neither U+FFFE nor U+FFFF.
bool IsXmlCharacter(char32_t c)
{
    return c == 0x9 || c == 0xA || c == 0xD || (c >= 0x20 && c <= 0xD7FF) || (c >= 0xE000 && c <= 0xFFFD)
           || (c >= 0x10000 && c <= 0x10FFFF);
}

// The markup characters as references, and every letter beyond ASCII as its numeric reference,
// which HTML and XML read alike whatever character set the page declares.
QString EscapedMarkup(const QString& text)
{
    QString out;
    out.reserve(text.size() + text.size() / 4);
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        // A surrogate pair is one character; a lone surrogate reads as the replacement character.
        char32_t c = text[i].unicode();
        if (QChar::isSurrogate(c)) {
            if (QChar::isHighSurrogate(c) && i + 1 < size && text[i + 1].isLowSurrogate()) {
                c = QChar::surrogateToUcs4(text[i], text[i + 1]);
                ++i;
            } else {
                c = QChar::ReplacementCharacter;
            }
        }
        switch (c) {
        case u'&': out += QLatin1String("&amp;"); break;
        case u'<': out += QLatin1String("&lt;"); break;
        case u'>': out += QLatin1String("&gt;"); break;
        case u'"': out += QLatin1String("&quot;"); break;
        case u'\'': out += QLatin1String("&#39;"); break;
        default:
            if (!IsXmlCharacter(c))
                break; // no reader takes it, and no viewer shows it
            if (c < 0x80)
                out += QChar(char16_t(c));
            else
                out += QLatin1String("&#") + QString::number(uint(c)) + QLatin1Char(';');
        }
    }
    return out;
}

} // namespace

QString HTMLText(const Automation::Variant& value)
{
    QString text = NullToText(value);
    if (mode == Kind::Text) {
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
    // An empty cell of an HTML table keeps its borders with a space, written as its numeric
    // reference: a page that is an XML document as well (one without the declaration) stays one
    // an XML reader takes, which has no "&nbsp;". An empty value of an XML template is empty.
    if (text.trimmed().isEmpty())
        return mode == Kind::Html ? QStringLiteral("&#160;") : QString();
    return EscapedMarkup(text);
}

QString FormatText(const QString& format, const Automation::Variant& value)
{
    if (format.isEmpty())
        return HTMLText(value);
    const Automation::Variant shown = value.IsNull() ? Automation::Variant(int32_t{0}) : value;
    return HTMLText(Automation::Variant(Automation::Format(shown, format)));
}

} // namespace VXExport::modExportText
