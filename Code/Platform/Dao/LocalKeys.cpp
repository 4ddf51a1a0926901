// The keys of the program's own that one connection keeps of some columns' texts, in its TEMP
// schema. The file itself holds no index, collation or function of the program: an index keyed
// by a function of ours would be corrupt for the first other program that writes the file, and a
// key of SQLite's built-ins cannot fold letters beyond ASCII. Kept beside the file, the keys are
// exactly the program's, in every script, and the file stays what every SQLite program reads.
//
// The keys of a row this connection writes are made at the next statement that reads them, for
// all rows written since at once: an import of thousands of pilots makes their keys in one pass
// instead of a trigger's three inserts a row. The connection's update hook notes the rows; a row
// of a table whose key is not its rowid is kept by TEMP triggers instead. Keys are made anew from
// the row as it then stands, so a row written and taken back by a rollback is keyed as the
// rollback left it, and the keys of a deleted row, which name no row, find nothing.
#include "Connection.h"
#include "DaoErrors.h"
#include "Database.h"

#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <optional>

namespace Dao::Internal {

struct Connection::LocalKeys {
    QString (*key)(QStringView) = nullptr;
    // The statements that make every key anew; they run where the keys are first made too.
    QStringList fill;
    // A table whose rows' keys follow its writes: the rows written since the keys were made last.
    struct Followed {
        QByteArray table;
        QStringList catchUp; // the statements that make the keys of the rows of temp.vxLocalKeyRow
        // The same of the rows from ?1 to ?2, when the rows written are all of those.
        QStringList catchUpRange;
        // The statements that take away the keys those rows had, and the statement of the
        // largest key of the table's rows.
        QString forget, forgetRange, largest;
        std::vector<int64_t> written;
        // No key names a row above it: it is at least the largest key of every row ever keyed,
        // so that the rows an import adds above it have no keys to take away.
        int64_t keyedUpTo = std::numeric_limits<int64_t>::min();
    };
    std::vector<Followed> followed;
    size_t lastChanged = 0; // the place in followed of the table of the row written last
    // The file's data version the keys were made at; none when unknown.
    std::optional<int64_t> dataVersion;
    // Made anew inside the transaction under way, which may take them back.
    bool madeInTransaction = false;
};

namespace {

constexpr const char* kObject = "Database";

void KeyOfText(sqlite3_context* context, int, sqlite3_value** values)
{
    auto key = reinterpret_cast<QString (*)(QStringView)>(sqlite3_user_data(context));
    QString made;
    if (sqlite3_value_type(values[0]) != SQLITE_NULL) {
        const auto* text = static_cast<const char16_t*>(sqlite3_value_text16(values[0]));
        const int bytes = sqlite3_value_bytes16(values[0]);
        if (!text && bytes == 0 && sqlite3_errcode(sqlite3_context_db_handle(context)) == SQLITE_NOMEM) {
            sqlite3_result_error_nomem(context);
            return;
        }
        made = key(QStringView(text, bytes / 2));
    }
    sqlite3_result_text16(context, made.utf16(), int(made.size() * 2), SQLITE_TRANSIENT);
}

bool HoldsColumn(sqlite3* db, const QString& table, const QString& column)
{
    const QByteArray t = table.toUtf8(), c = column.toUtf8();
    return sqlite3_table_column_metadata(db, "main", t.constData(), c.constData(), nullptr, nullptr, nullptr,
                                         nullptr, nullptr)
        == SQLITE_OK;
}

// True when the column is the table's rowid under another name (its one INTEGER PRIMARY KEY), so
// that the update hook's rowid is the key the search keys name the row by.
bool IsRowid(sqlite3* db, const QString& table, const QString& column)
{
    const QByteArray t = table.toUtf8(), c = column.toUtf8();
    const char* type = nullptr;
    int primary = 0;
    if (sqlite3_table_column_metadata(db, "main", t.constData(), c.constData(), &type, nullptr, nullptr, &primary,
                                      nullptr)
            != SQLITE_OK
        || !primary || !type || qstricmp(type, "INTEGER") != 0)
        return false;
    // One column of the key, in a table with rowids.
    sqlite3_stmt* statement = nullptr;
    bool rowid = false;
    if (sqlite3_prepare_v2(db, "SELECT count(*) FROM pragma_table_info(?1) WHERE pk > 0", -1, &statement, nullptr)
        == SQLITE_OK) {
        sqlite3_bind_text(statement, 1, t.constData(), int(t.size()), SQLITE_TRANSIENT);
        rowid = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == 1;
    }
    sqlite3_finalize(statement);
    if (rowid) {
        const QByteArray probe = "SELECT rowid FROM main.\"" + t + "\" LIMIT 0";
        rowid = sqlite3_prepare_v2(db, probe.constData(), -1, &statement, nullptr) == SQLITE_OK;
        sqlite3_finalize(statement);
    }
    return rowid;
}

} // namespace

void Connection::KeepLocalKeys(QString (*key)(QStringView), const std::vector<LocalKeyedColumn>& columns)
{
    CheckOpen(kObject);
    // Direct only: no view or trigger of a file can call it, and no other program has it. The TEMP
    // schema's triggers are this connection's own and may.
    if (const int rc = sqlite3_create_function_v2(m_db, "vxLocalKey", 1,
                                                  SQLITE_UTF16 | SQLITE_DETERMINISTIC | SQLITE_DIRECTONLY,
                                                  reinterpret_cast<void*>(key), &KeyOfText, nullptr, nullptr, nullptr);
        rc != SQLITE_OK)
        Fail(rc, kObject, SqlContext::Statement);
    auto keys = std::make_shared<LocalKeys>();
    keys->key = key;
    QStringList schema{QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS vxLocalKey (col INTEGER, key TEXT, rid INTEGER, "
                                      "PRIMARY KEY (col, key, rid)) WITHOUT ROWID"),
                       QStringLiteral("CREATE INDEX IF NOT EXISTS temp.vxLocalKeyOfRow ON vxLocalKey (col, rid)"),
                       // The rows whose keys are being made; without rowids, so the hook never sees it.
                       QStringLiteral("CREATE TEMP TABLE IF NOT EXISTS vxLocalKeyRow (rid INTEGER PRIMARY KEY) "
                                      "WITHOUT ROWID")};
    keys->fill << QStringLiteral("DELETE FROM temp.vxLocalKey");
    // The columns of each table, by their place in the list.
    std::map<QString, std::vector<size_t>> byTable;
    for (size_t i = 0; i < columns.size(); ++i)
        if (HoldsColumn(m_db, columns[i].table, columns[i].column) && HoldsColumn(m_db, columns[i].table, columns[i].keyColumn))
            byTable[columns[i].table].push_back(i);
    for (const auto& [table, places] : byTable) {
        const QString& pk = columns[places.front()].keyColumn;
        QStringList inserted, deleted, changed{pk}, cols;
        LocalKeys::Followed followed{table.toUtf8(), {}, {}, {}, {}, {}, {}};
        for (size_t i : places) {
            const QString col = QString::number(i);
            const QString& column = columns[i].column;
            inserted << QStringLiteral("(%1, vxLocalKey(new.%2), new.%3)").arg(col, column, pk);
            deleted << QStringLiteral("DELETE FROM vxLocalKey WHERE col = %1 AND key = vxLocalKey(old.%2) AND rid = old.%3;")
                           .arg(col, column, pk);
            changed << column;
            cols << col;
            keys->fill << QStringLiteral("INSERT OR IGNORE INTO temp.vxLocalKey SELECT %1, vxLocalKey(%2), %3 FROM main.%4")
                              .arg(col, column, pk, table);
            followed.catchUp << QStringLiteral("INSERT OR IGNORE INTO temp.vxLocalKey SELECT %1, vxLocalKey(%2), %3 "
                                               "FROM main.%4 WHERE %3 IN (SELECT rid FROM temp.vxLocalKeyRow)")
                                    .arg(col, column, pk, table);
            followed.catchUpRange << QStringLiteral("INSERT OR IGNORE INTO temp.vxLocalKey SELECT %1, vxLocalKey(%2), %3 "
                                                    "FROM main.%4 WHERE %3 BETWEEN ?1 AND ?2")
                                         .arg(col, column, pk, table);
        }
        if (IsRowid(m_db, table, pk)) {
            followed.forget = QStringLiteral("DELETE FROM temp.vxLocalKey WHERE rid IN (SELECT rid FROM "
                                             "temp.vxLocalKeyRow) AND col IN (%1)")
                                  .arg(cols.join(u", "));
            followed.forgetRange = QStringLiteral("DELETE FROM temp.vxLocalKey WHERE col IN (%1) AND rid BETWEEN ?1 AND ?2")
                                       .arg(cols.join(u", "));
            followed.largest = QStringLiteral("SELECT max(%1) FROM main.%2").arg(pk, table);
            keys->followed.push_back(std::move(followed));
            continue;
        }
        const QString insert = QStringLiteral("INSERT OR IGNORE INTO vxLocalKey VALUES %1;").arg(inserted.join(u", "));
        const QString name = QStringLiteral("vxLocalKey_") + table;
        schema << QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_insert AFTER INSERT ON main.%2 BEGIN %3 END")
                      .arg(name, table, insert)
               << QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_delete AFTER DELETE ON main.%2 BEGIN %3 END")
                      .arg(name, table, deleted.join(u' '))
               << QStringLiteral("CREATE TEMP TRIGGER IF NOT EXISTS %1_update AFTER UPDATE OF %3 ON main.%2 BEGIN %4 %5 END")
                      .arg(name, table, changed.join(u", "), deleted.join(u' '), insert);
    }
    for (const QString& sql : std::as_const(schema)) {
        Statement statement = Prepare(sql, kObject);
        Run(statement, kObject);
    }
    SchemaChanged();
    m_localKeys = std::move(keys);
    CheckLocalKeys();
}

void Connection::CheckLocalKeys()
{
    if (!m_localKeys || !m_db)
        return;
    const auto dataVersion = [this] {
        Statement statement = Prepare(QStringLiteral("PRAGMA main.data_version"), kObject);
        return sqlite3_step(statement) == SQLITE_ROW ? sqlite3_column_int64(statement, 0) : int64_t(-1);
    };
    const bool inTransaction = transactionDepth > 0 || !sqlite3_get_autocommit(m_db);
    // Asked at the start of each transaction: keys made in an earlier one stand.
    m_localKeys->madeInTransaction = false;
    if (!inTransaction && m_localKeys->dataVersion == dataVersion())
        return;
    // The data version is read again inside the transaction the keys are made in, so that they
    // are made of what it reads.
    if (!inTransaction)
        Exec("SAVEPOINT vx_localkeys", kObject);
    try {
        const int64_t version = dataVersion();
        if (m_localKeys->dataVersion != version) {
            // Writes only the TEMP schema: a file this copy may only read keeps its keys as well.
            BeforeWrite();
            for (const QString& sql : std::as_const(m_localKeys->fill)) {
                Statement statement = Prepare(sql, kObject);
                Run(statement, kObject);
            }
            m_localKeys->dataVersion = version;
            m_localKeys->madeInTransaction = inTransaction;
            // Every key is made of the rows as they stand: none waits any longer.
            for (LocalKeys::Followed& followed : m_localKeys->followed) {
                followed.written.clear();
                Statement largest = Prepare(followed.largest, kObject);
                if (sqlite3_step(largest) != SQLITE_ROW)
                    followed.keyedUpTo = std::numeric_limits<int64_t>::max(); // unknown: every row may have keys
                else if (sqlite3_column_type(largest, 0) != SQLITE_NULL)
                    followed.keyedUpTo = std::max(followed.keyedUpTo, int64_t(sqlite3_column_int64(largest, 0)));
            }
        }
        if (!inTransaction)
            Exec("RELEASE vx_localkeys", kObject);
    } catch (...) {
        m_localKeys->dataVersion.reset();
        if (!inTransaction && !sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

void Connection::KeyedRowChanged(const char* database, const char* table, long long rowid)
{
    if (qstrcmp(database, "main") != 0)
        return;
    // The rows of an import come table by table: the table of the row before is asked first.
    auto& followed = m_localKeys->followed;
    size_t& last = m_localKeys->lastChanged;
    if (last >= followed.size() || qstricmp(followed[last].table.constData(), table) != 0) {
        last = 0;
        while (last < followed.size() && qstricmp(followed[last].table.constData(), table) != 0)
            ++last;
        if (last == followed.size())
            return;
    }
    followed[last].written.push_back(rowid);
    m_keysBehind = true;
}

void Connection::CatchUpLocalKeys(sqlite3_stmt* statement)
{
    // Only a statement that reads the keys waits for them.
    const char* sql = sqlite3_sql(statement);
    if (sql && std::strstr(sql, "vxLocalKey"))
        CatchUpLocalKeys();
}

void Connection::CatchUpLocalKeys()
{
    if (!m_localKeys || !m_keysBehind)
        return;
    // The statements below read the keys too.
    m_keysBehind = false;
    // Outside a transaction the statements share one of their own instead of each its own: the
    // rows of an import are thousands of single inserts. It writes only the TEMP schema.
    const bool own = transactionDepth == 0 && sqlite3_get_autocommit(m_db);
    try {
        if (own)
            Exec("SAVEPOINT vx_localkeys_made", kObject);
        for (LocalKeys::Followed& followed : m_localKeys->followed) {
            if (followed.written.empty())
                continue;
            std::sort(followed.written.begin(), followed.written.end());
            followed.written.erase(std::unique(followed.written.begin(), followed.written.end()), followed.written.end());
            // The rows an import adds are one run of rowids, named by its ends.
            const int64_t first = followed.written.front(), last = followed.written.back();
            const bool run = uint64_t(last) - uint64_t(first) == followed.written.size() - 1;
            const auto make = [&](const QString& sql) {
                // Lent: a paste makes the keys of one pilot at a time, each with the same statements.
                LentStatement made = Lend(sql, kObject);
                if (run) {
                    sqlite3_bind_int64(made, 1, first);
                    sqlite3_bind_int64(made, 2, last);
                }
                Run(made, kObject);
            };
            if (!run) {
                LentStatement row = Lend(QStringLiteral("INSERT OR IGNORE INTO temp.vxLocalKeyRow VALUES (?1)"), kObject);
                for (const int64_t rowid : followed.written) {
                    sqlite3_bind_int64(row, 1, rowid);
                    Run(row, kObject);
                    sqlite3_reset(row);
                }
            }
            // Raised before the keys are made: were they taken back, it is only too large.
            const bool keyedBefore = followed.written.front() <= followed.keyedUpTo;
            followed.keyedUpTo = std::max(followed.keyedUpTo, followed.written.back());
            if (keyedBefore)
                make(run ? followed.forgetRange : followed.forget);
            for (const QString& sql : std::as_const(run ? followed.catchUpRange : followed.catchUp))
                make(sql);
            if (!run)
                make(QStringLiteral("DELETE FROM temp.vxLocalKeyRow"));
        }
        if (own)
            Exec("RELEASE vx_localkeys_made", kObject);
    } catch (...) {
        // Made again at the next read, all of them: making a row's keys twice makes the same keys.
        m_keysBehind = true;
        if (own && !sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK TO vx_localkeys_made; RELEASE vx_localkeys_made", nullptr, nullptr, nullptr);
        else
            sqlite3_exec(m_db, "DELETE FROM temp.vxLocalKeyRow", nullptr, nullptr, nullptr);
        throw;
    }
    for (LocalKeys::Followed& followed : m_localKeys->followed)
        followed.written.clear();
}

void Connection::ForgetLocalKeys()
{
    // A rollback takes back the keys of its own writes together with the rows; keys made anew in
    // it go too, and the file may still hold what they were made of.
    if (m_localKeys && m_localKeys->madeInTransaction) {
        m_localKeys->dataVersion.reset();
        m_localKeys->madeInTransaction = false;
    }
}

} // namespace Dao::Internal

namespace Dao {

void Database::KeepLocalKeys(QString (*key)(QStringView), const std::vector<LocalKeyedColumn>& columns) const
{
    Open().KeepLocalKeys(key, columns);
}

} // namespace Dao
