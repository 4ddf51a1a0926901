// One INI file as its lines, for the profile functions: reading with the encoding guess that every
// text file from outside gets (UTF-8 when the bytes are valid UTF-8, otherwise Windows-1252), the
// lookup rules (sections and keys without regard to letter case, the first match wins) and edits
// that touch only the lines they change, so comments, blank lines and order survive a write.
// Internal to the profile functions; callers use Profile.h.
#pragma once

#include <Automation/TextCodec.h>

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace Profile::Detail {

struct IniLine {
    enum Kind { Blank, Comment, Section, Key };
    Kind kind = Blank;
    QString name;                 // section or key name, blanks trimmed
    std::optional<QString> value; // a key's value, blanks trimmed; none for a line without "="
};

// Without the blanks and tabs around it; the system trimmed names and values so.
QString TrimBlanks(QStringView text);

using Automation::DecodeText;

class IniDocument {
public:
    // The document of a file's whole contents.
    static IniDocument Parse(const QByteArray& bytes);

    bool Exists() const { return m_exists; }
    int LineCount() const { return static_cast<int>(m_lines.size()); }
    const IniLine& Line(int index) const { return m_lines[index]; }

    // Index of the header line of the first section of that name, -1 when there is none.
    int FindSection(const QString& section) const;
    // Index one past the section's last line: the next header or the end of the file.
    int SectionEnd(int header) const;
    // Index of the first line of the key within the section, -1 when there is none.
    int FindKey(int header, const QString& key) const;

    QStringList SectionNames() const; // each name once, in file order
    QStringList KeyNames(int header) const;

    void SetValue(const QString& section, const QString& key, const QString& value);
    void DeleteKey(const QString& section, const QString& key);
    void DeleteSection(const QString& section);

    // The file's bytes: UTF-8, in the line ends the file was read with.
    QByteArray Bytes() const;
    // Writes through a temporary file that replaces the old one only when complete, so a failed
    // write leaves the file as it was. Always UTF-8.
    bool Save(const QString& fileName, QString* error = nullptr) const;

private:
    void Insert(int index, const QString& raw);
    void Replace(int index, const QString& raw);
    void Remove(int first, int count);

    QStringList m_raw;            // the lines as they stand in the file, without line ends
    std::vector<IniLine> m_lines; // their meaning, index for index
    QString m_lineEnd = QStringLiteral("\n");
    bool m_exists = false;
};

} // namespace Profile::Detail
