// Text comparison of the database files. The old engine compared texts without regard to
// letter case for every letter, accented ones included; SQLite's built-in NOCASE folds only
// ASCII. Every connection replaces NOCASE with a full case fold, so that a column declared
// COLLATE NOCASE compares "ÉLAN" and "élan" as equal while the file still opens in any SQLite
// tool (which then falls back to the ASCII fold).
//
// An index ordered by that fold would be kept in another order by every other SQLite program,
// which would then find rows missing from it, and this program would miss the rows those
// programs wrote. The search indexes therefore hold a key that every SQLite program computes
// alike, from built-in functions only, and that texts equal under the full fold share: a text
// of printable ASCII is keyed by its lower case, any other text by its number of characters
// (the fold changes letters one for one). A search narrows by the key through the index and
// compares the texts themselves by the fold.
#pragma once

#include <Automation/Variant.h>

#include <QString>

struct sqlite3;

namespace Dao {

// Installs the full-fold NOCASE on the connection. Returns the SQLite result code.
int RegisterTextCollation(sqlite3* db);

// The search key of the column as an SQL expression, as the search indexes are made on it.
QString FoldedKey(const QString& column);

// A condition on the column's search key that every row whose text equals the value under the
// full fold meets, for the index to narrow a search by; the search compares the texts as well.
// A Null value gives the key of no text; a value that is no text, a condition every row meets.
QString FoldedKeyCondition(const QString& column, const Automation::Variant& value);

} // namespace Dao
