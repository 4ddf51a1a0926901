// Which rows of a table are the same person, place or thing: the one rule the record handlers,
// the imports of the exchange documents and the copies from another file (paste, drag, the
// wizard's take-over) all read. Between two files a key names anything; a record is the same
// only when its natural key agrees.
#pragma once

#include <Automation/Variant.h>
#include <Dao/Database.h>

#include <QList>
#include <QString>
#include <QStringView>

#include <optional>
#include <vector>

namespace VXDatabase::NaturalKey {

// A field of kind Always must agree (no value only with no value); one of kind WhereBoth only
// where both rows hold a value; a DayWhereBoth is a date compared by its calendar day where both
// hold one.
enum class Agree { Always, WhereBoth, DayWhereBoth };
struct Field {
    const char* column;
    Agree agree;
};

// The natural key of the table, in the order the values below are given; none for a table
// whose rows are the same only by their key.
const std::vector<Field>* Of(QStringView table);

// A value as the key compares it: a text without regard to letter case and with the umlauts and
// ß spelled out as the exchange documents write them, so that "Müller" and the export's
// "Mueller" are one name; numbers and dates as numbers; every blank value as the empty text.
QString Folded(const Automation::Variant& value);

// How strongly two rows' key values agree: none when they are not the same record; otherwise
// how many of the fields that need to agree only where both hold a value (a global ID, a
// birthday, a turnpoint ID) both hold. Among the rows of one record, the strongest is the one.
std::optional<int> Agreement(const std::vector<Field>& key, const QList<Automation::Variant>& a,
                             const QList<Automation::Variant>& b);

// The row of the table whose natural key the values name, other than exclude (Null: none is
// excluded): of the strongest agreement, the lowest key among equals; Null when none.
Automation::Variant FindSame(const Dao::Database& db, QStringView table, const QString& keyName,
                             const QList<Automation::Variant>& values, const Automation::Variant& exclude);

// The row of the table, other than exclude, that holds the value in the column as the key
// compares it (a start number, a global ID, a turnpoint ID: each names one record); Null for
// none or a blank value.
Automation::Variant HolderOf(const Dao::Database& db, QStringView table, const QString& keyName,
                             const QString& column, const Automation::Variant& value,
                             const Automation::Variant& exclude);

} // namespace VXDatabase::NaturalKey
