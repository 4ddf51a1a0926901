// Stored queries: their field list and parameters, read by preparing their SQL.
#include "QueryDefCore.h"

#include "DaoErrors.h"

#include <sqlite3.h>

using Automation::Variant;

namespace Dao::Internal {

// The core holds the connection only weakly, so a query definition never keeps its database open.
// An expired or closed connection raises errObjectInvalid.
std::shared_ptr<Connection> QueryDefCore::Lock() const
{
    std::shared_ptr<Connection> locked = connection.lock();
    if (!locked || !locked->IsOpen())
        RaiseDao(errObjectInvalid, "QueryDef", QStringLiteral("Object invalid or no longer set: the database is closed."));
    return locked;
}

void QueryDefCore::CheckAlive() const
{
    // The returned pointer is dropped; only the check matters here.
    Lock();
}

int QueryDefCore::FieldIndex(const QString& fieldName) const
{
    // The search is linear and ignores letter case. If two columns share a name, the first one
    // wins; -1 means no column matched.
    for (size_t i = 0; i < columns.size(); ++i)
        if (columns[i].name.compare(fieldName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

// FieldSource requires Value and SetValue, but a query's field list describes columns only and has
// no current row.
Variant QueryDefCore::Value(int)
{
    RaiseDao(errInvalidOperation, "Field", QStringLiteral("Invalid operation: a query's field list holds no values."));
}

void QueryDefCore::SetValue(int, const Variant&)
{
    RaiseDao(errInvalidOperation, "Field", QStringLiteral("Invalid operation: a query's field list holds no values."));
}

int QueryDefCore::ParameterIndex(const QString& parameterName) const
{
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name.compare(parameterName, Qt::CaseInsensitive) == 0
            || parameters[i].token.compare(parameterName, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

std::shared_ptr<QueryDefCore> MakeQueryDef(Connection& connection, const NamedObject& object)
{
    auto core = std::make_shared<QueryDefCore>();
    core->connection = connection.weak_from_this();
    core->name = object.name;
    // A view is wrapped as SELECT * FROM its quoted name; any other kind uses its stored SQL text
    // unchanged.
    core->sql = object.kind == ObjectKind::View ? QStringLiteral("SELECT * FROM ") + QuoteIdentifier(object.name)
                                                : object.sql;
    // The statement is only prepared, never stepped. Column names, declared types and parameter
    // names all come from compiling it.
    Statement statement = connection.Prepare(core->sql, "QueryDef");
    const int count = sqlite3_column_count(statement);
    for (int i = 0; i < count; ++i) {
        ColumnInfo column;
        column.name = QString::fromUtf16(static_cast<const char16_t*>(sqlite3_column_name16(statement, i)));
        column.type = ParseDeclaredType(sqlite3_column_decltype(statement, i));
        core->columns.push_back(std::move(column));
    }
    const int parameters = sqlite3_bind_parameter_count(statement);
    // SQLite numbers bind parameters from 1, not 0.
    for (int i = 1; i <= parameters; ++i) {
        const char* token = sqlite3_bind_parameter_name(statement, i);
        QueryParameter parameter;
        // A nameless parameter such as "?" returns null here. It gets an empty token and an empty
        // name, so it can only be found by position.
        parameter.token = QString::fromUtf8(token ? token : "");
        // mid(1) drops the one-character prefix, so ":TaskKey" is stored with the name "TaskKey".
        parameter.name = parameter.token.isEmpty() ? QString() : parameter.token.mid(1);
        core->parameters.push_back(std::move(parameter));
    }
    return core;
}

} // namespace Dao::Internal
