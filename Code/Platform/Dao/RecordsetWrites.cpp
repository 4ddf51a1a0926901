// RecordsetCore's fields and writes: reading and assigning a field, the edit buffer of AddNew
// and Edit, Update (one INSERT or one UPDATE per table a joined row changes in), CancelUpdate
// and Delete, and which written values a row keeps without reading them again.
#include "RecordsetCore.h"
#include "RecordsetSupport.h"

#include "DaoErrors.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <utility>

using Automation::Variant;

namespace Dao::Internal {

namespace {

// What SQLite makes of a value stored in a column of that declared type (its rules of column
// affinity): a column of text affinity keeps texts as texts, one of numeric affinity turns a
// text that looks like a number into that number.
bool HasTextAffinity(const QString& declared)
{
    const QString type = declared.toUpper();
    if (type.contains(QLatin1String("INT")))
        return false;
    return type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB"))
        || type.contains(QLatin1String("TEXT"));
}

bool HasNoAffinity(const QString& declared)
{
    return declared.trimmed().isEmpty() || declared.toUpper().contains(QLatin1String("BLOB"));
}

} // namespace

void RecordsetCore::DropEdit()
{
    m_editMode = dbEditNone;
    m_editSlot = -1;
    m_buffer.clear();
    m_assigned.clear();
}

int RecordsetCore::FieldIndex(const QString& name) const
{
    // Code names a field as the table spells it far more often than not: that look-up folds nothing.
    const auto exact = m_analysis->byName.constFind(name);
    if (exact != m_analysis->byName.constEnd())
        return *exact;
    return m_analysis->byFolded.value(Fold(name), -1);
}

Variant RecordsetCore::Value(int index)
{
    CheckAlive();
    const int column = index + m_rowSource.hiddenColumns;
    if (m_editMode != dbEditNone)
        return EditValue(column);
    // A current row always has its values: CurrentSlot reads them when they are missing.
    return Cell(CurrentSlot(), column);
}

void RecordsetCore::SetValue(int index, const Variant& value)
{
    CheckAlive();
    if (m_editMode == dbEditNone)
        RaiseDao(errUpdateWithoutEdit, "Field", QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    const int column = index + m_rowSource.hiddenColumns;
    const ColumnInfo& info = Columns()[column];
    bool writable = info.table >= 0 && info.originIndex >= 0;
    writable = writable && (m_editMode == dbEditAdd ? info.table == m_rowTable : m_tables[info.table].locator >= 0);
    if (!writable)
        RaiseDao(errFieldNotUpdatable, "Field", QStringLiteral("Field '%1' cannot be updated.").arg(info.name));
    Variant converted = ConvertForColumn(value, info.type, info.name);
    // The database assigns these keys and never reuses them; writing the value a row already
    // has is no change.
    if (info.autoIncrementKey) {
        if (m_editMode == dbEditInProgress && converted == EditValue(column))
            return;
        RaiseDao(errFieldNotUpdatable, "Field",
                 QStringLiteral("Field '%1' cannot be updated: the database assigns it.").arg(info.name));
    }
    m_buffer[column] = std::move(converted);
    m_assigned[column] = true;
}

Variant RecordsetCore::EditValue(int column) const
{
    if (m_editMode == dbEditInProgress && !m_assigned[column])
        return Cell(m_slots[m_editSlot], column);
    return m_buffer[column];
}

EditModeEnum RecordsetCore::EditMode() const
{
    CheckAlive();
    return m_editMode;
}

const std::vector<Variant>& RecordsetCore::Defaults(int tableIndex)
{
    SourceTable& table = m_tables[tableIndex];
    if (table.defaultsRead)
        return table.defaults;
    const TableMeta& meta = *table.meta;
    table.defaults.assign(meta.columns.size(), Variant::Null());
    QStringList expressions;
    std::vector<int> columns;
    for (size_t i = 0; i < meta.columns.size(); ++i)
        if (!meta.defaultSql[i].isEmpty()) {
            expressions << meta.defaultSql[i];
            columns.push_back(int(i));
        }
    if (!expressions.isEmpty()) {
        Statement statement = m_conn->Prepare(QStringLiteral("SELECT ") + expressions.join(QStringLiteral(", ")),
                                              kRecordset);
        if (m_conn->Step(statement) == SQLITE_ROW)
            for (size_t k = 0; k < columns.size(); ++k)
                table.defaults[columns[k]] = ReadColumn(
                    statement, int(k),
                    ParseDeclaredType(meta.columns[columns[k]].declaredType.toUtf8().constData()).type);
    }
    table.defaultsRead = true;
    return table.defaults;
}

void RecordsetCore::AddNew()
{
    CheckAlive();
    if (!m_updatable || m_rowTable < 0)
        RaiseNotUpdatable();
    if (!m_addTemplateReady) {
        const std::vector<Variant>& defaults = Defaults(m_rowTable);
        m_addTemplate.assign(Columns().size(), Variant::Null());
        for (size_t i = 0; i < Columns().size(); ++i)
            if (Columns()[i].table == m_rowTable && Columns()[i].originIndex >= 0)
                m_addTemplate[i] = defaults[Columns()[i].originIndex];
        m_addTemplateReady = true;
    }
    m_buffer = m_addTemplate;
    m_assigned.assign(Columns().size(), false);
    m_editMode = dbEditAdd;
    m_editSlot = -1;
}

void RecordsetCore::AddNewWithKey(const Variant& key)
{
    AddNew();
    const int column = m_identity.empty() ? -1 : m_identity[0];
    if (column < m_rowSource.hiddenColumns || Columns()[column].originIndex < 0) {
        DropEdit();
        RaiseDao(errInvalidOperation, kRecordset,
                 QStringLiteral("Invalid operation: the table has no key column to give a new row's key to."));
    }
    Variant converted;
    try {
        converted = ConvertForColumn(key, Columns()[column].type, Columns()[column].name);
    } catch (...) {
        DropEdit();
        throw;
    }
    if (!converted.HasNumber()) {
        DropEdit();
        RaiseDao(errInvalidArgument, kRecordset, QStringLiteral("Invalid argument: a new row's key must be a number."));
    }
    m_buffer[column] = std::move(converted);
    m_assigned[column] = true;
}

void RecordsetCore::Edit()
{
    CheckAlive();
    if (!m_updatable)
        RaiseNotUpdatable();
    // The buffer holds what is assigned; the rest is read from the row, which stays put while
    // the edit lasts (no other row is read into its place before Update or a move).
    CurrentSlot();
    m_buffer.assign(Columns().size(), Variant());
    m_assigned.assign(Columns().size(), false);
    m_editMode = dbEditInProgress;
    m_editSlot = m_pos;
}

void RecordsetCore::CancelUpdate()
{
    CheckAlive();
    if (m_editMode == dbEditNone)
        RaiseDao(errUpdateWithoutEdit, kRecordset, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    DropEdit();
}

void RecordsetCore::Update()
{
    CheckAlive();
    if (m_editMode == dbEditNone)
        RaiseDao(errUpdateWithoutEdit, kRecordset, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    if (!m_updatable)
        RaiseNotUpdatable();
    m_conn->CheckWritable(kRecordset);
    m_conn->BeforeWrite();
    // The connection learns of every row these change from SQLite itself.
    if (m_editMode == dbEditAdd)
        WriteInsert();
    else
        WriteUpdate();
    DropEdit();
}

void RecordsetCore::WriteInsert()
{
    // One prepared INSERT per set of assigned columns: adding many rows alike costs one bind
    // and one step per row, as with the bare API.
    std::vector<int> byOrigin(m_tables[m_rowTable].meta->columns.size(), -1);
    for (size_t i = 0; i < Columns().size(); ++i)
        if (m_assigned[i])
            byOrigin[Columns()[i].originIndex] = int(i);
    std::string signature;
    for (size_t k = 0; k < byOrigin.size(); ++k)
        if (byOrigin[k] >= 0)
            signature.push_back(char(k + 1));
    auto plan = m_insertPlans.find(signature);
    if (plan == m_insertPlans.end()) {
        const TableMeta& meta = *m_tables[m_rowTable].meta;
        InsertPlan made;
        QStringList names;
        QStringList marks;
        for (size_t k = 0; k < byOrigin.size(); ++k) {
            if (byOrigin[k] < 0)
                continue;
            names << QuoteIdentifier(meta.columns[k].name);
            marks << QLatin1Char('?') + QString::number(names.size());
            made.columns.push_back(byOrigin[k]);
        }
        QString sql = QStringLiteral("INSERT INTO ") + QuoteIdentifier(meta.name);
        sql += names.isEmpty() ? QStringLiteral(" DEFAULT VALUES")
                               : QStringLiteral(" (") + names.join(QLatin1Char(',')) + QStringLiteral(") VALUES (")
                + marks.join(QLatin1Char(',')) + QLatin1Char(')');
        made.statement = m_conn->Lend(sql, kRecordset);
        plan = m_insertPlans.emplace(signature, std::move(made)).first;
    }
    sqlite3_stmt* statement = plan->second.statement;
    const uint64_t eventsBefore = m_conn->ChangeEvents();
    {
        ResetOnExit reset{statement};
        for (size_t k = 0; k < plan->second.columns.size(); ++k)
            BindValue(statement, int(k) + 1, m_buffer[plan->second.columns[k]]);
        try {
            m_conn->Run(statement, kRecordset);
        } catch (...) {
            m_conn->AfterWrite();
            throw;
        }
    }
    // SQLite names no changes of tables without rowid; then nothing read is known to be current.
    if (m_conn->ChangeEvents() == eventsBefore)
        m_conn->AfterWrite();
    Slot slot;
    slot.key.part[0] = sqlite3_last_insert_rowid(m_conn->Handle());
    slot.flags = Added;
    RegisterKey(slot.key, int(m_slots.size()));
    if (m_keyIndexBuilt)
        m_keyIndex[slot.key] = int(m_slots.size());
    m_slots.push_back(slot);
    ++m_addedAlive;
    m_lastModified = int(m_slots.size()) - 1;
    if (m_conn->ChangeEvents() - eventsBefore == 1)
        KeepInserted(m_slots.back());
}

void RecordsetCore::KeepInserted(Slot& slot)
{
    // The row added holds what was written where reading it again would give just that: the
    // insert wrote no other row (no trigger changed it after), the recordset reads its one table
    // as it stands, every column given comes back as it was bound, and every column not given is
    // Null, as a column without a default is stored. A row read by its rowid is its key.
    if (!RereadsRows() || m_readsUnknown || m_tables.size() != 1 || m_identity.size() != 1 || m_rowTable != 0)
        return;
    const TableMeta& meta = *m_tables[m_rowTable].meta;
    const int64_t rowid = slot.key.part[0];
    const auto isRowid = [&](const ColumnInfo& info, size_t i) {
        return int(i) < m_rowSource.hiddenColumns || (info.isKey && info.originIndex == meta.keyColumn);
    };
    for (size_t i = 0; i < Columns().size(); ++i) {
        const ColumnInfo& info = Columns()[i];
        if (isRowid(info, i)) {
            if (info.type.type == dbText || info.type.type == dbMemo
                || (m_assigned[i] && !(m_buffer[i].HasNumber() && m_buffer[i].NumberValue() == double(rowid))))
                return;
        } else if (info.table != m_rowTable || info.originIndex < 0) {
            return;
        } else if (m_assigned[i] ? !KeepsWritten(int(i)) || !StoresAsWritten(int(i), m_buffer[i])
                                 : !meta.defaultSql[size_t(info.originIndex)].isEmpty()) {
            return;
        }
    }
    HoldValues(slot);
    m_values.ClearTexts(slot.block);
    for (size_t i = 0; i < Columns().size(); ++i) {
        const ColumnInfo& info = Columns()[i];
        if (isRowid(info, i))
            SetCell(slot, int(i), NumberOfColumn(SQLITE_INTEGER, rowid, double(rowid), info.type.type));
        else
            SetCell(slot, int(i), m_assigned[i] ? m_buffer[i] : Variant::Null());
    }
    slot.stamp = Epoch();
}

void RecordsetCore::WriteUpdate()
{
    struct Change {
        int table;
        std::vector<int> columns; // the recordset column whose value is written, one per table column
    };
    Slot& slot = m_slots[m_editSlot];
    const bool wasCurrent = slot.stamp == Epoch();
    std::vector<Change> changes;
    for (size_t i = 0; i < Columns().size(); ++i) {
        if (!m_assigned[i] || m_buffer[i] == Cell(slot, int(i)))
            continue;
        const int table = Columns()[i].table;
        auto change = std::find_if(changes.begin(), changes.end(), [table](const Change& c) { return c.table == table; });
        if (change == changes.end())
            change = changes.insert(changes.end(), Change{table, {}});
        // Two fields of one table column: the one assigned later is written.
        const int origin = Columns()[i].originIndex;
        const auto already = std::find_if(change->columns.begin(), change->columns.end(),
                                          [&](int column) { return Columns()[column].originIndex == origin; });
        if (already != change->columns.end())
            *already = int(i);
        else
            change->columns.push_back(int(i));
    }
    m_lastModified = m_editSlot;
    if (changes.empty())
        return;

    // A row of a joined query may change in several tables; those writes stand or fall together.
    const bool several = changes.size() > 1;
    if (several)
        m_conn->Exec("SAVEPOINT vx_update", kRecordset);
    const uint64_t eventsBefore = m_conn->ChangeEvents();
    try {
        for (const Change& change : changes) {
            const SourceTable& table = m_tables[change.table];
            const Variant key = Cell(slot, table.locator);
            if (!key.HasNumber())
                RaiseDao(errFieldNotUpdatable, "Field",
                         QStringLiteral("Field '%1' cannot be updated: the row has no %2 row to write it to.")
                             .arg(Columns()[table.locator].name, table.meta->name));
            sqlite3_stmt* statement = UpdateStatement(change.table, change.columns);
            ResetOnExit reset{statement};
            for (size_t k = 0; k < change.columns.size(); ++k)
                BindValue(statement, int(k) + 1, m_buffer[change.columns[k]]);
            sqlite3_bind_int64(statement, int(change.columns.size()) + 1,
                               static_cast<sqlite3_int64>(key.NumberValue()));
            m_conn->Run(statement, kRecordset);
            if (sqlite3_changes(m_conn->Handle()) == 0)
                RaiseDeleted();
        }
        if (several)
            m_conn->Exec("RELEASE vx_update", kRecordset);
    } catch (...) {
        if (several) {
            // A rollback that fails leaves part of the row written: that is the error to see.
            // Outside a transaction the savepoint is the transaction, and its RELEASE the
            // commit that may have failed for the lock: ROLLBACK ends it without the lock.
            if (!sqlite3_get_autocommit(m_conn->Handle())) {
                if (m_conn->transactionDepth == 0) {
                    m_conn->Exec("ROLLBACK", kRecordset);
                } else {
                    m_conn->Exec("ROLLBACK TO vx_update", kRecordset);
                    m_conn->Exec("RELEASE vx_update", kRecordset);
                }
            }
        }
        m_conn->AfterWrite();
        throw;
    }
    const uint64_t events = m_conn->ChangeEvents() - eventsBefore;
    // SQLite names no changes of tables without rowid; then nothing read is known to be current.
    if (events < changes.size())
        m_conn->AfterWrite();

    // A changed key column changes the row's key.
    RowKey key = slot.key;
    for (size_t k = 0; k < m_identity.size(); ++k) {
        const Variant& value = m_buffer[m_identity[k]];
        if (!m_assigned[m_identity[k]] || !value.HasNumber())
            continue;
        key.part[k] = static_cast<int64_t>(value.NumberValue());
        key.nulls &= uint8_t(~(1u << k));
    }
    const bool keyChanged = !(key == slot.key);
    if (keyChanged) {
        if (!m_keyIndexBuilt)
            BuildKeyIndex();
        m_keyIndex.erase(slot.key);
        slot.key = key;
        m_keyIndex[key] = m_editSlot;
    }

    // The row holds what was written where reading it again would give just that: it was current
    // when edited, the writes changed nothing but its own rows, and no written column is named
    // anywhere in the SELECT (a join, a condition or an expression could use it).
    bool keep = wasCurrent && !keyChanged && events == changes.size();
    for (const Change& change : changes)
        for (int column : change.columns)
            keep = keep && KeepsWritten(column) && StoresAsWritten(column, m_buffer[column]);
    if (!keep) {
        slot.stamp = 0;
        return;
    }
    for (const Change& change : changes)
        for (int column : change.columns)
            SetCell(slot, column, m_buffer[column]);
    slot.stamp = Epoch();
}

sqlite3_stmt* RecordsetCore::UpdateStatement(int tableIndex, const std::vector<int>& columns)
{
    std::string signature(1, char(tableIndex));
    for (int column : columns) {
        const int origin = Columns()[column].originIndex;
        signature.push_back(char(origin & 0xff));
        signature.push_back(char(origin >> 8));
    }
    auto plan = m_updatePlans.find(signature);
    if (plan == m_updatePlans.end()) {
        const TableMeta& meta = *m_tables[tableIndex].meta;
        QStringList sets;
        for (size_t k = 0; k < columns.size(); ++k)
            sets << QuoteIdentifier(Columns()[columns[k]].originColumn) + QStringLiteral(" = ?")
                    + QString::number(k + 1);
        const QString sql = QStringLiteral("UPDATE ") + QuoteIdentifier(meta.name) + QStringLiteral(" SET ")
            + sets.join(QStringLiteral(", ")) + QStringLiteral(" WHERE rowid = ?") + QString::number(columns.size() + 1);
        plan = m_updatePlans.emplace(signature, m_conn->Lend(sql, kRecordset)).first;
    }
    return plan->second;
}

bool RecordsetCore::KeepsWritten(int column)
{
    int8_t& known = m_keepsWritten[column];
    if (known >= 0)
        return known != 0;
    const ColumnInfo& info = Columns()[column];
    bool keeps = !m_readsUnknown && !info.isKey && info.type.type != dbDynamic && info.type.type != dbCurrency;
    for (const SourceTable& table : m_tables)
        keeps = keeps && table.locator != column;
    // Another field of the same table column could come from another row of that table.
    for (size_t j = 0; j < Columns().size() && keeps; ++j)
        keeps = int(j) == column || Columns()[j].table != info.table || Columns()[j].originIndex != info.originIndex;
    if (keeps) {
        if (m_expandedSql.isEmpty())
            m_expandedSql = m_conn->ExpandViews(m_rowSource.sql);
        // A natural join uses the columns of one name without naming them.
        keeps = !NamesIdentifier(m_expandedSql, QStringLiteral("NATURAL"))
            && !NamesIdentifier(m_expandedSql, info.originColumn) && !NamesIdentifier(m_expandedSql, info.name);
    }
    known = keeps ? 1 : 0;
    return keeps;
}

// Whether SQLite gives the value back as it was bound: finite numbers, and texts in a column
// that keeps texts (a number-like text in a column of numeric affinity comes back a number).
bool RecordsetCore::StoresAsWritten(int column, const Variant& value) const
{
    if (value.IsString()) {
        int8_t& keeps = m_keepsTexts[column];
        if (keeps < 0) {
            const ColumnInfo& info = Columns()[column];
            const QString& declared = m_tables[info.table].meta->columns[info.originIndex].declaredType;
            keeps = HasTextAffinity(declared) || HasNoAffinity(declared) ? 1 : 0;
        }
        return keeps && value.StringValue().isValidUtf16();
    }
    if (value.HasNumber())
        return std::isfinite(value.NumberValue());
    return true;
}

void RecordsetCore::Delete()
{
    CheckAlive();
    if (!m_updatable || m_rowTable < 0)
        RaiseNotUpdatable();
    DropEdit();
    CurrentSlot();
    const int index = m_pos;
    m_conn->CheckWritable(kRecordset);
    m_conn->BeforeWrite();
    const Slot& slot = m_slots[index];
    if (slot.key.nulls & 1u)
        RaiseDeleted();
    if (!m_deleteRow.handle)
        m_deleteRow = m_conn->Lend(QStringLiteral("DELETE FROM ") + QuoteIdentifier(m_tables[m_rowTable].meta->name)
                                          + QStringLiteral(" WHERE rowid = ?1"),
                                      kRecordset);
    const uint64_t eventsBefore = m_conn->ChangeEvents();
    {
        ResetOnExit reset{m_deleteRow};
        sqlite3_bind_int64(m_deleteRow, 1, slot.key.part[0]);
        try {
            m_conn->Run(m_deleteRow, kRecordset);
        } catch (...) {
            m_conn->AfterWrite();
            throw;
        }
    }
    const bool deleted = sqlite3_changes(m_conn->Handle()) > 0;
    // SQLite names no changes of tables without rowid; then nothing read is known to be current.
    if (deleted && m_conn->ChangeEvents() == eventsBefore)
        m_conn->AfterWrite();
    if (!deleted)
        RaiseDeleted();
    m_slots[index].flags |= Removed;
    ++m_removedTotal;
    if (m_slots[index].flags & Added)
        --m_addedAlive;
    else
        ++m_removedAccessed;
}

} // namespace Dao::Internal
