// The values of a recordset's rows, one block of cells a row. The values of the rows lie a
// row's block after another, in chunks of kChunkRows rows: a few allocations for the whole
// recordset rather than one per row, and none of them moved when the recordset grows. Chunks
// stay below the size that malloc serves by mapping pages.
// A dynaset can read any row again by its key, so it holds the values of up to kCachedValues
// values' worth of rows; beyond that, the rows that come later share the last chunk of blocks
// in turn, so a walk of a huge recordset does not grow without end. Every row below the limit
// stays held, so passes over a recordset cost the same per row at every size below it, and
// only the rows above it are read again. Snapshots and rows without a key hold all their values.
#pragma once

#include "FieldSource.h"

#include "Automation/Variant.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace Dao::Internal {

class RowValues {
public:
    // The columns of every row from now on; they stay where they are while the rows are held.
    void Shape(const std::vector<ColumnInfo>& columns);
    // Whether a new block still stays below the limit of a dynaset.
    bool HasRoom() const { return m_blocks < m_cachedRows; }
    // A block for the row `owner`. At the limit, when `reuse` (the rows can be read again), the
    // next block of the last chunk is taken from the row that had it, given in `evicted`;
    // otherwise `evicted` is -1.
    int Take(int owner, bool reuse, int& evicted);
    // Reads the statement's current row into the block. A file that keeps UTF-16 gives texts
    // as they are.
    void Read(int block, sqlite3_stmt* statement, bool utf16);
    // The value of one column of a block that has its values.
    Automation::Variant Cell(int block, int column) const;
    // Puts a value that the block holds from now on.
    void SetCell(int block, int column, const Automation::Variant& value);
    // Drops the texts of a block whose cells are all set anew.
    void ClearTexts(int block);
    void Clear();

private:
    // A column's value as SQLite gave it, made a Variant only when a field reads it (a scoring
    // pass reads a handful of a result row's 55 fields), or a value the recordset wrote, kept as
    // the Variant it was. Sixteen bytes a value: the rows a dynaset holds stay small. Left
    // unset when made: a chunk's cells are cleared a block at a time as rows take them, so a
    // recordset of one row does not clear the room of a whole chunk.
    struct StoredCell {
        uint8_t kind;            // see kUtf8Text in RowValues.cpp
        uint32_t size;           // a text's bytes in the block's text
        union {
            int64_t whole;
            double real;
            uint32_t offset;     // where a text starts in the block's text
        };
    };
    StoredCell* Cells(int block) const;

    static constexpr int kChunkRows = 64;
    static constexpr int kCachedValues = 1 << 20;
    const std::vector<ColumnInfo>* m_columns = nullptr;
    std::vector<std::unique_ptr<StoredCell[]>> m_chunks;
    std::vector<std::string> m_blockText; // per block: the bytes of its texts
    int m_blocks = 0;
    int m_cachedRows = kChunkRows * 2; // blocks a dynaset keeps, a multiple of kChunkRows
    std::vector<int> m_blockOwner; // the row each block belongs to
    int m_nextReused = 0;
};

} // namespace Dao::Internal
