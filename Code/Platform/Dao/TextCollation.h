// Text comparison of the database files. The old engine compared texts without regard to
// letter case for every letter, accented ones included; SQLite's built-in NOCASE folds only
// ASCII. Every connection replaces NOCASE with a full case fold, so that a column declared
// COLLATE NOCASE compares "ÉLAN" and "élan" as equal while the file still opens in any SQLite
// tool (which then falls back to the ASCII fold).
//
// Texts are ordered by their letters with the accents taken off, then by the fold, so that a
// list sorted by a name holds "Öhler" among the O's; each in its composed form, so that "u" and
// a combining diaeresis sort and compare as "ü". No index of a file is ordered by this
// collation, which other SQLite programs do not have: the searches of names are narrowed by the
// keys each connection keeps beside the file (Database::KeepLocalKeys, VXDatabase's SearchIndex).
#pragma once

struct sqlite3;

namespace Dao {

// Installs the full-fold NOCASE on the connection. Returns the SQLite result code.
int RegisterTextCollation(sqlite3* db);

} // namespace Dao
