// The file's own ID: a random text made for one database file and kept in it, which the file's
// exchange documents carry, so that a document this very file wrote is told from another file's
// and read back by its keys, whatever was corrected since (a pilot renamed, a start number
// changed, the competition renamed).
//
// A copy of the file on disk holds the same ID, and after the two are edited apart a key of the
// one names another record than in the other. The ID is therefore bound to the file it was made
// for, by the file's inode: a copy, a file restored from a backup or moved to another disk is a
// file of its own and makes an ID of its own with its first document, so its documents and the
// original's are each other's strangers, matched by names and IDs as any other file's. The
// program's own replacements of the file (the compaction, a rename) keep the ID.
//
// A file gets its ID with the first document it writes, not at an open: a file only read (a
// catalogue the wizard takes pilots from, a file of the application folder) is never written for it.
#pragma once

#include <Dao/Database.h>

#include <QString>

namespace VXDatabase::FileID {

// The file's ID at an open: the one it holds when bound to it, else the empty text. rebind: the
// program itself has just replaced the file, which keeps its ID where this copy may write it
// (mayWrite: another copy does not hold it, it is not write-protected).
QString AtOpen(const Dao::Database& db, const QString& path, bool rebind, bool mayWrite);

// A new ID for the file, stored with its binding, where this copy may write the file (mayWrite);
// else the empty text, and its documents carry none.
QString Make(const Dao::Database& db, const QString& path, bool mayWrite);

// The name of the attribute that carries the ID in the exchange documents. A reader of the
// format passes over an attribute it does not know.
constexpr char kAttribute[] = "FileID";

} // namespace VXDatabase::FileID
