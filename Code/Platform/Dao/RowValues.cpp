// How a recordset holds the values of its rows; see RowValues.h. Texts that come as UTF-8 are
// checked and decoded here, the one place the recordset reads UTF-8.
#include "RowValues.h"

#include "ColumnType.h"

#include <QByteArrayView>
#include <QStringDecoder>

#include <sqlite3.h>

#include <algorithm>
#include <cstring>

using Automation::Variant;
using Automation::VarType;

namespace Dao::Internal {

namespace {

// Texts held as SQLite gave them until read: from a UTF-16 file, its UTF-16; from a UTF-8 file,
// UTF-8 that is well-formed (what the program writes), or the UTF-16 that SQLite makes of
// anything else.
// Kinds of a stored cell besides SQLite's own storage classes SQLITE_INTEGER, SQLITE_FLOAT and
// SQLITE_NULL, which become the field type's Variant when read; kKept plus a VarType number is a
// value the recordset wrote, given back as it was.
constexpr uint8_t kUtf8Text = 16;
constexpr uint8_t kUtf16Text = 17;
constexpr int kKept = 32;

// Well-formed UTF-8 without surrogates or overlong forms: the bytes that SQLite and Qt's
// decoder read as the same characters. Anything else is held as SQLite's UTF-16.
bool IsStrictUtf8(const char* text, int size)
{
    return QByteArrayView(text, size).isValidUtf8();
}

// Decodes text that IsStrictUtf8 accepted. A byte order mark at the start is a character of
// the text, as SQLite reads it; QString::fromUtf8 would drop it, so such a text goes through
// a decoder told to keep it. The others take fromUtf8, which costs less than making a decoder.
QString Utf8Text(const char* text, uint32_t size)
{
    if (size >= 3 && std::memcmp(text, "\xEF\xBB\xBF", 3) == 0) {
        QStringDecoder utf8(QStringDecoder::Utf8,
                            QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
        return utf8.decode(QByteArrayView(text, qsizetype(size)));
    }
    return QString::fromUtf8(text, qsizetype(size));
}

} // namespace

void RowValues::Shape(const std::vector<ColumnInfo>& columns)
{
    m_columns = &columns;
    const int count = int(columns.size());
    m_cachedRows = std::max(2, kCachedValues / std::max(count, 1) / kChunkRows) * kChunkRows;
}

int RowValues::Take(int owner, bool reuse, int& evicted)
{
    int block;
    evicted = -1;
    if (reuse && m_blocks >= m_cachedRows) {
        // The next block of the last chunk goes to this row; its former row is read again
        // when it is used.
        block = m_cachedRows - kChunkRows + m_nextReused;
        evicted = m_blockOwner[block];
        m_nextReused = (m_nextReused + 1) % kChunkRows;
    } else {
        block = m_blocks++;
        if (block / kChunkRows >= int(m_chunks.size()))
            m_chunks.push_back(std::make_unique_for_overwrite<StoredCell[]>(size_t(kChunkRows) * m_columns->size()));
        StoredCell null;
        null.kind = SQLITE_NULL;
        null.size = 0;
        null.whole = 0;
        std::fill_n(Cells(block), m_columns->size(), null);
        m_blockOwner.push_back(-1);
        m_blockText.emplace_back();
    }
    m_blockOwner[block] = owner;
    return block;
}

void RowValues::ClearTexts(int block)
{
    m_blockText[block].clear();
}

void RowValues::Clear()
{
    m_chunks.clear();
    m_blockText.clear();
    m_blocks = 0;
    m_blockOwner.clear();
    m_nextReused = 0;
}

RowValues::StoredCell* RowValues::Cells(int block) const
{
    return m_chunks[block / kChunkRows].get() + size_t(block % kChunkRows) * m_columns->size();
}

Variant RowValues::Cell(int block, int column) const
{
    const StoredCell& cell = Cells(block)[column];
    const char* text = m_blockText[block].data() + (cell.size ? cell.offset : 0);
    switch (cell.kind) {
    case SQLITE_INTEGER:
        return NumberOfColumn(SQLITE_INTEGER, cell.whole, static_cast<double>(cell.whole), (*m_columns)[column].type.type);
    case SQLITE_FLOAT:
        return NumberOfColumn(SQLITE_FLOAT, 0, cell.real, (*m_columns)[column].type.type);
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

void RowValues::SetCell(int block, int column, const Variant& value)
{
    StoredCell& cell = Cells(block)[column];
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
        std::string& text = m_blockText[block];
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

void RowValues::Read(int block, sqlite3_stmt* statement, bool utf16)
{
    StoredCell* cells = Cells(block);
    std::string& text = m_blockText[block];
    text.clear();
    const std::vector<ColumnInfo>& columns = *m_columns;
    const int count = int(columns.size());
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
}

} // namespace Dao::Internal
