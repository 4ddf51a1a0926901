// Where RecordsetCore stands: BOF and EOF, the moves, RecordCount as the old engine counted the
// rows reached, the current row, bookmarks and LastModified.
#include "RecordsetCore.h"
#include "RecordsetSupport.h"

#include "DaoErrors.h"

#include <algorithm>

namespace Dao::Internal {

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

// Reads further source rows, with their values, once the walk passes the slots it already holds.
// Removed slots are skipped but Gone ones are not. The result is -1 once the source is exhausted.
int RecordsetCore::NextAlive(int from)
{
    for (int j = from + 1;; ++j) {
        if (j >= int(m_slots.size()) && !FetchNext(true))
            return -1;
        if (!(m_slots[j].flags & Removed))
            return j;
    }
}

// Looks only at slots already held and never reads the source. A from at or past the slot count
// starts at the last slot.
int RecordsetCore::PreviousAlive(int from) const
{
    for (int j = std::min(from, int(m_slots.size())) - 1; j >= 0; --j)
        if (!(m_slots[j].flags & Removed))
            return j;
    return -1;
}

// m_accessed counts source rows reached, so landing on index 4 makes it at least 5. Added rows are
// left out because m_addedAlive counts them.
void RecordsetCore::Land(int index)
{
    m_pos = index;
    m_bof = false;
    m_eof = false;
    m_noCurrent = false;
    if (!(m_slots[index].flags & Added))
        m_accessed = std::max(m_accessed, index + 1);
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

// From BOF the walk starts before slot 0. Past the last row, the source is exhausted, so every
// source row counts as reached. BOF is also set when no live row exists at all.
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

// At BOF, EOF is also set only when no live row exists anywhere.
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

// Every row is read first so that the last live row is known.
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

// For example, with 5 rows reached, 1 of them removed and 2 added rows alive, the count is 6.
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

// The stale row is read again before the Gone check, because Refetch is what marks a row Gone.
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

int RecordsetCore::BookmarkIndex()
{
    CurrentSlot();
    return m_pos;
}

// A bookmark is a slot index. A removed or gone slot raises only when its row is used through
// CurrentSlot.
void RecordsetCore::GotoBookmark(int index)
{
    CheckAlive();
    if (index < 0 || index >= int(m_slots.size()))
        RaiseDao(errInvalidBookmark, kRecordset, QStringLiteral("Not a valid bookmark."));
    DropEdit();
    Land(index);
}

int RecordsetCore::LastModifiedIndex() const
{
    CheckAlive();
    if (m_lastModified < 0)
        RaiseDao(errNoCurrentRecord, kRecordset, QStringLiteral("No current record: no record was added or changed."));
    return m_lastModified;
}

} // namespace Dao::Internal
