// The QueryDef and Parameter handles over QueryDefCore.
#include "QueryDef.h"

#include "DaoErrors.h"
#include "QueryDefCore.h"
#include "RecordsetCore.h"

namespace Dao {

// Every QueryDef member goes through this check. A default-constructed handle raises
// errObjectInvalid. CheckAlive raises the same error once the connection has expired or closed, so
// a handle that outlives its database fails instead of reading leftover state.
Internal::QueryDefCore& QueryDef::Core() const
{
    if (!m_core)
        RaiseDao(errObjectInvalid, "QueryDef", QStringLiteral("Object invalid or no longer set."));
    m_core->CheckAlive();
    return *m_core;
}

QString QueryDef::Name() const
{
    return Core().name;
}

int QueryDef::FieldCount() const
{
    return Core().FieldCount();
}

Field QueryDef::Fields(int index) const
{
    if (index < 0 || index >= Core().FieldCount())
        RaiseDao(errItemNotFound, "Fields",
                 QStringLiteral("Item not found in this collection: query '%1' has no field %2.")
                     .arg(Core().name)
                     .arg(index));
    // The Field shares ownership of this core, which serves as its FieldSource. The Field can
    // report names, type numbers and sizes, but its Value and setValue raise errInvalidOperation.
    return Field(m_core, index);
}

Field QueryDef::Fields(const QString& name) const
{
    // ParameterIndex accepts either the bare name or the token with its prefix, ignoring case. For
    // example, "taskkey" and ":TaskKey" both find the parameter written ":TaskKey".
    const int index = Core().FieldIndex(name);
    if (index < 0)
        RaiseDao(errItemNotFound, "Fields",
                 QStringLiteral("Item not found in this collection: query '%1' has no field '%2'.")
                     .arg(Core().name, name));
    return Field(m_core, index);
}

int QueryDef::ParameterCount() const
{
    return int(Core().parameters.size());
}

Parameter QueryDef::Parameters(int index) const
{
    if (index < 0 || index >= ParameterCount())
        RaiseDao(errItemNotFound, "Parameters",
                 QStringLiteral("Item not found in this collection: query '%1' has no parameter %2.")
                     .arg(Core().name)
                     .arg(index));
    // The Parameter keeps the shared core and a position. Only QueryDef can build one through the
    // private constructor, and here it does so only after the bounds check above. Values set
    // through it land in the vector that OpenRecordset reads.
    return Parameter(m_core, index);
}

Parameter QueryDef::Parameters(const QString& name) const
{
    const int index = Core().ParameterIndex(name);
    if (index < 0)
        RaiseDao(errItemNotFound, "Parameters",
                 QStringLiteral("Item not found in this collection: query '%1' has no parameter '%2'.")
                     .arg(Core().name, name));
    return Parameter(m_core, index);
}

Recordset QueryDef::OpenRecordset(RecordsetTypeEnum type) const
{
    // Core() runs first, so a dead or nothing handle reports errObjectInvalid before the type is
    // judged.
    Internal::QueryDefCore& core = Core();
    if (type == dbOpenTable)
        RaiseDao(errInvalidArgument, "QueryDef", QStringLiteral("Invalid argument: a query cannot open as table type."));
    Internal::RowSource rowSource;
    rowSource.name = core.name;
    rowSource.sql = core.sql;
    // dbOpenDefault becomes a dynaset; every other accepted type passes through unchanged.
    rowSource.type = type == dbOpenDefault ? dbOpenDynaset : type;
    int missing = 0;
    // Every parameter is checked rather than stopping at the first empty one, so the error gives
    // the full count. For example, two of three unset gives "Expected 2". Bindings follow the
    // order the parameters appear in the SQL and carry their tokens.
    for (const Internal::QueryParameter& parameter : core.parameters) {
        if (parameter.value.IsEmpty())
            ++missing;
        rowSource.params.push_back(Internal::Binding{parameter.token, parameter.value});
    }
    if (missing > 0)
        RaiseDao(errTooFewParameters, "QueryDef",
                 QStringLiteral("Too few parameters. Expected %1 (query '%2').").arg(missing).arg(core.name));
    // Lock() raises errObjectInvalid if the database has closed. Otherwise it hands the recordset
    // a strong reference to the connection.
    auto recordset = std::make_shared<Internal::RecordsetCore>(core.Lock(), std::move(rowSource));
    recordset->Open(Internal::SqlContext::Statement);
    return Recordset(std::move(recordset));
}

QString Parameter::Name() const
{
    // Parameter has no Core() helper, so each accessor repeats the nothing and alive checks
    // itself.
    if (!m_core)
        RaiseDao(errObjectInvalid, "Parameter", QStringLiteral("Object invalid or no longer set."));
    m_core->CheckAlive();
    return m_core->parameters[m_index].name;
}

Automation::Variant Parameter::Value() const
{
    if (!m_core)
        RaiseDao(errObjectInvalid, "Parameter", QStringLiteral("Object invalid or no longer set."));
    m_core->CheckAlive();
    return m_core->parameters[m_index].value;
}

void Parameter::setValue(const Automation::Variant& value) const
{
    if (!m_core)
        RaiseDao(errObjectInvalid, "Parameter", QStringLiteral("Object invalid or no longer set."));
    m_core->CheckAlive();
    // Writing into the shared core means every Parameter handle for this query, and any later
    // OpenRecordset, sees the new value.
    m_core->parameters[m_index].value = value;
}

} // namespace Dao
