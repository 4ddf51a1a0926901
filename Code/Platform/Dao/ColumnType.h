// How values cross between SQLite and the automation Variant: the field type and size that a
// declared column type names ("TEXT(50)", "DOUBLE", "BOOLEAN", ...), reading a column value
// as the Variant of its field type, binding a Variant as a parameter, and converting a value
// assigned to a field the way the old engine did ("1,5" into a number, "dd.mm.yyyy" into a
// date, "True" into a flag), refusing what does not fit.
//
// Storage: Booleans are -1 and 0; dates are day numbers from 30 December 1899 (the Variant's
// own number, so date arithmetic and comparisons in SQL stay exact); currency is kept as a REAL
// amount in units, not as the scaled integer, so that conditions and sums in SQL read like the
// amounts callers write ("x > 1.5"), and every amount of four decimals below 2^53 / 10^4 comes
// back exactly after the half-even rounding of Currency::FromDouble.
#pragma once

#include "DaoTypes.h"

#include "Automation/Variant.h"

#include <QString>
#include <QStringList>

#include <cstdint>

struct sqlite3_stmt;

namespace Dao::Internal {

struct ColumnType {
    DataTypeEnum type = dbDynamic;
    int size = 0; // maximum length of a text; the byte width of the other types; 0 for a memo
};

// Names the columns whose texts are stored as they are given, never composed: paths of files,
// which name a file only in the spelling the system holds them in. Letter case ignored; added to
// those named before.
void StoreAsGiven(const QStringList& columns);

// The field type of a declared column type; unknown or missing names give dbDynamic.
ColumnType ParseDeclaredType(const char* declared);

Automation::Variant ReadColumn(sqlite3_stmt* statement, int column, DataTypeEnum type);

// What ReadColumn makes of a value that SQLite stores as a number (storage SQLITE_INTEGER with
// its integer in whole and real, or SQLITE_FLOAT with real), for a field of a type other than
// text and memo: those read the number as SQLite writes it as text.
Automation::Variant NumberOfColumn(int storage, int64_t whole, double real, DataTypeEnum type);

// Binds at a 1-based parameter index. Empty and Null bind NULL.
void BindValue(sqlite3_stmt* statement, int index, const Automation::Variant& value);

// The value as the column stores it; raises errConversion, errNumericOverflow or
// errFieldTooSmall (with the field's name in the description) when it does not fit.
Automation::Variant ConvertForColumn(const Automation::Variant& value, const ColumnType& column,
                                     const QString& fieldName);

} // namespace Dao::Internal
