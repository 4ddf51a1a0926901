// Reading, looking up and editing the lines of one INI file (see IniDocument.h).
#include "IniDocument.h"

#include <Automation/SafeFile.h>

#include <QFile>
#include <QStringDecoder>

namespace Profile::Detail {

namespace {

// The system trimmed blanks and tabs; QString::trimmed() would also eat no-break spaces, which
// belong to a text.
bool IsBlank(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\v' || c == u'\f';
}

IniLine Classify(const QString& raw)
{
    IniLine line;
    const QString text = TrimBlanks(raw);
    if (text.isEmpty())
        return line;
    if (text.startsWith(u';')) {
        line.kind = IniLine::Comment;
        return line;
    }
    // The name runs to the last "]", so a bracket inside a name survives; an opening bracket
    // without a closing one is no header and reads as a key line, as the system read it.
    const qsizetype close = text.lastIndexOf(u']');
    if (text.startsWith(u'[') && close > 0) {
        line.kind = IniLine::Section;
        line.name = TrimBlanks(QStringView(text).mid(1, close - 1));
        return line;
    }
    line.kind = IniLine::Key;
    const qsizetype equals = text.indexOf(u'=');
    if (equals < 0) {
        line.name = text;
    } else {
        line.name = TrimBlanks(QStringView(text).left(equals));
        line.value = TrimBlanks(QStringView(text).mid(equals + 1));
    }
    return line;
}

bool SameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

QString TrimBlanks(QStringView text)
{
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && IsBlank(text[first]))
        ++first;
    while (last > first && IsBlank(text[last - 1]))
        --last;
    return text.mid(first, last - first).toString();
}

IniDocument IniDocument::Parse(const QByteArray& bytes)
{
    IniDocument doc;
    doc.m_exists = true;
    if (bytes.contains("\r\n"))
        doc.m_lineEnd = QStringLiteral("\r\n");
    const QString text = DecodeText(bytes);
    doc.m_raw = text.split(u'\n');
    if (!doc.m_raw.isEmpty() && doc.m_raw.last().isEmpty())
        doc.m_raw.removeLast(); // the end of the last line, not an empty line after it
    for (QString& raw : doc.m_raw) {
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        doc.m_lines.push_back(Classify(raw));
    }
    return doc;
}

int IniDocument::FindSection(const QString& section) const
{
    for (int i = 0; i < LineCount(); ++i)
        if (m_lines[i].kind == IniLine::Section && SameName(m_lines[i].name, section))
            return i;
    return -1;
}

int IniDocument::SectionEnd(int header) const
{
    int i = header + 1;
    while (i < LineCount() && m_lines[i].kind != IniLine::Section)
        ++i;
    return i;
}

int IniDocument::FindKey(int header, const QString& key) const
{
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == IniLine::Key && SameName(m_lines[i].name, key))
            return i;
    return -1;
}

QStringList IniDocument::SectionNames() const
{
    QStringList names;
    for (const IniLine& line : m_lines)
        if (line.kind == IniLine::Section && !names.contains(line.name, Qt::CaseInsensitive))
            names << line.name;
    return names;
}

QStringList IniDocument::KeyNames(int header) const
{
    QStringList names;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == IniLine::Key && !names.contains(m_lines[i].name, Qt::CaseInsensitive))
            names << m_lines[i].name;
    return names;
}

void IniDocument::SetValue(const QString& section, const QString& key, const QString& value)
{
    const int header = FindSection(section);
    if (header < 0) {
        if (!m_raw.isEmpty() && m_lines.back().kind != IniLine::Blank)
            Insert(LineCount(), QString());
        Insert(LineCount(), u'[' + section + u']');
        Insert(LineCount(), key + u'=' + value);
        return;
    }
    const int found = FindKey(header, key);
    if (found >= 0) {
        // The key keeps the spelling it has in the file.
        Replace(found, m_lines[found].name + u'=' + value);
        return;
    }
    // After the section's last key, so that comments and blank lines in front of the next
    // section stay with that section.
    int at = header + 1;
    const int end = SectionEnd(header);
    for (int i = header + 1; i < end; ++i)
        if (m_lines[i].kind == IniLine::Key)
            at = i + 1;
    Insert(at, key + u'=' + value);
}

void IniDocument::DeleteKey(const QString& section, const QString& key)
{
    const int header = FindSection(section);
    if (header < 0)
        return;
    // Every copy of the key in the section goes, or the next one would appear in its place.
    for (int found = FindKey(header, key); found >= 0; found = FindKey(header, key))
        Remove(found, 1);
}

void IniDocument::DeleteSection(const QString& section)
{
    for (int header = FindSection(section); header >= 0; header = FindSection(section)) {
        const int end = SectionEnd(header);
        // The section takes its keys and comments among them; comments after its last key
        // describe what follows and stay, the blank lines right after it go.
        int last = header;
        for (int i = header + 1; i < end; ++i)
            if (m_lines[i].kind == IniLine::Key)
                last = i;
        int stop = last + 1;
        while (stop < end && m_lines[stop].kind == IniLine::Blank)
            ++stop;
        Remove(header, stop - header);
    }
}

QByteArray IniDocument::Bytes() const
{
    QString text;
    for (const QString& raw : m_raw)
        text += raw + m_lineEnd;
    return text.toUtf8();
}

bool IniDocument::Save(const QString& fileName, QString* error) const
{
    return Automation::WriteFileWhole(fileName, Bytes(), error);
}

void IniDocument::Insert(int index, const QString& raw)
{
    m_raw.insert(index, raw);
    m_lines.insert(m_lines.begin() + index, Classify(raw));
}

void IniDocument::Replace(int index, const QString& raw)
{
    m_raw[index] = raw;
    m_lines[index] = Classify(raw);
}

void IniDocument::Remove(int first, int count)
{
    m_raw.remove(first, count);
    m_lines.erase(m_lines.begin() + first, m_lines.begin() + first + count);
}

} // namespace Profile::Detail
