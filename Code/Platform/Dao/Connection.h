// One open SQLite connection with what every object on it shares: what the schema says of
// each table (its key column, defaults, collations), the names of tables, views and stored
// queries, the nesting depth of transactions, the recordsets that still read from it, and the
// row changes SQLite reports, which it passes on to them.
//
// Two rules keep recordsets sound on a connection that also writes:
// - Before any write, every recordset that is still stepping through its source finishes
//   reading its row keys (a snapshot its values). SQLite leaves undefined what a pending
//   SELECT sees of changes made on its own connection; after this, no statement is pending
//   when a row changes, and a dynaset's set of rows is fixed as the old engine's was.
// - A dynaset shows the current values of its rows, and reads a row again by its key only when
//   it may have changed. SQLite tells the connection of every row changed in a table (its
//   update hook); the connection passes it to the recordsets that read that table, and each
//   marks the one row of that key, or, for a table it only joins, all its rows. Writes that
//   name no single row (SQL run through Execute, a rollback) raise the generation instead,
//   which makes every row of every recordset stale.
#pragma once

#include <Automation/Error.h>

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace Automation {
class FileLock;
}

namespace Dao {
struct LocalKeyedColumn;
}

namespace Dao::Internal {

class RecordsetCore;
struct QueryDefCore;
struct SourceAnalysis;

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

// Resets a statement and clears its bindings on scope exit.
struct ResetOnExit {
    sqlite3_stmt* handle;
    ~ResetOnExit();
};

class Connection;

// A statement the connection lends for reuse: one user at a time holds it, and hands it back,
// reset, when it goes, for the next user of the same SQL text. Recordsets opened again and
// again (task by task) so prepare their reads and writes once.
class LentStatement {
public:
    LentStatement() = default;
    LentStatement(const LentStatement&) = delete;
    LentStatement& operator=(const LentStatement&) = delete;
    LentStatement(LentStatement&& other) noexcept;
    LentStatement& operator=(LentStatement&& other) noexcept;
    ~LentStatement() { GiveBack(); }
    operator sqlite3_stmt*() const { return handle; }

    sqlite3_stmt* handle = nullptr;
    // What a recordset made of this statement's columns; it comes back with the statement the
    // next time that SQL text is lent, and goes with it when the schema changes.
    std::shared_ptr<const SourceAnalysis> analysis;

private:
    friend class Connection;
    void GiveBack();
    Connection* m_owner = nullptr;
    QString m_sql;
    uint64_t m_schema = 0; // the connection's schema count when it was prepared
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // Opens an existing file for reading and writing; raises the old engine's errors.
    static std::shared_ptr<Connection> Open(const QString& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const QString& Path() const { return m_path; }
    // Who holds the file's lock when another copy of the program does (the file is then open
    // for reading only), or empty.
    const QString& LockOwner() const { return m_lockOwner; }
    bool IsOpen() const { return m_db != nullptr; }
    sqlite3* Handle() const { return m_db; }
    // Whether the file keeps its texts in UTF-16, as the template does: they are read as they
    // are stored, not turned into UTF-8 and back.
    bool StoresUtf16() const { return m_utf16; }
    // Raises errObjectInvalid when the connection was closed.
    void CheckOpen(const char* objectName) const;
    void Close();

    // A statement of one's own; raises on SQL errors. With reads, the tables the statement
    // reads (through views and subqueries too) are added to it, by their TableId.
    Statement Prepare(const QString& sql, const char* objectName, SqlContext context = SqlContext::Statement,
                      std::vector<int>* reads = nullptr);
    // A statement of that SQL text lent for reuse (see LentStatement); reads as for Prepare.
    LentStatement Lend(const QString& sql, const char* objectName, SqlContext context = SqlContext::Statement,
                       std::vector<int>* reads = nullptr);
    // Runs a fixed statement of this layer (savepoints); raises on failure.
    void Exec(const char* sql, const char* objectName);
    // Steps to the end; raises on failure.
    void Run(sqlite3_stmt* statement, const char* objectName, SqlContext context = SqlContext::Statement);
    // sqlite3_step, the search keys of the rows written since brought up to date first where the
    // statement reads them.
    int Step(sqlite3_stmt* statement)
    {
        if (m_keysBehind)
            CatchUpLocalKeys(statement);
        return StepOnly(statement);
    }
    // Raises the error of a failed step, and notes when SQLite ended the transaction with it.
    [[noreturn]] void Fail(int resultCode, const char* objectName, SqlContext context) const;

    void BeforeWrite();
    // Refuses a write on a file this copy may not write (see errFileNotWritable) before SQLite is
    // asked, so that every command gets the same sentence whatever it writes. The file's state is
    // asked at each write outside a transaction and at the first write of each transaction.
    void CheckWritable(const char* objectName);
    // The sentence of that refusal, for a reason such as "it is write-protected".
    static QString NotWritableSentence(const QString& path, const QString& reason);
    // Why the state the file was opened in (another copy's lock, a write-protected mode) forbids
    // writing it; empty when it does not.
    QString StateRefusal() const;
    // After a write whose changed rows are not known one by one: every row is stale.
    void AfterWrite() { ++m_generation; }
    uint64_t Generation() const { return m_generation; }
    // Runs a statement that may change any number of rows, then raises the generation, also
    // when it fails part-way; its rows are not passed on one by one.
    void RunBulkWrite(sqlite3_stmt* statement, const char* objectName);
    // How many row changes SQLite has reported so far; a write compares it before and after
    // to know that it changed its own rows and nothing else.
    uint64_t ChangeEvents() const { return m_changeEvents; }
    // A small number for a table name (letter case ignored), the same for as long as the
    // connection is open.
    int TableId(const QString& table);

    void Register(RecordsetCore* recordset);
    void Unregister(RecordsetCore* recordset);

    // nullptr when no table of that name exists.
    std::shared_ptr<const TableMeta> Table(const QString& name);
    NamedObject Lookup(const QString& name);
    // The SQL text followed by the text of every view it reads, and of the views those read.
    QString ExpandViews(const QString& sql);
    std::shared_ptr<QueryDefCore> QueryDef(const QString& name);
    void SchemaChanged();

    // The keys of Database::KeepLocalKeys: made at the call, made anew when another connection
    // has changed the file since (CheckLocalKeys, at the start of a read), unknown after a
    // rollback of the whole transaction, which may have taken back keys made in it.
    void KeepLocalKeys(QString (*key)(QStringView), const std::vector<LocalKeyedColumn>& columns);
    void CheckLocalKeys();
    void ForgetLocalKeys();
    // Brings the keys of the rows written since up to date, where the statement reads them.
    void CatchUpLocalKeys(sqlite3_stmt* statement);
    // Brings them up to date: before a savepoint, which may take back keys made in it but never
    // the rows written before it.
    void CatchUpLocalKeys();

    int transactionDepth = 0;
    // Set once the current outermost transaction's first write found the file writable.
    bool writableInTransaction = false;
    // The failure after which SQLite ended the open transaction itself (an I/O error, a full
    // disk): until the caller's outermost level ends, its writes, its savepoints and its
    // commits raise this error again instead of being stored one by one outside any transaction.
    mutable std::optional<Automation::Error> endedBy;
    int recordsAffected = 0;

    // Files open through this layer in this process, by canonical path, so that compaction can
    // refuse a file that is in use as the old engine did.
    static bool IsFileOpen(const QString& path);

private:
    friend class LentStatement;
    [[noreturn]] void RaiseFailure(int resultCode, const char* objectName, SqlContext context) const;
    struct IdleStatement {
        QString sql;
        sqlite3_stmt* handle = nullptr;
        bool readsKnown = false;
        std::vector<int> reads;
        uint64_t schema = 0;
        std::shared_ptr<const SourceAnalysis> analysis;
    };
    // Statements handed back and not lent again yet, the latest last; a few dozen at most.
    static constexpr size_t kIdleStatements = 48;

    explicit Connection(const QString& path);
    void Configure();
    void TakeBack(QString sql, sqlite3_stmt* handle, uint64_t schema, std::shared_ptr<const SourceAnalysis> analysis);
    void FinalizeIdle();
    static void OnRowChange(void* self, int operation, const char* database, const char* table, long long rowid);
    static int OnAuthorize(void* self, int action, const char* first, const char* second, const char* database,
                           const char* inner);
    static void OnRollback(void* self);
    static int StepOnly(sqlite3_stmt* statement);
    // Notes a row of a keyed table written, whose keys are made at the next read of them.
    void KeyedRowChanged(const char* database, const char* table, long long rowid);

    QString m_path;
    QString m_canonicalPath;
    std::shared_ptr<Automation::FileLock> m_lock; // this process's hold on the file, while open
    QString m_lockOwner;
    bool m_writeProtected = false; // opened read only for its mode
    sqlite3* m_db = nullptr;
    uint64_t m_generation = 1;
    uint64_t m_changeEvents = 0;
    bool m_bulkWrite = false;
    bool m_utf16 = false;
    std::vector<QByteArray> m_tableNames; // by TableId, case-folded
    std::vector<int>* m_collectReads = nullptr;
    int m_lastChangedTable = -1; // the TableId of the row the update hook named last
    std::vector<IdleStatement> m_idle;
    uint64_t m_schemaChanges = 0; // a statement prepared before a change of the schema is not lent again
    // The tables each statement lent reads, for when it comes back.
    QHash<sqlite3_stmt*, std::vector<int>> m_lentReads;
    std::vector<RecordsetCore*> m_recordsets;
    QHash<QString, std::shared_ptr<TableMeta>> m_tables; // by folded name; null: no such table
    QHash<QString, NamedObject> m_objects;               // by folded name
    std::vector<std::pair<QString, QString>> m_views;    // name and SQL text, read when first needed
    bool m_viewsRead = false;
    QHash<QString, std::shared_ptr<QueryDefCore>> m_queryDefs;
    struct LocalKeys;
    std::shared_ptr<LocalKeys> m_localKeys;
    bool m_keysBehind = false; // rows are written whose keys are not made yet
};

// A name as an SQL identifier, in double quotes.
QString QuoteIdentifier(const QString& name);
// Whether the SQL text holds the name as a word of its own (letter case ignored): anywhere,
// in literals and comments too, so a yes may be a false alarm but a no is sure.
bool NamesIdentifier(const QString& sql, const QString& name);
QString Fold(const QString& name);

} // namespace Dao::Internal
