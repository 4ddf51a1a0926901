#include "XMLBounds.h"

#include <QByteArrayView>
#include <QHash>
#include <QXmlStreamReader>

#include <cstring>
#include <vector>

namespace Automation {

namespace {

// Position of needle at or after from, or size when there is none.
qsizetype Find(const QByteArray& bytes, qsizetype from, const char* needle)
{
    const qsizetype at = bytes.indexOf(needle, from);
    return at < 0 ? bytes.size() : at;
}

// Whether the bytes at i begin with text, without copying them.
bool At(const QByteArray& bytes, qsizetype i, const char* text)
{
    return QByteArrayView(bytes).sliced(i).startsWith(QByteArrayView(text));
}

bool NameCharacter(char c)
{
    return c == ':' || c == '_' || c == '-' || c == '.' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')
        || (c >= 'a' && c <= 'z') || (static_cast<unsigned char>(c) & 0x80);
}

// Walks the bytes as markup: text, tags with their quoted values, comments, character data,
// processing instructions and declarations (a document type with its internal subset).
// Counts the attributes of every start tag and the entity declarations; notes whether a
// document type is declared.
QString CountAttributes(const QByteArray& bytes, bool& hasDoctype)
{
    const qsizetype size = bytes.size();
    const char* data = bytes.constData();
    qsizetype i = 0;
    int declarations = 0;
    while (i < size) {
        const char* next = static_cast<const char*>(std::memchr(data + i, '<', size_t(size - i)));
        if (!next)
            break;
        i = next - data;
        if (At(bytes, i, "<!--")) {
            i = Find(bytes, i + 4, "-->") + 3;
        } else if (At(bytes, i, "<![CDATA[")) {
            i = Find(bytes, i + 9, "]]>") + 3;
        } else if (At(bytes, i, "<?")) {
            i = Find(bytes, i + 2, "?>") + 2;
        } else if (At(bytes, i, "<!")) {
            // A declaration ends at the first '>' outside quotes, comments and its brackets.
            hasDoctype = hasDoctype || At(bytes, i, "<!DOCTYPE");
            int depth = 0;
            for (i += 2; i < size; ++i) {
                const char c = data[i];
                if (c == '"' || c == '\'') {
                    const char* end = static_cast<const char*>(std::memchr(data + i + 1, c, size_t(size - i - 1)));
                    i = end ? end - data : size;
                } else if (c == '<' && At(bytes, i, "<!--")) {
                    i = Find(bytes, i + 4, "-->") + 2;
                } else if (c == '<' && At(bytes, i, "<!ENTITY") && ++declarations > kMaxXMLEntityDeclarations) {
                    return QStringLiteral("it declares more than %1 entities").arg(kMaxXMLEntityDeclarations);
                } else if (c == '[') {
                    ++depth;
                } else if (c == ']') {
                    --depth;
                } else if (c == '>' && depth <= 0) {
                    break;
                }
            }
            ++i;
        } else {
            // A start or end tag: every attribute has its '=' outside the quoted values.
            const qsizetype start = i;
            int attributes = 0;
            for (++i; i < size && data[i] != '>'; ++i) {
                const char c = data[i];
                if (c == '"' || c == '\'') {
                    const char* end = static_cast<const char*>(std::memchr(data + i + 1, c, size_t(size - i - 1)));
                    i = end ? end - data : size;
                } else if (c == '=' && ++attributes > kMaxXMLAttributes) {
                    qsizetype nameEnd = start + 1;
                    while (nameEnd < size && NameCharacter(data[nameEnd]))
                        ++nameEnd;
                    const qint64 line = bytes.first(start).count('\n') + 1;
                    return QStringLiteral("the element <%1> on line %2 has more than %3 attributes")
                        .arg(QString::fromUtf8(bytes.sliced(start + 1, nameEnd - start - 1)))
                        .arg(line)
                        .arg(kMaxXMLAttributes);
                }
            }
            ++i;
        }
    }
    return {};
}

// The characters one use of each declared entity puts in, its own uses of others included.
// Walks the uses with a stack of its own: a chain of declarations, each naming the next, is as
// deep as the document makes it.
class EntityLengths {
public:
    explicit EntityLengths(const QXmlStreamEntityDeclarations& declarations)
    {
        for (const QXmlStreamEntityDeclaration& declaration : declarations)
            m_values.insert(declaration.name().toString(), declaration.value().toString());
    }
    bool IsEmpty() const { return m_values.isEmpty(); }

    // -1 for a name the document does not declare (a character or predefined reference).
    qint64 Of(const QString& name)
    {
        if (!m_values.contains(name))
            return -1;
        if (const auto known = m_lengths.constFind(name); known != m_lengths.constEnd())
            return *known;
        struct Open {
            QString name;
            QString text;
            qsizetype next = 0; // the first character not yet counted
            qint64 length = 0;
        };
        std::vector<Open> open;
        auto begin = [&](const QString& entity) {
            // A use of itself is refused by the parser; it counts nothing here.
            m_lengths.insert(entity, 0);
            open.push_back({entity, m_values.value(entity), 0, 0});
        };
        begin(name);
        while (!open.empty()) {
            Open& top = open.back();
            const QString& text = top.text;
            bool descended = false;
            while (top.next < text.size() && top.length <= kMaxXMLEntityCharacters) {
                const qsizetype i = top.next;
                const qsizetype end = text[i] == QLatin1Char('&') ? text.indexOf(QLatin1Char(';'), i) : -1;
                if (end <= i) {
                    ++top.length;
                    ++top.next;
                    continue;
                }
                const QString inner = text.sliced(i + 1, end - i - 1);
                if (!m_values.contains(inner)) {
                    ++top.length;
                    ++top.next;
                    continue;
                }
                if (const auto known = m_lengths.constFind(inner); known != m_lengths.constEnd()) {
                    top.length += *known;
                    top.next = end + 1;
                    continue;
                }
                // Counted when the inner entity is done: the use is taken up again after it.
                begin(inner);
                descended = true;
                break;
            }
            if (descended)
                continue;
            const qint64 length = top.length;
            m_lengths.insert(top.name, length);
            open.pop_back();
            if (!open.empty()) {
                Open& outer = open.back();
                outer.length += length;
                outer.next = outer.text.indexOf(QLatin1Char(';'), outer.next) + 1;
            }
        }
        return m_lengths.value(name);
    }

private:
    QHash<QString, QString> m_values;
    QHash<QString, qint64> m_lengths;
};

QString CountEntityCharacters(const QByteArray& bytes)
{
    // The document type comes before the root element; the reader stops at whichever comes
    // first, having read no further.
    QXmlStreamReader prolog(bytes);
    prolog.setNamespaceProcessing(false);
    while (!prolog.atEnd() && prolog.readNext() != QXmlStreamReader::DTD
           && prolog.tokenType() != QXmlStreamReader::StartElement) {
    }
    if (prolog.tokenType() != QXmlStreamReader::DTD)
        return {};
    EntityLengths lengths(prolog.entityDeclarations());
    if (lengths.IsEmpty())
        return {};
    // Every reference in the file counts, also one in a comment the parser passes over: near
    // the bound that errs on the side of refusing.
    qint64 total = 0;
    for (qsizetype i = bytes.indexOf('&'); i >= 0; i = bytes.indexOf('&', i + 1)) {
        qsizetype end = i + 1;
        while (end < bytes.size() && NameCharacter(bytes[end]))
            ++end;
        if (end >= bytes.size() || bytes[end] != ';')
            continue;
        const qint64 length = lengths.Of(QString::fromUtf8(bytes.sliced(i + 1, end - i - 1)));
        if (length > 0 && (total += length) > kMaxXMLEntityCharacters)
            return QStringLiteral("its entities would put in more than %1 million characters")
                .arg(kMaxXMLEntityCharacters / 1'000'000);
    }
    return {};
}

} // namespace

QString XMLBeyondBounds(const QByteArray& document)
{
    bool hasDoctype = false;
    QString fault = CountAttributes(document, hasDoctype);
    if (fault.isEmpty() && hasDoctype)
        fault = CountEntityCharacters(document);
    return fault;
}

} // namespace Automation
