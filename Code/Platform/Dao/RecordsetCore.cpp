// The rules of one recordset; see RecordsetCore.h.
#include "RecordsetCore.h"

#include "DaoErrors.h"

#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>
#include <unordered_set>

using Automation::Variant;
using Automation::VarType;

namespace Dao::Internal {

namespace {

constexpr const char* kObject = "Recordset";
constexpr int kMaxKeyParts = 4;

QString ColumnText16(const void* text)
{
    return text ? QString::fromUtf16(static_cast<const char16_t*>(text)) : QString();
}

// The source as a subquery: a trailing semicolon would end the outer statement early.
QString Subquery(const QString& sql)
{
    QString inner = sql.trimmed();
    while (inner.endsWith(QLatin1Char(';')))
        inner = inner.left(inner.size() - 1).trimmed();
    return QLatin1Char('(') + inner + QLatin1Char(')');
}

[[noreturn]] void RaiseNoCurrentRecord()
{
    RaiseDao(errNoCurrentRecord, kObject, QStringLiteral("No current record."));
}

[[noreturn]] void RaiseDeleted()
{
    RaiseDao(errRecordDeleted, kObject, QStringLiteral("Record is deleted."));
}

[[noreturn]] void RaiseNotUpdatable()
{
    RaiseDao(errReadOnly, kObject, QStringLiteral("Cannot update. Database or object is read-only."));
}

// The parameters that carry the key parts of a row read again by its key.
constexpr const char* kKeyParameters[kMaxKeyParts] = {":vx_key0", ":vx_key1", ":vx_key2", ":vx_key3"};

// Resets a statement of the recordset's own on scope exit; its bindings stay.
struct ResetOnly {
    sqlite3_stmt* handle;
    ~ResetOnly() { sqlite3_reset(handle); }
};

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

// Texts held as SQLite gave them until read: from a UTF-16 file, its UTF-16; from a UTF-8 file,
// UTF-8 that is well-formed (what the program writes), or the UTF-16 that SQLite makes of
// anything else.
// Kinds of a stored cell besides SQLite's own storage classes SQLITE_INTEGER, SQLITE_FLOAT and
// SQLITE_NULL, which become the field type's Variant when read; kKept plus a VarType number is a
// value the recordset wrote, given back as it was.
constexpr uint8_t kUtf8Text = 16;
constexpr uint8_t kUtf16Text = 17;
constexpr int kKept = 32;

// Well-formed UTF-8 without surrogates or overlong forms: the bytes that SQLite and the decoder
// below read as the same characters.
bool IsStrictUtf8(const char* text, int size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    int i = 0;
    while (i < size) {
        const unsigned char lead = bytes[i];
        if (lead < 0x80) {
            ++i;
            continue;
        }
        int length = 0;
        uint32_t low = 0;
        uint32_t code = 0;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            low = 0x80;
            code = lead & 0x1Fu;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = 0x800;
            code = lead & 0x0Fu;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = 0x10000;
            code = lead & 0x07u;
        } else {
            return false;
        }
        if (i + length > size)
            return false;
        for (int k = 1; k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (bytes[i + k] & 0x3Fu);
        }
        if (code < low || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

// Decodes text that IsStrictUtf8 accepted.
QString Utf8Text(const char* text, uint32_t size)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(text);
    uint32_t ascii = 0;
    while (ascii < size && bytes[ascii] < 0x80)
        ++ascii;
    if (ascii == size)
        return QString::fromLatin1(text, qsizetype(size));
    QString result;
    result.reserve(qsizetype(size));
    for (uint32_t i = 0; i < size;) {
        const unsigned char lead = bytes[i];
        uint32_t code = lead;
        int length = 1;
        if (lead >= 0xF0) {
            code = lead & 0x07u;
            length = 4;
        } else if (lead >= 0xE0) {
            code = lead & 0x0Fu;
            length = 3;
        } else if (lead >= 0x80) {
            code = lead & 0x1Fu;
            length = 2;
        }
        for (int k = 1; k < length; ++k)
            code = (code << 6) | (bytes[i + k] & 0x3Fu);
        i += uint32_t(length);
        if (code >= 0x10000) {
            result.append(QChar(char16_t(0xD800 + ((code - 0x10000) >> 10))));
            result.append(QChar(char16_t(0xDC00 + ((code - 0x10000) & 0x3FF))));
        } else {
            result.append(QChar(char16_t(code)));
        }
    }
    return result;
}

// What a recordset shows before its statement is analysed.
const std::shared_ptr<const SourceAnalysis>& NoColumns()
{
    static const std::shared_ptr<const SourceAnalysis> none = std::make_shared<SourceAnalysis>();
    return none;
}

} // namespace

RecordsetCore::RecordsetCore(std::shared_ptr<Connection> connection, RowSource rowSource)
    : m_conn(std::move(connection)), m_rowSource(std::move(rowSource)), m_analysis(NoColumns())
{
}

RecordsetCore::~RecordsetCore()
{
    if (!m_closed)
        m_conn->Unregister(this);
}

void RecordsetCore::Open(SqlContext context)
{
    m_statement = m_conn->Lend(m_rowSource.sql, kObject, context, &m_reads);
    if (sqlite3_column_count(m_statement) == 0 || !sqlite3_stmt_readonly(m_statement))
        RaiseDao(errInvalidOperation, kObject,
                 QStringLiteral("Invalid operation: only a query that returns rows opens as a recordset."));
    BindParams(m_statement);
    Analyse();
    m_conn->Register(this);
    const int first = NextAlive(-1);
    if (first >= 0)
        Land(first);
}

void RecordsetCore::BindParams(sqlite3_stmt* statement) const
{
    int position = 0;
    for (const Binding& binding : m_rowSource.params) {
        ++position;
        const int index = binding.name.isEmpty()
            ? position
            : sqlite3_bind_parameter_index(statement, binding.name.toUtf8().constData());
        if (index > 0)
            BindValue(statement, index, binding.value);
    }
}

namespace {

std::shared_ptr<const SourceAnalysis> AnalyseSource(Connection& connection, sqlite3_stmt* statement,
                                                    int hiddenColumns, const QString& hiddenTable)
{
    auto analysis = std::make_shared<SourceAnalysis>();
    analysis->hiddenColumns = hiddenColumns;
    analysis->hiddenTable = hiddenTable;
    std::vector<ColumnInfo>& columns = analysis->columns;
    std::vector<std::shared_ptr<const TableMeta>>& tables = analysis->tables;
    const int count = sqlite3_column_count(statement);
    auto tableIndex = [&tables](const std::shared_ptr<const TableMeta>& meta) {
        for (size_t i = 0; i < tables.size(); ++i)
            if (tables[i] == meta)
                return int(i);
        tables.push_back(meta);
        return int(tables.size()) - 1;
    };

    columns.resize(count);
    for (int i = 0; i < count; ++i) {
        ColumnInfo& column = columns[i];
        column.name = ColumnText16(sqlite3_column_name16(statement, i));
        column.type = ParseDeclaredType(sqlite3_column_decltype(statement, i));
        const QString tableName
            = i < hiddenColumns ? hiddenTable : ColumnText16(sqlite3_column_table_name16(statement, i));
        if (tableName.isEmpty())
            continue;
        const std::shared_ptr<const TableMeta> meta = connection.Table(tableName);
        if (!meta)
            continue;
        column.table = tableIndex(meta);
        if (i < hiddenColumns) {
            column.isKey = true;
            column.type = ColumnType{dbLong, 4};
            continue;
        }
        column.originColumn = ColumnText16(sqlite3_column_origin_name16(statement, i));
        const int at = meta->ColumnIndex(column.originColumn);
        if (at < 0)
            continue;
        column.originIndex = at;
        column.noCase = meta->columns[at].noCase;
        column.isKey = at == meta->keyColumn;
        column.autoIncrementKey = column.isKey && meta->autoIncrement;
    }
    for (int i = hiddenColumns; i < count; ++i) {
        const QString folded = Fold(columns[i].name);
        if (!analysis->byFolded.contains(folded))
            analysis->byFolded.insert(folded, i - hiddenColumns);
        // A name as given finds the first field of its folded name, which may be spelt otherwise.
        if (!analysis->byName.contains(columns[i].name))
            analysis->byName.insert(columns[i].name, analysis->byFolded.value(folded));
        // An expression may read a table through a subquery that names none of its columns.
        if (columns[i].table < 0)
            analysis->readsUnknown = true;
    }

    // The row key: the first key column of every table that has one in the row.
    std::vector<int>& locators = analysis->locators;
    std::vector<int>& identity = analysis->identity;
    locators.assign(tables.size(), -1);
    for (int i = 0; i < count; ++i) {
        const ColumnInfo& column = columns[i];
        if (column.isKey && locators[column.table] < 0) {
            identity.push_back(i);
            locators[column.table] = i;
        }
    }
    bool keyed = !identity.empty() && identity.size() <= kMaxKeyParts;
    // A key column whose name another column also has could not be named in the searches.
    for (int i : identity)
        for (int j = 0; j < count && keyed; ++j)
            if (j != i && columns[j].name.compare(columns[i].name, Qt::CaseInsensitive) == 0)
                keyed = false;
    if (!keyed) {
        identity.clear();
        locators.assign(tables.size(), -1);
        return analysis;
    }
    // A joined table whose key the row does not return is found through the column that
    // refers to it, which carries the key's name (tblResult.pilPk finds the tblPilot row).
    for (size_t t = 0; t < tables.size(); ++t) {
        if (locators[t] >= 0 || tables[t]->keyColumn < 0)
            continue;
        const QString& keyName = tables[t]->columns[tables[t]->keyColumn].name;
        for (int i = hiddenColumns; i < count; ++i)
            if (columns[i].name.compare(keyName, Qt::CaseInsensitive) == 0) {
                locators[t] = i;
                break;
            }
    }
    if (identity.size() == 1) {
        analysis->rowTable = columns[identity[0]].table;
        analysis->keyTable = connection.TableId(tables[analysis->rowTable]->name);
    }
    return analysis;
}

} // namespace

void RecordsetCore::Analyse()
{
    std::shared_ptr<const SourceAnalysis> analysis = m_statement.analysis;
    if (!analysis || analysis->hiddenColumns != m_rowSource.hiddenColumns
        || analysis->hiddenTable != m_rowSource.hiddenTable) {
        analysis = AnalyseSource(*m_conn, m_statement, m_rowSource.hiddenColumns, m_rowSource.hiddenTable);
        m_statement.analysis = analysis;
    }
    m_analysis = analysis;
    const int count = int(analysis->columns.size());
    m_cachedRows = std::max(2, kCachedValues / std::max(count, 1) / kChunkRows) * kChunkRows;
    m_keepsWritten.assign(count, -1);
    m_readsUnknown = analysis->readsUnknown;
    m_tables.clear();
    m_tables.reserve(analysis->tables.size());
    for (size_t i = 0; i < analysis->tables.size(); ++i)
        m_tables.push_back(SourceTable{analysis->tables[i], analysis->locators[i], {}, false});
    m_identity = analysis->identity;
    m_keyed = !m_identity.empty();
    m_updatable = m_keyed && m_rowSource.type != dbOpenSnapshot;
    m_rowTable = analysis->rowTable;
    m_keyTable = analysis->keyTable;
}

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
    const int owner = int(&slot - m_slots.data());
    if (RereadsRows() && m_blocks >= m_cachedRows) {
        // The next block of the last chunk goes to this row; its former row is read again
        // when it is used.
        slot.block = m_cachedRows - kChunkRows + m_nextReused;
        Slot& former = m_slots[m_blockOwner[slot.block]];
        former.block = -1;
        former.stamp = 0;
        m_nextReused = (m_nextReused + 1) % kChunkRows;
    } else {
        slot.block = m_blocks++;
        if (slot.block / kChunkRows >= int(m_chunks.size()))
            m_chunks.push_back(std::make_unique_for_overwrite<StoredCell[]>(size_t(kChunkRows) * Columns().size()));
        StoredCell null;
        null.kind = SQLITE_NULL;
        null.size = 0;
        null.whole = 0;
        std::fill_n(Cells(slot), Columns().size(), null);
        m_blockOwner.push_back(-1);
        m_blockText.emplace_back();
    }
    m_blockOwner[slot.block] = owner;
}

RecordsetCore::StoredCell* RecordsetCore::Cells(const Slot& slot) const
{
    return m_chunks[slot.block / kChunkRows].get() + size_t(slot.block % kChunkRows) * Columns().size();
}

Variant RecordsetCore::Cell(const Slot& slot, int column) const
{
    const StoredCell& cell = Cells(slot)[column];
    const char* text = m_blockText[slot.block].data() + (cell.size ? cell.offset : 0);
    switch (cell.kind) {
    case SQLITE_INTEGER:
        return NumberOfColumn(SQLITE_INTEGER, cell.whole, static_cast<double>(cell.whole), Columns()[column].type.type);
    case SQLITE_FLOAT:
        return NumberOfColumn(SQLITE_FLOAT, 0, cell.real, Columns()[column].type.type);
    case kUtf8Text:
        return Utf8Text(text, cell.size);
    case kUtf16Text:
    case kKept + int(VarType::String): {
        QString units(qsizetype(cell.size / 2), Qt::Uninitialized);
        if (cell.size)
            std::memcpy(units.data(), text, cell.size);
        return units;
    }
    case kKept + int(VarType::Empty):
        return Variant();
    case kKept + int(VarType::Boolean):
        return Variant(cell.whole != 0);
    case kKept + int(VarType::Byte):
        return Variant(static_cast<uint8_t>(cell.whole));
    case kKept + int(VarType::Integer):
        return Variant(static_cast<int16_t>(cell.whole));
    case kKept + int(VarType::Long):
        return Variant(static_cast<int32_t>(cell.whole));
    case kKept + int(VarType::Single):
        return Variant(static_cast<float>(cell.real));
    case kKept + int(VarType::Double):
        return Variant(cell.real);
    case kKept + int(VarType::Currency):
        return Variant(Automation::Currency{cell.whole});
    case kKept + int(VarType::Date):
        return Variant(Automation::Date{cell.real});
    default:
        return Variant::Null();
    }
}

void RecordsetCore::SetCell(const Slot& slot, int column, const Variant& value)
{
    StoredCell& cell = Cells(slot)[column];
    const VarType type = value.Type();
    cell.kind = uint8_t(kKept + int(type));
    cell.size = 0;
    switch (type) {
    case VarType::Boolean:
        cell.whole = value.BoolValue() ? 1 : 0;
        break;
    case VarType::Byte:
    case VarType::Integer:
    case VarType::Long:
        cell.whole = static_cast<int64_t>(value.NumberValue());
        break;
    case VarType::Currency:
        cell.whole = value.CurrencyValue().scaled;
        break;
    case VarType::Single:
    case VarType::Double:
    case VarType::Date:
        cell.real = value.NumberValue();
        break;
    case VarType::String: {
        // The row's earlier texts stay where they are until it is read again.
        std::string& text = m_blockText[slot.block];
        const QString& units = value.StringValue();
        cell.offset = uint32_t(text.size());
        cell.size = uint32_t(units.size() * 2);
        text.append(reinterpret_cast<const char*>(units.constData()), cell.size);
        break;
    }
    default:
        cell.whole = 0;
        break;
    }
}

void RecordsetCore::ReadValues(Slot& slot, sqlite3_stmt* statement)
{
    HoldValues(slot);
    StoredCell* cells = Cells(slot);
    std::string& text = m_blockText[slot.block];
    text.clear();
    const std::vector<ColumnInfo>& columns = Columns();
    const int count = int(columns.size());
    const bool utf16 = m_conn->StoresUtf16();
    for (int i = 0; i < count; ++i) {
        StoredCell& cell = cells[i];
        cell.size = 0;
        int storage = sqlite3_column_type(statement, i);
        const DataTypeEnum type = columns[i].type.type;
        // A text field reads a number as the text SQLite makes of it.
        if ((type == dbText || type == dbMemo) && (storage == SQLITE_INTEGER || storage == SQLITE_FLOAT))
            storage = SQLITE_TEXT;
        switch (storage) {
        case SQLITE_INTEGER:
            cell.kind = SQLITE_INTEGER;
            cell.whole = sqlite3_column_int64(statement, i);
            break;
        case SQLITE_FLOAT:
            cell.kind = SQLITE_FLOAT;
            cell.real = sqlite3_column_double(statement, i);
            break;
        case SQLITE_TEXT:
            if (!utf16) {
                const char* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, i));
                const int size = sqlite3_column_bytes(statement, i);
                if (IsStrictUtf8(bytes, size)) {
                    cell.kind = kUtf8Text;
                    cell.offset = uint32_t(text.size());
                    cell.size = uint32_t(size);
                    text.append(bytes, size_t(size));
                    break;
                }
            }
            [[fallthrough]];
        case SQLITE_BLOB: {
            // A file that keeps UTF-16 gives its texts as they are; elsewhere, SQLite's own reading
            // of what is no well-formed UTF-8, as every other read gives it.
            const char* units = static_cast<const char*>(sqlite3_column_text16(statement, i));
            const int size = sqlite3_column_bytes16(statement, i);
            cell.kind = kUtf16Text;
            cell.offset = uint32_t(text.size());
            cell.size = uint32_t(size);
            text.append(units ? units : "", units ? size_t(size) : 0);
            break;
        }
        default:
            cell.kind = SQLITE_NULL;
            break;
        }
    }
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
    m_chunks.clear();
    m_blockText.clear();
    m_blocks = 0;
    m_blockOwner.clear();
    m_nextReused = 0;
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
    const int rc = sqlite3_step(m_statement);
    if (rc == SQLITE_DONE) {
        m_sourceDone = true;
        // Finished statements hold no lock on the file.
        sqlite3_reset(m_statement);
        return false;
    }
    if (rc != SQLITE_ROW) {
        sqlite3_reset(m_statement);
        m_conn->Fail(rc, kObject, SqlContext::Statement);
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
    while (FetchNext(!RereadsRows() || m_blocks < m_cachedRows)) {
    }
}

void RecordsetCore::CheckAlive() const
{
    if (m_closed)
        RaiseDao(errObjectInvalid, kObject, QStringLiteral("Object invalid or no longer set: the recordset is closed."));
}

bool RecordsetCore::BOF() const
{
    CheckAlive();
    return m_bof;
}

bool RecordsetCore::EOF_() const
{
    CheckAlive();
    return m_eof;
}

int RecordsetCore::NextAlive(int from)
{
    for (int j = from + 1;; ++j) {
        if (j >= int(m_slots.size()) && !FetchNext(true))
            return -1;
        if (!(m_slots[j].flags & Removed))
            return j;
    }
}

int RecordsetCore::PreviousAlive(int from) const
{
    for (int j = std::min(from, int(m_slots.size())) - 1; j >= 0; --j)
        if (!(m_slots[j].flags & Removed))
            return j;
    return -1;
}

void RecordsetCore::Land(int index)
{
    m_pos = index;
    m_bof = false;
    m_eof = false;
    m_noCurrent = false;
    if (!(m_slots[index].flags & Added))
        m_accessed = std::max(m_accessed, index + 1);
}

void RecordsetCore::DropEdit()
{
    m_editMode = dbEditNone;
    m_editSlot = -1;
    m_buffer.clear();
    m_assigned.clear();
}

void RecordsetCore::MoveFirst()
{
    CheckAlive();
    DropEdit();
    const int first = NextAlive(-1);
    if (first < 0)
        RaiseNoCurrentRecord();
    Land(first);
}

void RecordsetCore::MoveNext()
{
    CheckAlive();
    if (m_eof)
        RaiseNoCurrentRecord();
    DropEdit();
    const int next = NextAlive(m_bof ? -1 : m_pos);
    if (next >= 0) {
        Land(next);
        return;
    }
    m_eof = true;
    m_noCurrent = false;
    m_pos = int(m_slots.size());
    m_accessed = m_sourceSlots;
    m_bof = PreviousAlive(m_pos) < 0;
}

void RecordsetCore::MovePrevious()
{
    CheckAlive();
    if (m_bof)
        RaiseNoCurrentRecord();
    DropEdit();
    const int previous = PreviousAlive(m_eof ? int(m_slots.size()) : m_pos);
    if (previous >= 0) {
        Land(previous);
        return;
    }
    m_bof = true;
    m_noCurrent = false;
    m_pos = -1;
    m_eof = NextAlive(-1) < 0;
}

void RecordsetCore::MoveLast()
{
    CheckAlive();
    DropEdit();
    FetchAll(true);
    const int last = PreviousAlive(int(m_slots.size()));
    if (last < 0)
        RaiseNoCurrentRecord();
    Land(last);
    m_accessed = m_sourceSlots;
}

int RecordsetCore::RecordCount()
{
    CheckAlive();
    // A table-type recordset always knows all its rows; the others count the rows reached.
    if (m_rowSource.type == dbOpenTable) {
        FetchAll(true);
        return int(m_slots.size()) - m_removedTotal;
    }
    return m_accessed - m_removedAccessed + m_addedAlive;
}

RecordsetCore::Slot& RecordsetCore::CurrentSlot()
{
    CheckAlive();
    if (m_bof || m_eof || m_noCurrent || m_pos < 0 || m_pos >= int(m_slots.size()))
        RaiseNoCurrentRecord();
    if (m_slots[m_pos].flags & Removed)
        RaiseDeleted();
    if (RereadsRows() && m_slots[m_pos].stamp != Epoch())
        Refetch(m_pos);
    if (m_slots[m_pos].flags & Gone)
        RaiseDeleted();
    return m_slots[m_pos];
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
                                    kObject);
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
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        ReadValues(slot, statement);
        slot.flags &= uint8_t(~Gone);
        return;
    }
    if (rc != SQLITE_DONE)
        m_conn->Fail(rc, kObject, SqlContext::Statement);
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
                                         kObject);
    sqlite3_stmt* statement = m_addedRowRead;
    ResetOnExit reset{statement};
    sqlite3_bind_int64(statement, 1, slot.key.part[0]);
    const int rc = sqlite3_step(statement);
    if (rc == SQLITE_DONE)
        return false;
    if (rc != SQLITE_ROW)
        m_conn->Fail(rc, kObject, SqlContext::Statement);
    HoldValues(slot);
    m_blockText[slot.block].clear();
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
                                              kObject);
        if (sqlite3_step(statement) == SQLITE_ROW)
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
        RaiseDao(errInvalidOperation, kObject,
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
        RaiseDao(errInvalidArgument, kObject, QStringLiteral("Invalid argument: a new row's key must be a number."));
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
        RaiseDao(errUpdateWithoutEdit, kObject, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    DropEdit();
}

void RecordsetCore::Update()
{
    CheckAlive();
    if (m_editMode == dbEditNone)
        RaiseDao(errUpdateWithoutEdit, kObject, QStringLiteral("Update or CancelUpdate without AddNew or Edit."));
    m_conn->BeforeWrite();
    if (!m_updatable)
        RaiseNotUpdatable();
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
        made.statement = m_conn->Lend(sql, kObject);
        plan = m_insertPlans.emplace(signature, std::move(made)).first;
    }
    sqlite3_stmt* statement = plan->second.statement;
    const uint64_t eventsBefore = m_conn->ChangeEvents();
    {
        ResetOnExit reset{statement};
        for (size_t k = 0; k < plan->second.columns.size(); ++k)
            BindValue(statement, int(k) + 1, m_buffer[plan->second.columns[k]]);
        try {
            m_conn->Run(statement, kObject);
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
        m_conn->Exec("SAVEPOINT vx_update", kObject);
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
            m_conn->Run(statement, kObject);
            if (sqlite3_changes(m_conn->Handle()) == 0)
                RaiseDeleted();
        }
        if (several)
            m_conn->Exec("RELEASE vx_update", kObject);
    } catch (...) {
        if (several) {
            // A rollback that fails leaves part of the row written: that is the error to see.
            // Outside a transaction the savepoint is the transaction, and its RELEASE the
            // commit that may have failed for the lock: ROLLBACK ends it without the lock.
            if (!sqlite3_get_autocommit(m_conn->Handle())) {
                if (m_conn->transactionDepth == 0) {
                    m_conn->Exec("ROLLBACK", kObject);
                } else {
                    m_conn->Exec("ROLLBACK TO vx_update", kObject);
                    m_conn->Exec("RELEASE vx_update", kObject);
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
        plan = m_updatePlans.emplace(signature, m_conn->Lend(sql, kObject)).first;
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
        const ColumnInfo& info = Columns()[column];
        const QString& declared = m_tables[info.table].meta->columns[info.originIndex].declaredType;
        return value.StringValue().isValidUtf16() && (HasTextAffinity(declared) || HasNoAffinity(declared));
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
    m_conn->BeforeWrite();
    const Slot& slot = m_slots[index];
    if (slot.key.nulls & 1u)
        RaiseDeleted();
    if (!m_deleteRow.handle)
        m_deleteRow = m_conn->Lend(QStringLiteral("DELETE FROM ") + QuoteIdentifier(m_tables[m_rowTable].meta->name)
                                          + QStringLiteral(" WHERE rowid = ?1"),
                                      kObject);
    const uint64_t eventsBefore = m_conn->ChangeEvents();
    {
        ResetOnExit reset{m_deleteRow};
        sqlite3_bind_int64(m_deleteRow, 1, slot.key.part[0]);
        try {
            m_conn->Run(m_deleteRow, kObject);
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

int RecordsetCore::BookmarkIndex()
{
    CurrentSlot();
    return m_pos;
}

void RecordsetCore::GotoBookmark(int index)
{
    CheckAlive();
    if (index < 0 || index >= int(m_slots.size()))
        RaiseDao(errInvalidBookmark, kObject, QStringLiteral("Not a valid bookmark."));
    DropEdit();
    Land(index);
}

int RecordsetCore::LastModifiedIndex() const
{
    CheckAlive();
    if (m_lastModified < 0)
        RaiseDao(errNoCurrentRecord, kObject, QStringLiteral("No current record: no record was added or changed."));
    return m_lastModified;
}

bool RecordsetCore::NoMatch() const
{
    CheckAlive();
    return m_noMatch;
}

void RecordsetCore::FindFirst(const QString& criteria)
{
    CheckAlive();
    DropEdit();
    if (criteria.trimmed().isEmpty())
        RaiseDao(errInvalidArgument, kObject, QStringLiteral("Invalid argument: the criterion is empty."));
    int found = m_keyed ? FindKeyed(criteria) : -2;
    // A search may find that the keys are not unique after all; then the values decide.
    if (found == -2 || !m_keyed)
        found = FindOnValues(criteria);
    m_noMatch = found < 0;
    if (found >= 0)
        Land(found);
    else
        m_noCurrent = true;
}

int RecordsetCore::FindKeyed(const QString& criteria)
{
    QStringList keyNames;
    for (int column : m_identity)
        keyNames << QuoteIdentifier(Columns()[column].name);
    const QString sql = QStringLiteral("SELECT ") + keyNames.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
        + Subquery(m_rowSource.sql) + QStringLiteral(" WHERE (") + criteria + QLatin1Char(')');
    Statement statement = m_conn->Prepare(sql, kObject, SqlContext::Criterion);
    BindParams(statement);
    std::unordered_set<RowKey, RowKeyHash> matched;
    int rc;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
        matched.insert(ReadKey(statement, 0));
    if (rc != SQLITE_DONE)
        m_conn->Fail(rc, kObject, SqlContext::Criterion);
    if (matched.empty())
        return -1;
    // The first of this recordset's rows, in its own order, that the search returned.
    for (int j = 0;; ++j) {
        if (j >= int(m_slots.size()) && !FetchNext(false))
            return -1;
        if (!m_keyed)
            return -2;
        const Slot& slot = m_slots[j];
        if (!(slot.flags & Removed) && matched.count(slot.key))
            return j;
    }
}

int RecordsetCore::FindOnValues(const QString& criteria)
{
    FetchAll(true);
    // Each row's values are bound into a one-row table that has the recordset's column names
    // and collations, and SQLite tells whether the criterion holds for it.
    QStringList columns;
    for (size_t i = 0; i < Columns().size(); ++i)
        columns << QLatin1Char('?') + QString::number(i + 1)
                + (Columns()[i].noCase ? QStringLiteral(" COLLATE NOCASE") : QString()) + QStringLiteral(" AS ")
                + QuoteIdentifier(Columns()[i].name);
    const QString sql = QStringLiteral("SELECT 1 FROM (SELECT ") + columns.join(QStringLiteral(", "))
        + QStringLiteral(") WHERE (") + criteria + QLatin1Char(')');
    Statement statement = m_conn->Prepare(sql, kObject, SqlContext::Criterion);
    for (size_t j = 0; j < m_slots.size(); ++j) {
        const Slot& slot = m_slots[j];
        if (slot.flags & (Removed | Gone))
            continue;
        sqlite3_reset(statement);
        for (size_t i = 0; i < Columns().size(); ++i)
            BindValue(statement, int(i) + 1, Cell(slot, int(i)));
        const int rc = sqlite3_step(statement);
        if (rc == SQLITE_ROW)
            return int(j);
        if (rc != SQLITE_DONE)
            m_conn->Fail(rc, kObject, SqlContext::Criterion);
    }
    return -1;
}

std::shared_ptr<RecordsetCore> RecordsetCore::Reopen(RecordsetTypeEnum type)
{
    CheckAlive();
    if (type == dbOpenTable)
        RaiseDao(errInvalidArgument, kObject,
                 QStringLiteral("Invalid argument: a filtered or sorted recordset cannot be of table type."));
    RowSource rowSource = m_rowSource;
    rowSource.sql = QStringLiteral("SELECT * FROM ") + Subquery(m_rowSource.sql);
    if (!filter.trimmed().isEmpty())
        rowSource.sql += QStringLiteral(" WHERE (") + filter + QLatin1Char(')');
    if (!sort.trimmed().isEmpty())
        rowSource.sql += QStringLiteral(" ORDER BY ") + sort;
    if (type != dbOpenDefault)
        rowSource.type = type;
    else if (rowSource.type == dbOpenTable)
        rowSource.type = dbOpenDynaset;
    auto reopened = std::make_shared<RecordsetCore>(m_conn, std::move(rowSource));
    reopened->Open(SqlContext::Criterion);
    return reopened;
}

void RecordsetCore::Requery()
{
    CheckAlive();
    DropEdit();
    sqlite3_reset(m_statement);
    m_sourceDone = false;
    ForgetRows();
    m_pos = -1;
    m_bof = m_eof = true;
    m_noCurrent = m_noMatch = false;
    m_accessed = m_removedAccessed = m_removedTotal = m_addedAlive = 0;
    m_lastModified = -1;
    const int first = NextAlive(-1);
    if (first >= 0)
        Land(first);
}

bool RecordsetCore::HoldsSourceRows()
{
    CheckAlive();
    if (!RereadsRows() || m_addedAlive > 0)
        return false;
    // With their values while there is room for them, as DrainForWrite reads them.
    while (FetchNext(m_blocks < m_cachedRows)) {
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
        m_countRows = m_conn->Lend(QStringLiteral("SELECT COUNT(*) FROM ") + Subquery(m_rowSource.sql), kObject);
        BindParams(m_countRows);
    }
    ResetOnly reset{m_countRows};
    const int rc = sqlite3_step(m_countRows);
    if (rc != SQLITE_ROW)
        m_conn->Fail(rc, kObject, SqlContext::Statement);
    return sqlite3_column_int64(m_countRows, 0) == alive;
}

void RecordsetCore::Close()
{
    CheckAlive();
    Invalidate();
    m_conn->Unregister(this);
}

void RecordsetCore::Invalidate()
{
    m_statement = LentStatement();
    m_insertPlans.clear();
    m_updatePlans.clear();
    for (LentStatement& statement : m_refetch)
        statement = LentStatement();
    m_addedRowRead = LentStatement();
    m_deleteRow = LentStatement();
    m_countRows = LentStatement();
    m_closed = true;
    ForgetRows();
    DropEdit();
}

} // namespace Dao::Internal
