// The keys of the program's own that one connection keeps of some columns' texts, in its TEMP
// schema. The file itself holds no index, collation or function of the program: an index keyed
// by a function of ours would be corrupt for the first other program that writes the file, and a
// key of SQLite's built-ins cannot fold letters beyond ASCII. Kept beside the file, the keys are
// exactly the program's, in every script, and the file stays what every SQLite program reads.
#include "Connection.h"
#include "DaoErrors.h"
#include "Database.h"

#include <QStringList>

#include <sqlite3.h>

#include <map>
#include <optional>

namespace Dao::Internal {

struct Connection::LocalKeys {
    QString (*key)(QStringView) = nullptr;
    // The statements that make every key anew; they run where the keys are first made too.
    QStringList fill;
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
                                      "PRIMARY KEY (col, key, rid)) WITHOUT ROWID")};
    keys->fill << QStringLiteral("DELETE FROM temp.vxLocalKey");
    // The columns of each table, by their place in the list.
    std::map<QString, std::vector<size_t>> byTable;
    for (size_t i = 0; i < columns.size(); ++i)
        if (HoldsColumn(m_db, columns[i].table, columns[i].column) && HoldsColumn(m_db, columns[i].table, columns[i].keyColumn))
            byTable[columns[i].table].push_back(i);
    for (const auto& [table, places] : byTable) {
        const QString& pk = columns[places.front()].keyColumn;
        QStringList inserted, deleted, changed{pk};
        for (size_t i : places) {
            const QString col = QString::number(i);
            const QString& column = columns[i].column;
            inserted << QStringLiteral("(%1, vxLocalKey(new.%2), new.%3)").arg(col, column, pk);
            deleted << QStringLiteral("DELETE FROM vxLocalKey WHERE col = %1 AND key = vxLocalKey(old.%2) AND rid = old.%3;")
                           .arg(col, column, pk);
            changed << column;
            keys->fill << QStringLiteral("INSERT OR IGNORE INTO temp.vxLocalKey SELECT %1, vxLocalKey(%2), %3 FROM main.%4")
                              .arg(col, column, pk, table);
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
