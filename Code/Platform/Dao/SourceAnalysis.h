// What the columns of one prepared SELECT are, worked out from SQLite's description of the
// statement and the schema: each column's name, type and origin, the tables the row comes from,
// the columns that make the row key and the table that AddNew and Delete write.
#pragma once

#include "Connection.h"
#include "FieldSource.h"

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace Dao::Internal {

// A row key has a part for each table whose key the row returns; a row of more such tables
// has no key of its own (it is read like a snapshot).
constexpr int kMaxKeyParts = 4;

// What the columns of one prepared SELECT are, with the hidden columns of its row source: their
// names, types and origins, the tables they come from, the columns that make the row key. It
// depends on the statement and the schema alone, so it is worked out once per prepared
// statement and shared, unchanged, by every recordset that opens the same SQL text; a change
// of the schema drops the statement and this with it. What a recordset changes while it is
// open (its key when the rows turn out not to be unique, a table's defaults) is its own.
struct SourceAnalysis {
    int hiddenColumns = 0;
    QString hiddenTable;
    std::vector<ColumnInfo> columns;        // hidden columns first
    QHash<QString, int> byFolded;           // folded name -> field index of the first field of that name
    QHash<QString, int> byName;             // a field's name as SQLite spells it -> the same field index
    std::vector<std::shared_ptr<const TableMeta>> tables;
    std::vector<int> locators;              // per table: the column holding its key, -1: not writable
    std::vector<int> identity;              // columns that make the row key; empty: rows have no key
    bool readsUnknown = false;              // a computed column may read more than SQLite names
    int rowTable = -1;                      // the table that AddNew and Delete write, -1: none
    int keyTable = -1;                      // the TableId of the one table that gives the row key
};

std::shared_ptr<const SourceAnalysis> AnalyseSource(Connection& connection, sqlite3_stmt* statement,
                                                    int hiddenColumns, const QString& hiddenTable);

} // namespace Dao::Internal
