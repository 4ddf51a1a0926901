// The names a report hands the kit: variables, which hold one value for the report or the page,
// and fields, which hold the values of one table line. Each has its contents, always a text, and
// a type code (KitTypes.h) that says how the kit reads that text: a numeric name in the invariant
// form (" 12.5", "-3") or in the user's regional form ("12,5" under a comma decimal), a date as a
// day number, a boolean as "true" or "false". Contents last until the name is defined again; a
// start call forgets every name of its kind.
#pragma once

#include <Automation/Variant.h>

#include <QHash>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace ReportKit {

struct NameEntry {
    QString name;
    QString contents;
    int32_t type = 0;
    bool isField = false;
};

// Finds a name where an object of the layout looks for it: page objects among the variables,
// table lines among the fields first and then the variables. Nothing when it is not defined.
using NameLookup = std::function<const NameEntry*(const QString& name)>;

// What the contents of a name of that type stand for: a Double, Date or Boolean when they read as
// one, Empty for empty numeric, date and boolean contents (a zero value the report left blank),
// and the text itself otherwise (text and picture names, and the designer's sample contents).
Automation::Variant NameValue(const NameEntry& entry);

// A number in the invariant form or, failing that, in the regional form; nothing for other texts.
std::optional<double> ReadNumber(const QString& text);
// "true" or "false" in any case, or a number (true unless 0); nothing for other texts.
std::optional<bool> ReadBoolean(const QString& text);

// The text a layout shows for the name: through the format pattern when one is given, otherwise
// numbers, dates and booleans in the regional form and every other name's contents unchanged.
QString NameText(const NameEntry& entry, const QString& format);

class CNameStore {
public:
    void StartVariables() { Clear(false); }
    void StartFields() { Clear(true); }
    void DefineVariable(const QString& name, const QString& contents, int32_t type);
    void DefineField(const QString& name, const QString& contents, int32_t type);

    // Nothing when the name is not defined as a variable (as a field).
    const NameEntry* Variable(const QString& name) const;
    const NameEntry* Field(const QString& name) const;

    // Every defined name, variables before fields, each kind in the order of first definition.
    std::vector<NameEntry> DefinedNames() const;

private:
    void Define(bool field, const QString& name, const QString& contents, int32_t type);
    void Clear(bool fields);

    std::vector<NameEntry> m_entries[2];
    QHash<QString, int> m_index[2];
};

} // namespace ReportKit
