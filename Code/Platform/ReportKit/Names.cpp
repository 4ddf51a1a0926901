// Variables and fields and how the kit reads their contents (see Names.h).
#include "Names.h"

#include "KitTypes.h"

#include <Automation/Error.h>
#include <Automation/Format.h>
#include <Automation/RegionalSettings.h>

#include <QRegularExpression>

namespace ReportKit {

namespace {

// The invariant form: a point as decimal separator, no group separators, an optional exponent.
// Non-negative numbers come with a leading blank, which is what tells " 1.5" (one and a half)
// from the regional "1.5" of a comma-decimal user (fifteen, the point grouping thousands).
std::optional<double> ReadInvariantNumber(const QString& text)
{
    // Group 1 holds the leading blanks, group 2 the minus sign, group 3 the fraction and group 4
    // the exponent; there is no group separator, so "1,000" fails here and is left to the regional
    // reading.
    static const QRegularExpression pattern(QStringLiteral("^( *)(-?)[0-9]+(\\.[0-9]+)?([eE][-+]?[0-9]+)?$"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    // A leading blank or a minus sign marks the invariant form: " 1.5" and "-1.5" always read with
    // a point decimal.
    const bool marked = !match.capturedView(1).isEmpty() || !match.capturedView(2).isEmpty();
    const bool hasPoint = !match.capturedView(3).isEmpty();
    // Only an unmarked text with a point is refused, and only for a user whose decimal separator
    // is not a point. "1.5" then gives nothing here, and ReadNumber hands it to the regional
    // reading. "12" has no point and reads the same in every form.
    if (hasPoint && !marked && Automation::RegionalSettings::Current().decimalSeparator != QLatin1Char('.'))
        return std::nullopt;
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    return ok ? std::optional<double>(value) : std::nullopt;
}

} // namespace

std::optional<double> ReadNumber(const QString& text)
{
    if (const auto invariant = ReadInvariantNumber(text))
        return invariant;
    // Blank text gives nothing instead of reaching the regional conversion.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    try {
        // The regional reading. A text it cannot convert raises Automation::Error, which becomes
        // nothing.
        return Automation::CDbl(Automation::Variant(text));
    } catch (const Automation::Error&) {
        return std::nullopt;
    }
}

std::optional<bool> ReadBoolean(const QString& text)
{
    const QString t = text.trimmed();
    // The words come first, then numbers: "0" gives false, " 2.5" gives true, and "yes" gives
    // nothing.
    if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
        return false;
    if (const auto number = ReadNumber(t))
        return *number != 0.0;
    return std::nullopt;
}

Automation::Variant NameValue(const NameEntry& entry)
{
    const QString& contents = entry.contents;
    // Contents that do not read as their type stay text, so the layout still shows what the report
    // handed over.
    switch (entry.type) {
    case kitTypeNumeric:
        if (contents.trimmed().isEmpty())
            return {};
        if (const auto number = ReadNumber(contents))
            return *number;
        return contents;
    case kitTypeDate:
        if (contents.trimmed().isEmpty())
            return {};
        // A number is a day number: " 45000" becomes Date{45000}. Other text goes through the
        // regional date reading, and text that fails it stays text.
        if (const auto number = ReadNumber(contents))
            return Automation::Date{*number};
        try {
            return Automation::CDate(Automation::Variant(contents));
        } catch (const Automation::Error&) {
            return contents;
        }
    case kitTypeBoolean:
        if (contents.trimmed().isEmpty())
            return {};
        if (const auto boolean = ReadBoolean(contents))
            return *boolean;
        return contents;
    // Text, picture and any other type code keep their contents unchanged.
    default: return contents;
    }
}

QString NameText(const NameEntry& entry, const QString& format)
{
    const Automation::Variant value = NameValue(entry);
    // Text values skip the format pattern, so a pattern never applies to text names or to
    // unreadable contents.
    if (value.IsString())
        return value.StringValue();
    try {
        return format.isEmpty() ? Automation::CStr(value) : Automation::Format(value, format);
    } catch (const Automation::Error&) {
        // A pattern that does not suit the value (a date pattern on a number beyond the date
        // range) shows what the report handed over rather than nothing.
        return entry.contents;
    }
}

void CNameStore::DefineVariable(const QString& name, const QString& contents, int32_t type)
{
    Define(false, name, contents, type);
}

void CNameStore::DefineField(const QString& name, const QString& contents, int32_t type)
{
    Define(true, name, contents, type);
}

const NameEntry* CNameStore::Variable(const QString& name) const
{
    const auto it = m_index[0].constFind(name);
    // The result points into the entry vector. Defining a new name of this kind may move that
    // vector, and a start call empties it, so callers should not keep the pointer past either.
    return it == m_index[0].cend() ? nullptr : &m_entries[0][static_cast<size_t>(*it)];
}

const NameEntry* CNameStore::Field(const QString& name) const
{
    const auto it = m_index[1].constFind(name);
    return it == m_index[1].cend() ? nullptr : &m_entries[1][static_cast<size_t>(*it)];
}

std::vector<NameEntry> CNameStore::DefinedNames() const
{
    // The entries are copied: variables first, then fields.
    std::vector<NameEntry> all = m_entries[0];
    all.insert(all.end(), m_entries[1].begin(), m_entries[1].end());
    return all;
}

void CNameStore::Define(bool field, const QString& name, const QString& contents, int32_t type)
{
    // Index 0 of both arrays is for variables and index 1 for fields.
    const int kind = field ? 1 : 0;
    const auto it = m_index[kind].constFind(name);
    // A name defined again keeps its place, so DefinedNames keeps the order of first definition;
    // only contents and type change.
    if (it != m_index[kind].cend()) {
        NameEntry& entry = m_entries[kind][static_cast<size_t>(*it)];
        entry.contents = contents;
        entry.type = type;
        return;
    }
    // The new entry's position is the vector size before push_back.
    m_index[kind].insert(name, static_cast<int>(m_entries[kind].size()));
    m_entries[kind].push_back(NameEntry{name, contents, type, field});
}

void CNameStore::Clear(bool fields)
{
    const int kind = fields ? 1 : 0;
    // Entries and index are cleared together, so no index is left pointing past the vector.
    m_entries[kind].clear();
    m_index[kind].clear();
}

} // namespace ReportKit
