// FindFirst and NoMatch: a search runs the source again with the criterion and lands on the
// first of the recordset's rows whose key it returned, or, where rows have no key, asks SQLite
// of each row's values in turn.
#include "RecordsetCore.h"
#include "RecordsetSupport.h"

#include "DaoErrors.h"

#include <QStringList>

#include <unordered_set>

namespace Dao::Internal {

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
        RaiseDao(errInvalidArgument, kRecordset, QStringLiteral("Invalid argument: the criterion is empty."));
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
    Statement statement = m_conn->Prepare(sql, kRecordset, SqlContext::Criterion);
    BindParams(statement);
    std::unordered_set<RowKey, RowKeyHash> matched;
    int rc;
    while ((rc = m_conn->Step(statement)) == SQLITE_ROW)
        matched.insert(ReadKey(statement, 0));
    if (rc != SQLITE_DONE)
        m_conn->Fail(rc, kRecordset, SqlContext::Criterion);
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
    Statement statement = m_conn->Prepare(sql, kRecordset, SqlContext::Criterion);
    for (size_t j = 0; j < m_slots.size(); ++j) {
        const Slot& slot = m_slots[j];
        if (slot.flags & (Removed | Gone))
            continue;
        sqlite3_reset(statement);
        for (size_t i = 0; i < Columns().size(); ++i)
            BindValue(statement, int(i) + 1, Cell(slot, int(i)));
        const int rc = m_conn->Step(statement);
        if (rc == SQLITE_ROW)
            return int(j);
        if (rc != SQLITE_DONE)
            m_conn->Fail(rc, kRecordset, SqlContext::Criterion);
    }
    return -1;
}

} // namespace Dao::Internal
