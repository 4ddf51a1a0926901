// The state and rules of one recordset. Its rows are the rows of one SELECT (a table, a view,
// a stored query or SQL text), read as the cursor moves:
// - A dynaset knows each row by its key (the rowid keys of the tables whose key columns the
//   SELECT returns; a table without a key column is read with its hidden rowid). It keeps
//   the keys, writes each changed field to the table and column it comes from (that table's
//   row found by its key in the row, or by a column named like that key), and appends the rows
//   it adds. It reads a row again by its key when that row may have changed: a change to the
//   row of that key in the table that gives the row key makes that row stale; a change to any
//   other table the SELECT reads makes all rows stale, as does a write of no single row (see
//   Connection.h). As the other writes do, this rests on each table giving a row one row of
//   its own. The values it wrote itself it keeps, where a second read would give them back
//   unchanged: no other row changed with them, and the SELECT names the column nowhere else
//   (no join, condition, order or expression uses it).
// - A snapshot keeps the values as they were read and is never written.
// - A SELECT whose rows have no unique key (DISTINCT lists, sums) is read like a snapshot and
//   searched on its values; it cannot be edited.
// Criteria, filters and sorts are SQLite conditions and ORDER BY lists that SQLite evaluates:
// a search runs the source again with the criterion and takes the first of this recordset's
// rows whose key it returned.
// The class is defined in RecordsetCore.cpp and the files beside it, one part each; the head of
// RecordsetCore.cpp lists them.
#pragma once

#include "Connection.h"
#include "DaoTypes.h"
#include "FieldSource.h"
#include "RowValues.h"
#include "SourceAnalysis.h"

#include "Automation/Variant.h"

#include <QString>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Dao::Internal {

struct Binding {
    QString name; // with its prefix (":task"); empty for a positional parameter
    Automation::Variant value;
};

struct RowSource {
    QString name;             // what Recordset.Name reports
    QString sql;              // the SELECT that gives the rows
    std::vector<Binding> params;
    int hiddenColumns = 0;    // leading columns that are no fields (the rowid of a table without key)
    QString hiddenTable;      // the table whose rowid the hidden column holds
    RecordsetTypeEnum type = dbOpenDynaset;
    bool appendOnly = false;  // the source's rows are never read: only rows added show
};

// The key of one row: up to four rowid keys, one per table whose key the SELECT returns.
struct RowKey {
    int64_t part[kMaxKeyParts] = {0, 0, 0, 0};
    uint8_t nulls = 0;
    friend bool operator==(const RowKey& a, const RowKey& b)
    {
        return a.nulls == b.nulls && a.part[0] == b.part[0] && a.part[1] == b.part[1] && a.part[2] == b.part[2]
            && a.part[3] == b.part[3];
    }
};

struct RowKeyHash {
    size_t operator()(const RowKey& key) const noexcept
    {
        size_t h = key.nulls;
        for (int64_t part : key.part)
            h = h * 0x9E3779B97F4A7C15ull + static_cast<size_t>(part);
        return h;
    }
};

class RecordsetCore final : public FieldSource {
public:
    RecordsetCore(std::shared_ptr<Connection> connection, RowSource rowSource);
    ~RecordsetCore() override;
    RecordsetCore(const RecordsetCore&) = delete;
    RecordsetCore& operator=(const RecordsetCore&) = delete;

    // Prepares the source and stands on the first row. Errors in the SQL are numbered as
    // errors of a statement, or of a criterion for a filtered or sorted copy.
    void Open(SqlContext context);

    const QString& Name() const { return m_rowSource.name; }
    RecordsetTypeEnum Type() const { return m_rowSource.type; }
    bool Updatable() const { return m_updatable; }

    bool BOF() const;
    bool EOF_() const;
    void MoveFirst();
    void MoveNext();
    void MovePrevious();
    void MoveLast();
    int RecordCount();

    void FindFirst(const QString& criteria);
    bool NoMatch() const;

    QString filter;
    QString sort;
    std::shared_ptr<RecordsetCore> Reopen(RecordsetTypeEnum type);
    void Requery();
    bool HoldsSourceRows();

    void AddNew();
    void AddNewWithKey(const Automation::Variant& key);
    void Edit();
    void Update();
    void CancelUpdate();
    void Delete();
    EditModeEnum EditMode() const;

    int BookmarkIndex();
    void GotoBookmark(int index);
    int LastModifiedIndex() const;

    void Close();
    bool IsClosed() const { return m_closed; }

    // Called by the connection.
    void Invalidate();
    void DrainForWrite();
    // SQLite changed the row with that rowid in the table of that TableId.
    void RowChanged(int table, int64_t rowid);

    // FieldSource
    int FieldCount() const override { return int(Columns().size()) - m_rowSource.hiddenColumns; }
    int FieldIndex(const QString& name) const override;
    const ColumnInfo& Column(int index) const override { return Columns()[index + m_rowSource.hiddenColumns]; }
    Automation::Variant Value(int index) override;
    void SetValue(int index, const Automation::Variant& value) override;
    void CheckAlive() const override;

private:
    enum SlotFlag : uint8_t { Removed = 1, Gone = 2, Added = 4 };
    struct Slot {
        RowKey key;
        uint64_t stamp = 0; // the recordset's epoch when the values were read; 0: not read or stale
        uint8_t flags = 0;
        int block = -1;     // its block of values in m_values; -1: none
    };
    struct InsertPlan {
        LentStatement statement;
        std::vector<int> columns; // the recordset column bound to each parameter
    };
    struct SourceTable {
        std::shared_ptr<const TableMeta> meta;
        int locator = -1;                         // the column holding this table's key, -1: not writable
        std::vector<Automation::Variant> defaults; // per table column, read when first needed
        bool defaultsRead = false;
    };

    // Takes the analysis that came with the statement, or works it out.
    void Analyse();
    const std::vector<ColumnInfo>& Columns() const { return m_analysis->columns; }
    void BindParams(sqlite3_stmt* statement) const;
    bool FetchNext(bool withValues);
    void FetchAll(bool withValues);
    void Degrade();
    RowKey ReadKey(sqlite3_stmt* statement, int firstColumn) const;
    void ReadValues(Slot& slot, sqlite3_stmt* statement);
    // Gives the slot a block of values when it has none.
    void HoldValues(Slot& slot);
    // The value of one column of a row that has its values.
    Automation::Variant Cell(const Slot& slot, int column) const { return m_values.Cell(slot.block, column); }
    // Puts a value that the row holds from now on.
    void SetCell(const Slot& slot, int column, const Automation::Variant& value)
    {
        m_values.SetCell(slot.block, column, value);
    }
    bool RegisterKey(const RowKey& key, int index);
    void BuildKeyIndex();
    void ForgetRows();
    bool RereadsRows() const { return m_keyed && m_rowSource.type != dbOpenSnapshot; }
    // Raised whenever all rows go stale at once.
    uint64_t Epoch();
    Slot* SlotOfKey(int64_t rowid);
    bool KeepsWritten(int column);
    bool StoresAsWritten(int column, const Automation::Variant& value) const;
    Slot& CurrentSlot();
    void Refetch(int index);
    sqlite3_stmt* RefetchStatement(uint8_t nulls);
    sqlite3_stmt* UpdateStatement(int table, const std::vector<int>& columns);
    bool ReadAddedRow(Slot& slot);
    int NextAlive(int from);
    int PreviousAlive(int from) const;
    void Land(int index);
    void DropEdit();
    // A field's value between AddNew or Edit and Update.
    Automation::Variant EditValue(int column) const;
    const std::vector<Automation::Variant>& Defaults(int table);
    int FindKeyed(const QString& criteria);
    int FindOnValues(const QString& criteria);
    void WriteInsert();
    // Gives the row WriteInsert added the values it wrote, where reading it again would give them.
    void KeepInserted(Slot& slot);
    void WriteUpdate();
    QString IdentityCondition(uint8_t nulls) const;

    std::shared_ptr<Connection> m_conn;
    RowSource m_rowSource;
    LentStatement m_statement;
    bool m_sourceDone = false;
    bool m_closed = false;

    std::shared_ptr<const SourceAnalysis> m_analysis;
    std::vector<SourceTable> m_tables;
    std::vector<int> m_reads;           // the TableIds of the tables the SELECT reads
    bool m_readsUnknown = false;        // a computed column may read more than SQLite names
    int m_keyTable = -1;                // the TableId of the one table that gives the row key
    uint64_t m_epoch = 1;
    uint64_t m_seenGeneration = 0;
    std::vector<int8_t> m_keepsWritten; // per column: -1 not known yet, 0 read again, 1 kept
    // per column: -1 not known yet, 1 when a text comes back as bound (StoresAsWritten)
    mutable std::vector<int8_t> m_keepsTexts;
    QString m_expandedSql;              // the SELECT with the text of every view it reads
    std::vector<int> m_identity;        // columns that make the row key
    bool m_keyed = false;
    bool m_updatable = false;
    int m_rowTable = -1;                // the table that AddNew and Delete write, -1: none

    std::vector<Slot> m_slots;
    RowValues m_values;
    // Keys are checked for repeats through this index, built only once a key comes that is not
    // above every key before it: a walk in key order never needs it.
    std::unordered_map<RowKey, int, RowKeyHash> m_keyIndex;
    bool m_keyIndexBuilt = false;
    bool m_anyKey = false;
    int64_t m_highestKey = 0;
    std::vector<Automation::Variant> m_addTemplate; // the AddNew buffer: the table's defaults
    bool m_addTemplateReady = false;
    std::unordered_map<std::string, InsertPlan> m_insertPlans;
    // Lent once per recordset: the reads by key (one per pattern of Null key parts, the
    // source's parameters bound for good), the changes of one set of columns, the re-read of
    // an added row and the deletion.
    LentStatement m_refetch[16];
    std::unordered_map<std::string, LentStatement> m_updatePlans;
    LentStatement m_addedRowRead;
    LentStatement m_deleteRow;
    LentStatement m_countRows;
    int m_sourceSlots = 0;     // slots read from the source (the added ones follow them)
    int m_pos = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_noCurrent = false;  // after a search that found nothing
    bool m_noMatch = false;
    int m_accessed = 0;        // source rows the cursor has reached, as the old engine counted them
    int m_removedAccessed = 0;
    int m_removedTotal = 0;
    int m_addedAlive = 0;
    int m_lastModified = -1;

    EditModeEnum m_editMode = dbEditNone;
    int m_editSlot = -1;
    std::vector<Automation::Variant> m_buffer;
    std::vector<bool> m_assigned;
};

} // namespace Dao::Internal
