// The search indexes of the file: every lookup of a record by its names or IDs is narrowed
// through one, so that a save, an import or a merge does not read the whole table.
//
// An index holds a key that every SQLite program computes alike, from SQLite's built-in functions
// only (trim, lower, replace, substr, length, char, GLOB), so that any program that writes the file keeps
// it sound; no collation of this program is part of the file. The key agrees with the fold
// (NaturalKey::FoldedText): texts that are one under the fold have one key. A text of printable
// ASCII is keyed by its lower case; any other by its number of characters under the fold (the
// umlauts spelled out) where all its characters lie below the first diacritic (no "?" beyond),
// with its first character where that is ASCII. A search narrows by the keys a text of
// its fold can have and compares the rows found by the fold.
#pragma once

#include <Automation/Variant.h>
#include <Dao/Database.h>

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

namespace VXDatabase::SearchIndex {

// The search key of the column as an SQL expression, as the indexes are made on it.
QString KeyOf(const QString& column);

// The keys a text whose fold equals the value's can have: every one the condition below names.
QStringList Keys(const Automation::Variant& value);

// A condition every row meets whose text in the column equals the value under the fold, for an
// index to narrow a search by; the search compares the texts as well. No text of the value is
// spliced unquoted: a name with an apostrophe is a name.
QString Condition(const QString& column, const Automation::Variant& value);

// The same condition with the keys bound: appended to bound, always as many, so that the
// statement is one for every value and is prepared once.
QString Condition(const QString& column, const Automation::Variant& value, QList<Automation::Variant>& bound);

// True when the column of the table is a text that a search index keys.
bool IsKeyed(QStringView table, const QString& column);

// Adds the search indexes the file lacks and replaces those made otherwise, when the open may
// bring the file up to this version (asked only when an index is missing). A file this copy may
// not write (another copy holds it, or it is write-protected) is searched without them, as before:
// an index is never worth refusing a file for.
void AddSearchIndexes(const Dao::Database& db, const std::function<bool()>& mayUpgrade);

} // namespace VXDatabase::SearchIndex
