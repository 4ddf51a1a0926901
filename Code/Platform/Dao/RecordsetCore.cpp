// RecordsetCore's life: opening its source, reopening it with a filter and a sort, Requery,
// Close, and the shared helpers of its parts. The rest lives beside it: SourceAnalysis.cpp
// (what the SELECT's columns are), RowValues.cpp (how the rows' values are held),
// RecordsetRows.cpp (which rows it holds and whether they are current),
// RecordsetNavigation.cpp (moves, counts, bookmarks), RecordsetWrites.cpp (fields, AddNew,
// Edit, Update, Delete) and RecordsetFind.cpp (FindFirst).
#include "RecordsetCore.h"
#include "RecordsetSupport.h"

#include "DaoErrors.h"

#include <utility>

namespace Dao::Internal {

// Raisers shared by the recordset's parts; each throws through RaiseDao and never returns, so
// callers need no path after them.
[[noreturn]] void RaiseNoCurrentRecord()
{
    RaiseDao(errNoCurrentRecord, kRecordset, QStringLiteral("No current record."));
}

[[noreturn]] void RaiseDeleted()
{
    RaiseDao(errRecordDeleted, kRecordset, QStringLiteral("Record is deleted."));
}

[[noreturn]] void RaiseNotUpdatable()
{
    RaiseDao(errReadOnly, kRecordset, QStringLiteral("Cannot update. Database or object is read-only."));
}

// Strips surrounding whitespace and every trailing semicolon so the statement can sit inside FROM
// or COUNT(*). For example, "SELECT * FROM t ; ;" becomes "(SELECT * FROM t)". A semicolon left
// inside the parentheses would be an SQL syntax error.
QString Subquery(const QString& sql)
{
    QString inner = sql.trimmed();
    while (inner.endsWith(QLatin1Char(';')))
        inner = inner.left(inner.size() - 1).trimmed();
    return QLatin1Char('(') + inner + QLatin1Char(')');
}

namespace {

// What a recordset shows before its statement is analysed.
const std::shared_ptr<const SourceAnalysis>& NoColumns()
{
    // One empty analysis shared by every recordset, so Columns() has a valid vector to read before
    // Open has analysed the statement.
    static const std::shared_ptr<const SourceAnalysis> none = std::make_shared<SourceAnalysis>();
    return none;
}

} // namespace

RecordsetCore::RecordsetCore(std::shared_ptr<Connection> connection, RowSource rowSource)
    : m_conn(std::move(connection)), m_rowSource(std::move(rowSource)), m_analysis(NoColumns())
{
}

// Close has already unregistered a closed recordset, so only an open one unregisters here.
RecordsetCore::~RecordsetCore()
{
    if (!m_closed)
        m_conn->Unregister(this);
}

// The order matters: the statement is lent, checked and bound before it is analysed. It is
// registered only once its tables are known. An append-only source is marked done, so NextAlive
// reads none of its rows. With no first row, BOF and EOF keep their initial true.
void RecordsetCore::Open(SqlContext context)
{
    m_statement = m_conn->Lend(m_rowSource.sql, kRecordset, context, &m_reads);
    // A zero column count means the statement returns no rows. A statement that is not read-only
    // would write when stepped, so both cases are rejected.
    if (sqlite3_column_count(m_statement) == 0 || !sqlite3_stmt_readonly(m_statement))
        RaiseDao(errInvalidOperation, kRecordset,
                 QStringLiteral("Invalid operation: only a query that returns rows opens as a recordset."));
    BindParams(m_statement);
    Analyse();
    m_conn->Register(this);
    // The statement gave the columns; its rows are not wanted.
    m_sourceDone = m_rowSource.appendOnly;
    const int first = NextAlive(-1);
    if (first >= 0)
        Land(first);
}

// The position counts every binding, named ones included. With params [":a", unnamed], the unnamed
// value binds at index 2. A name that the SQL lacks gives index 0 and is skipped without error.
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

// Reuses the analysis cached on the lent statement when its hidden-column settings match, and
// otherwise stores a fresh one back on the statement. The per-column caches restart at -1 (not
// known). The recordset is updatable only when it has key columns and is not a snapshot.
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
    m_values.Shape(analysis->columns);
    m_keepsWritten.assign(count, -1);
    m_keepsTexts.assign(count, -1);
    m_readsUnknown = analysis->readsUnknown;
    m_tables.clear();
    m_tables.reserve(analysis->tables.size());
    // analysis->tables and analysis->locators are parallel, so index i pairs a table with its key
    // column.
    for (size_t i = 0; i < analysis->tables.size(); ++i)
        m_tables.push_back(SourceTable{analysis->tables[i], analysis->locators[i], {}, false});
    m_identity = analysis->identity;
    m_keyed = !m_identity.empty();
    m_updatable = m_keyed && m_rowSource.type != dbOpenSnapshot;
    m_rowTable = analysis->rowTable;
    m_keyTable = analysis->keyTable;
}

void RecordsetCore::CheckAlive() const
{
    if (m_closed)
        RaiseDao(errObjectInvalid, kRecordset, QStringLiteral("Object invalid or no longer set: the recordset is closed."));
}

// Builds a new recordset and leaves this one unchanged; the parameters are copied with the source.
// With sql "SELECT * FROM t", filter "a > 1" and sort "b", the result is "SELECT * FROM (SELECT *
// FROM t) WHERE (a > 1) ORDER BY b". A default type keeps the source's type but turns table into
// dynaset. Opening in the Criterion context numbers SQL errors as criterion errors.
std::shared_ptr<RecordsetCore> RecordsetCore::Reopen(RecordsetTypeEnum type)
{
    CheckAlive();
    if (type == dbOpenTable)
        RaiseDao(errInvalidArgument, kRecordset,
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

// DropEdit runs before the rows are forgotten, since the edit refers to a slot. Resetting the
// statement makes the source read again from its first row. The counters and flags return to their
// state just after Open.
void RecordsetCore::Requery()
{
    CheckAlive();
    DropEdit();
    sqlite3_reset(m_statement);
    m_sourceDone = m_rowSource.appendOnly;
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

// CheckAlive makes a second Close raise. Since m_closed is now set, the destructor will not
// unregister again.
void RecordsetCore::Close()
{
    CheckAlive();
    Invalidate();
    m_conn->Unregister(this);
}

// The connection may also call this, without unregistering. Empty LentStatements give the lent
// statements back. m_closed is set before ForgetRows, so FetchNext reads nothing afterwards.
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
