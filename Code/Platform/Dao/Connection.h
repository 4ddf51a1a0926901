// One open SQLite connection with what every object on it shares: the prepared statements
// that are run again and again (inserts, updates, row reads by key), what the schema says of
// each table (its key column, defaults, collations), the names of tables, views and stored
// queries, the nesting depth of transactions, and the recordsets that still read from it.
//
// Two rules keep recordsets sound on a connection that also writes:
// - Before any write, every recordset that is still stepping through its source finishes
//   reading its row keys (a snapshot its values). SQLite leaves undefined what a pending
//   SELECT sees of changes made on its own connection; after this, no statement is pending
//   when a row changes, and a dynaset's set of rows is fixed as the old engine's was.
// - Every write raises the generation. A dynaset row read under an older generation is read
//   again by its key before it is used, so a dynaset shows the current values of its rows.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Dao::Internal {

class RecordsetCore;
struct QueryDefCore;

struct TableColumn {
    QString name;
    QString declaredType;
    bool noCase = false;
};

struct TableMeta {
    QString name;
    std::vector<TableColumn> columns;
    int keyColumn = -1;        // the INTEGER PRIMARY KEY column (the rowid), -1 when the table has none
    bool autoIncrement = false;
    std::vector<QString> defaultSql; // per column; empty when the column has no default

    int ColumnIndex(const QString& column) const;
};

enum class ObjectKind { None, Table, View, StoredQuery };

struct NamedObject {
    ObjectKind kind = ObjectKind::None;
    QString name; // as the schema spells it
    QString sql;  // the stored query's SQL
};

// What a failing SQLite call was doing, for the choice of the error number.
enum class SqlContext { Statement, Criterion };

// The bookkeeping table that holds the stored queries with parameters.
inline constexpr const char* kStoredQueryTable = "sysQueryDefs";

// Finalizes on scope exit.
struct Statement {
    sqlite3_stmt* handle = nullptr;
    Statement() = default;
    explicit Statement(sqlite3_stmt* h) : handle(h) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    Statement(Statement&& other) noexcept : handle(other.handle) { other.handle = nullptr; }
    Statement& operator=(Statement&& other) noexcept;
    ~Statement();
    operator sqlite3_stmt*() const { return handle; }
};

// Resets a shared statement and clears its bindings on scope exit.
struct ResetOnExit {
    sqlite3_stmt* handle;
    ~ResetOnExit();
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // Opens an existing file for reading and writing; raises the old engine's errors.
    static std::shared_ptr<Connection> Open(const QString& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& Path() const { return m_path; }
    bool IsOpen() const { return m_db != nullptr; }
    sqlite3* Handle() const { return m_db; }
    // Raises errObjectInvalid when the connection was closed.
    void CheckOpen(const char* objectName) const;
    void Close();

    // A statement of one's own; raises on SQL errors.
    Statement Prepare(const QString& sql, const char* objectName, SqlContext context = SqlContext::Statement);
    // A statement kept for reuse; the caller resets it (ResetOnExit) before returning.
    sqlite3_stmt* Cached(const QString& sql, const char* objectName, SqlContext context = SqlContext::Statement);
    // Runs a fixed statement of this layer (savepoints); raises on failure.
    void Exec(const char* sql, const char* objectName);
    // Steps to the end; raises on failure.
    void Run(sqlite3_stmt* statement, const char* objectName, SqlContext context = SqlContext::Statement);
    [[noreturn]] void Fail(int resultCode, const char* objectName, SqlContext context) const;

    void BeforeWrite();
    void AfterWrite() { ++m_generation; }
    uint64_t Generation() const { return m_generation; }

    void Register(RecordsetCore* recordset);
    void Unregister(RecordsetCore* recordset);

    // nullptr when no table of that name exists.
    std::shared_ptr<const TableMeta> Table(const QString& name);
    NamedObject Lookup(const QString& name);
    std::shared_ptr<QueryDefCore> QueryDef(const QString& name);
    void SchemaChanged();

    int transactionDepth = 0;
    int recordsAffected = 0;

    // Files open through this layer in this process, by canonical path, so that compaction can
    // refuse a file that is in use as the old engine did.
    static bool IsFileOpen(const QString& path);

private:
    explicit Connection(const QString& path);
    void Configure();

    QString m_path;
    QString m_canonicalPath;
    sqlite3* m_db = nullptr;
    uint64_t m_generation = 1;
    std::vector<RecordsetCore*> m_recordsets;
    QHash<QString, sqlite3_stmt*> m_cache;
    QHash<QString, std::shared_ptr<TableMeta>> m_tables; // by folded name; null: no such table
    QHash<QString, NamedObject> m_objects;               // by folded name
    QHash<QString, std::shared_ptr<QueryDefCore>> m_queryDefs;
};

// A name as an SQL identifier, in double quotes.
QString QuoteIdentifier(const QString& name);
QString Fold(const QString& name);

} // namespace Dao::Internal
