// An open database file, where the old engine's default workspace opened it: shared, for
// reading and writing, never created when missing. Every object opened on it (recordsets,
// query definitions) stops working when it is closed. A handle: copies refer to the same open
// file, which is closed by Close() or when the last handle and recordset are gone.
#pragma once

#include "DaoTypes.h"
#include "QueryDef.h"
#include "Recordset.h"

#include "Automation/Variant.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

namespace Dao {

namespace Internal {
class Connection;
}

// A column of a table whose texts a key of the program's own is kept of (KeepLocalKeys).
struct LocalKeyedColumn {
    QString table;
    QString keyColumn; // the table's INTEGER PRIMARY KEY
    QString column;
};

class Database {
public:
    Database() = default;
    bool IsNothing() const { return !m_connection; }
    explicit operator bool() const { return m_connection != nullptr; }

    // The file's full path.
    QString Name() const;
    // Who holds the file when another copy of the program has it open ("host ..., process ..."):
    // this copy then reads it only, and every write fails saying so. Empty when the file is ours.
    QString LockOwner() const;
    void Close();

    // A table (table type by default), a stored query (dynaset by default; one with parameters
    // is opened through its QueryDef) or a SELECT of SQLite's dialect. Values that come from a
    // user, a file or a record go into params, bound to the ?1, ?2 ... of the SQL text.
    // options: dbAppendOnly for a dynaset that only adds rows (errInvalidArgument with another
    // type).
    Recordset OpenRecordset(const QString& source, RecordsetTypeEnum type = dbOpenDefault,
                            const QList<Automation::Variant>& params = {},
                            RecordsetOptionEnum options = dbOptionNone) const;
    // One statement that returns no rows (DELETE FROM ..., UPDATE ...), params as above.
    void Execute(const QString& sql, const QList<Automation::Variant>& params = {}) const;
    // Rows changed by the last Execute.
    int RecordsAffected() const;

    // errItemNotFound when no stored query has that name.
    QueryDef QueryDefs(const QString& name) const;

    // Keeps, for this connection alone, a key of the program's own of every text of the columns:
    // the TEMP table vxLocalKey (col, key, rid), col the column's place in the list, key what
    // key() makes of the text (of a Null as of the empty text), rid the row's key; its primary
    // key is (col, key, rid). Statements of this connection also call key() as the SQL function
    // vxLocalKey(text). The file holds nothing of it, so that every SQLite program keeps the file
    // sound: the table, the triggers of the TEMP schema that keep it current with this
    // connection's writes and the function live and go with the connection. A change another
    // connection commits is found by the file's data version, asked by the outermost BeginTrans and
    // by OpenRecordset outside a transaction, and the keys are then made anew. Columns of a table
    // the file does not hold are left out. Called once, right after the open.
    void KeepLocalKeys(QString (*key)(QStringView), const std::vector<LocalKeyedColumn>& columns) const;

    // Transactions nest: an inner one ends as a savepoint within the outer, and only the
    // outermost commit makes the changes durable.
    void BeginTrans() const;
    void CommitTrans() const;
    void Rollback() const;

private:
    friend Database OpenDatabase(const QString& path);
    explicit Database(std::shared_ptr<Internal::Connection> connection) : m_connection(std::move(connection)) {}
    Internal::Connection& Open() const;

    std::shared_ptr<Internal::Connection> m_connection;
};

// Every text a recordset writes is stored composed ("u" and a combining diaeresis as "ü"), so that
// every program finds it as it shows, except in the columns named here: paths of files, which
// name a file only in the spelling its folder holds. Letter case ignored; for every file of the
// process, added to those named before.
void StoreTextsAsGiven(const QStringList& columns);

// Opens an existing database file. A missing file: errFileNotFound; one that is no database:
// errUnrecognizedFormat.
Database OpenDatabase(const QString& path);

// Writes a compacted copy of the file at source to destination, which must not exist
// (errDatabaseExists); the source must not be open (errOpenedExclusively). Keys are kept, and
// so is the next key of every table, so that keys are never given out twice.
void CompactDatabase(const QString& source, const QString& destination);

// A transaction for one operation: rolled back when the scope ends without Commit(), so that
// a failure part-way leaves nothing half done.
class Transaction {
public:
    explicit Transaction(Database database);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

private:
    Database m_database;
    bool m_open = false;
};

} // namespace Dao
