// The search keys of the open file: every lookup of a record by its names or IDs is narrowed
// through them, so that a save, an import or a merge does not read the whole table.
//
// A key is the fold (NaturalKey::FoldedText) without its leading zeros, in every script alike:
// texts that are one under the fold have one key, and so have two spellings of one ID that
// differ by their leading zeros; any other two texts have two keys. The connection
// keeps the keys beside the file, in its TEMP schema (Dao's KeepLocalKeys): made at the open,
// kept current by triggers of that schema with each of its writes, made anew when another
// program has changed the file since. The file itself holds no index, collation or function of
// this program, so that every SQLite program that writes it keeps it sound; the keyed indexes
// earlier versions put into the file are taken out of it where the open may write it. A search
// narrows by the key of its value and compares the rows found by the fold.
#pragma once

#include <Automation/Variant.h>
#include <Dao/Database.h>

#include <QList>
#include <QString>
#include <QStringView>

#include <functional>

namespace VXDatabase::SearchIndex {

// The search key of the column as an SQL expression of this connection.
QString KeyOf(const QString& column);

// A condition the rows meet whose text in the column equals the value under the fold, for a
// search to narrow by; it compares the texts as well. The value is never spliced unquoted: a name
// with an apostrophe is a name.
QString Condition(const QString& column, const Automation::Variant& value);

// The same condition with the key bound: appended to bound, so that the statement is one for
// every value and is prepared once.
QString Condition(const QString& column, const Automation::Variant& value, QList<Automation::Variant>& bound);

// The search key of a value: the empty text for a blank one, which no row holds.
QString SearchKey(const Automation::Variant& value);

// A condition the rows meet whose text in the column has any of the search keys (SearchKey): all
// of them bound as one array, so that one statement narrows by thousands.
QString ConditionAny(const QString& column, const QStringList& keys, QList<Automation::Variant>& bound);

// True when the column of the table is a text the search keys are kept of.
bool IsKeyed(QStringView table, const QString& column);

// Keeps the search keys on the open connection, and takes the keyed indexes of earlier versions
// out of the file when the open may bring the file up to this version (asked only when there is
// one to take out); adds the file's plain index of the start numbers where it lacks it. A file
// this copy may not write (another copy holds it, or it is write-protected) keeps what it holds
// and is searched by the keys alike.
void AddSearchIndexes(const Dao::Database& db, const std::function<bool()>& mayUpgrade);

} // namespace VXDatabase::SearchIndex
