// Texts with embedded names (see TextPattern.h).
#include "TextPattern.h"

namespace ReportKit {

std::optional<CTextPattern> CTextPattern::Parse(const QString& text, QString* error)
{
    CTextPattern pattern;
    pattern.m_source = text;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty())
            pattern.m_segments.push_back(Segment{literal, {}, false});
        literal.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        const bool doubled = i + 1 < text.size() && text[i + 1] == c;
        if (c == QLatin1Char('}')) {
            if (!doubled) {
                if (error)
                    *error = QStringLiteral("text '%1': a \"}\" without its \"{\"").arg(text);
                return std::nullopt;
            }
            literal += c;
            ++i;
        } else if (c != QLatin1Char('{')) {
            literal += c;
        } else if (doubled) {
            literal += c;
            ++i;
        } else {
            const qsizetype close = text.indexOf(QLatin1Char('}'), i + 1);
            const QString inside = close < 0 ? QString() : text.mid(i + 1, close - i - 1);
            const qsizetype bar = inside.indexOf(QLatin1Char('|'));
            const QString name = (bar < 0 ? inside : inside.left(bar)).trimmed();
            if (close < 0 || name.isEmpty()) {
                if (error)
                    *error = QStringLiteral("text '%1': a \"{\" without a name and its \"}\"").arg(text);
                return std::nullopt;
            }
            flush();
            pattern.m_segments.push_back(Segment{name, bar < 0 ? QString() : inside.mid(bar + 1), true});
            if (!pattern.m_names.contains(name))
                pattern.m_names.append(name);
            i = close;
        }
    }
    flush();
    return pattern;
}

std::optional<QString> CTextPattern::Render(const NameLookup& lookup, const QString& defaultFormat) const
{
    QString result;
    for (const Segment& segment : m_segments) {
        if (!segment.isName) {
            result += segment.text;
            continue;
        }
        const NameEntry* entry = lookup(segment.text);
        if (!entry)
            return std::nullopt;
        result += NameText(*entry, segment.format.isEmpty() ? defaultFormat : segment.format);
    }
    return result;
}

} // namespace ReportKit
