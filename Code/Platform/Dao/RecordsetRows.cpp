// Which rows RecordsetCore holds and whether their values are current: reading the source a
// row at a time, the row keys and their index, the epoch that makes rows stale, reading a row
// again by its key, and whether the rows held are all the source gives.
#include "RecordsetCore.h"
#include "RecordsetSupport.h"

#include <QStringList>

#include <algorithm>

using Automation::Variant;

namespace Dao::Internal {

namespace {

// The parameters that carry the key parts of a row read again by its key.
constexpr const char* kKeyParameters[kMaxKeyParts] = {":vx_key0", ":vx_key1", ":vx_key2", ":vx_key3"};

} // namespace

RowKey RecordsetCore::ReadKey(sqlite3_stmt* statement, int firstColumn) const
{
    RowKey key;
    for (size_t k = 0; k < m_identity.size(); ++k) {
        const int column = firstColumn < 0 ? m_identity[k] : firstColumn + int(k);
        if (sqlite3_column_type(statement, column) == SQLITE_NULL)
            key.nulls |= uint8_t(1u << k);
        else
            key.part[k] = sqlite3_column_int64(statement, column);
    }
    return key;
}

void RecordsetCore::HoldValues(Slot& slot)
{
    if (slot.block >= 0)
        return;
    int evicted = -1;
    slot.block = m_values.Take(int(&slot - m_slots.data()), RereadsRows(), evicted);
    if (evicted >= 0) {
        m_slots[evicted].block = -1;
        m_slots[evicted].stamp = 0;
    }
}

void RecordsetCore::ReadValues(Slot& slot, sqlite3_stmt* statement)
{
    HoldValues(slot);
    m_values.Read(slot.block, statement, m_conn->StoresUtf16());
    slot.stamp = Epoch();
}

uint64_t RecordsetCore::Epoch()
{
    if (m_seenGeneration != m_conn->Generation()) {
        m_seenGeneration = m_conn->Generation();
        ++m_epoch;
    }
    return m_epoch;
}

RecordsetCore::Slot* RecordsetCore::SlotOfKey(int64_t rowid)
{
    RowKey key;
    key.part[0] = rowid;
    if (m_keyIndexBuilt) {
        const auto found = m_keyIndex.find(key);
        return found == m_keyIndex.end() ? nullptr : &m_slots[found->second];
    }
    // Until the index is needed, every key came above the one before it.
    const auto found = std::lower_bound(m_slots.begin(), m_slots.end(), rowid,
                                        [](const Slot& slot, int64_t value) { return slot.key.part[0] < value; });
    return found != m_slots.end() && found->key.part[0] == rowid ? &*found : nullptr;
}

void RecordsetCore::RowChanged(int table, int64_t rowid)
{
    if (m_closed || !RereadsRows())
        return;
    if (!m_readsUnknown && table == m_keyTable) {
        if (Slot* slot = SlotOfKey(rowid))
            slot->stamp = 0;
        return;
    }
    if (m_readsUnknown || std::find(m_reads.begin(), m_reads.end(), table) != m_reads.end())
        ++m_epoch;
}

bool RecordsetCore::RegisterKey(const RowKey& key, int index)
{
    if (!m_keyIndexBuilt && m_identity.size() == 1 && key.nulls == 0) {
        if (!m_anyKey || key.part[0] > m_highestKey) {
            m_anyKey = true;
            m_highestKey = key.part[0];
            return true;
        }
    }
    if (!m_keyIndexBuilt)
        BuildKeyIndex();
    return m_keyIndex.try_emplace(key, index).second;
}

void RecordsetCore::BuildKeyIndex()
{
    m_keyIndex.clear();
    m_keyIndex.reserve(m_slots.size() * 2);
    for (size_t i = 0; i < m_slots.size(); ++i)
        m_keyIndex.emplace(m_slots[i].key, int(i));
    m_keyIndexBuilt = true;
}

void RecordsetCore::ForgetRows()
{
    m_slots.clear();
    m_values.Clear();
    m_keyIndex.clear();
    m_keyIndexBuilt = false;
    m_anyKey = false;
    m_highestKey = 0;
    m_sourceSlots = 0;
}

bool RecordsetCore::FetchNext(bool withValues)
{
    if (m_sourceDone || m_closed)
        return false;
    const int rc = m_conn->Step(m_statement);
    if (rc == SQLITE_DONE) {
        m_sourceDone = true;
        // Finished statements hold no lock on the file.
        sqlite3_reset(m_statement);
        return false;
    }
    if (rc != SQLITE_ROW) {
        sqlite3_reset(m_statement);
        m_conn->Fail(rc, kRecordset, SqlContext::Statement);
    }
    Slot slot;
    if (m_keyed) {
        slot.key = ReadKey(m_statement, -1);
        if (!RegisterKey(slot.key, int(m_slots.size()))) {
            const size_t before = m_slots.size();
            Degrade();
            return m_slots.size() > before;
        }
    }
    m_slots.push_back(slot);
    ++m_sourceSlots;
    if (withValues || !RereadsRows())
        ReadValues(m_slots.back(), m_statement);
    return true;
}

void RecordsetCore::FetchAll(bool withValues)
{
    while (FetchNext(withValues)) {
    }
}

// The key columns turned out not to be unique (a joined table's key without the key of the
// table it joins to): the rows are read again, with their values, and held like a snapshot.
void RecordsetCore::Degrade()
{
    m_keyed = false;
    m_updatable = false;
    m_rowTable = -1;
    m_identity.clear();
    for (SourceTable& table : m_tables)
        table.locator = -1;
    sqlite3_reset(m_statement);
    ForgetRows();
    m_sourceDone = false;
    FetchAll(true);
}

void RecordsetCore::DrainForWrite()
{
    if (m_closed || m_sourceDone)
        return;
    // The rows are read with their values while the recordset has room for them: read later
    // by key, each would cost a search of its own. A row being edited keeps its block.
    while (FetchNext(!RereadsRows() || m_values.HasRoom())) {
    }
}

QString RecordsetCore::IdentityCondition(uint8_t nulls) const
{
    QStringList terms;
    for (size_t k = 0; k < m_identity.size(); ++k) {
        const QString name = QuoteIdentifier(Columns()[m_identity[k]].name);
        terms << ((nulls & (1u << k)) ? name + QStringLiteral(" IS NULL")
                                      : name + QStringLiteral(" = :vx_key") + QString::number(k));
    }
    return terms.join(QStringLiteral(" AND "));
}

sqlite3_stmt* RecordsetCore::RefetchStatement(uint8_t nulls)
{
    LentStatement& statement = m_refetch[nulls];
    if (!statement.handle) {
        statement = m_conn->Lend(QStringLiteral("SELECT * FROM ") + Subquery(m_rowSource.sql)
                                        + QStringLiteral(" WHERE ") + IdentityCondition(nulls),
                                    kRecordset);
        BindParams(statement);
    }
    return statement;
}

void RecordsetCore::Refetch(int index)
{
    Slot& slot = m_slots[index];
    sqlite3_stmt* statement = RefetchStatement(slot.key.nulls);
    ResetOnly reset{statement};
    for (size_t k = 0; k < m_identity.size(); ++k) {
        if (slot.key.nulls & (1u << k))
            continue;
        sqlite3_bind_int64(statement, sqlite3_bind_parameter_index(statement, kKeyParameters[k]), slot.key.part[k]);
    }
    const int rc = m_conn->Step(statement);
    if (rc == SQLITE_ROW) {
        ReadValues(slot, statement);
        slot.flags &= uint8_t(~Gone);
        return;
    }
    if (rc != SQLITE_DONE)
        m_conn->Fail(rc, kRecordset, SqlContext::Statement);
    // A row this recordset added need not meet the source's condition; it stays visible.
    if ((slot.flags & Added) && ReadAddedRow(slot))
        return;
    slot.flags |= Gone;
    slot.stamp = Epoch();
}

bool RecordsetCore::ReadAddedRow(Slot& slot)
{
    const SourceTable& table = m_tables[m_rowTable];
    if (!m_addedRowRead.handle)
        m_addedRowRead = m_conn->Lend(QStringLiteral("SELECT rowid, * FROM ") + QuoteIdentifier(table.meta->name)
                                             + QStringLiteral(" WHERE rowid = ?1"),
                                         kRecordset);
    sqlite3_stmt* statement = m_addedRowRead;
    ResetOnExit reset{statement};
    sqlite3_bind_int64(statement, 1, slot.key.part[0]);
    const int rc = m_conn->Step(statement);
    if (rc == SQLITE_DONE)
        return false;
    if (rc != SQLITE_ROW)
        m_conn->Fail(rc, kRecordset, SqlContext::Statement);
    HoldValues(slot);
    m_values.ClearTexts(slot.block);
    for (size_t i = 0; i < Columns().size(); ++i) {
        const ColumnInfo& column = Columns()[i];
        const int at = int(i) < m_rowSource.hiddenColumns ? -1 : column.originIndex;
        const bool read = column.table == m_rowTable && (int(i) < m_rowSource.hiddenColumns || at >= 0);
        SetCell(slot, int(i), read ? ReadColumn(statement, at + 1, column.type.type) : Variant::Null());
    }
    slot.stamp = Epoch();
    slot.flags &= uint8_t(~Gone);
    return true;
}

bool RecordsetCore::HoldsSourceRows()
{
    CheckAlive();
    if (!RereadsRows() || m_addedAlive > 0 || m_rowSource.appendOnly)
        return false;
    // With their values while there is room for them, as DrainForWrite reads them.
    while (FetchNext(m_values.HasRoom())) {
    }
    if (!RereadsRows())
        return false;
    // A current row still meets the source's condition: every change that could make it leave
    // (to its own row, to a column the SELECT names, to another table it reads) makes it stale.
    int alive = 0;
    const uint64_t epoch = Epoch();
    for (const Slot& slot : m_slots) {
        if (slot.flags & Removed)
            continue;
        if ((slot.flags & (Gone | Added)) || slot.stamp != epoch)
            return false;
        ++alive;
    }
    // Those rows are distinct rows of the source; as many as it gives now, they are all of them.
    if (!m_countRows.handle) {
        m_countRows = m_conn->Lend(QStringLiteral("SELECT COUNT(*) FROM ") + Subquery(m_rowSource.sql), kRecordset);
        BindParams(m_countRows);
    }
    ResetOnly reset{m_countRows};
    const int rc = m_conn->Step(m_countRows);
    if (rc != SQLITE_ROW)
        m_conn->Fail(rc, kRecordset, SqlContext::Statement);
    return sqlite3_column_int64(m_countRows, 0) == alive;
}

} // namespace Dao::Internal
