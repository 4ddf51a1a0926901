// A stored query of the database: a view (no parameters) or a SELECT with named parameters
// kept in the file's bookkeeping table. Its field list gives each column's name, type number
// and size from the declared column types; its parameters are set by position or name before
// it is opened. A handle: copies refer to the same query definition.
#pragma once

#include "DaoTypes.h"
#include "Field.h"
#include "Recordset.h"

#include "Automation/Variant.h"

#include <QString>

#include <memory>

namespace Dao {

namespace Internal {
struct QueryDefCore;
}

class Parameter {
public:
    Parameter() = default;
    QString Name() const;
    Automation::Variant Value() const;
    void setValue(const Automation::Variant& value) const;

private:
    friend class QueryDef;
    Parameter(std::shared_ptr<Internal::QueryDefCore> core, int index) : m_core(std::move(core)), m_index(index) {}
    std::shared_ptr<Internal::QueryDefCore> m_core;
    int m_index = -1;
};

class QueryDef {
public:
    QueryDef() = default;
    bool IsNothing() const { return !m_core; }

    QString Name() const;
    int FieldCount() const;
    Field Fields(int index) const;
    Field Fields(const QString& name) const;
    int ParameterCount() const;
    // By position from 0, or by name (with or without its ":" prefix); errItemNotFound otherwise.
    Parameter Parameters(int index) const;
    Parameter Parameters(const QString& name) const;
    // Every parameter must have a value: errTooFewParameters otherwise.
    Recordset OpenRecordset(RecordsetTypeEnum type = dbOpenDynaset) const;

private:
    friend class Database;
    explicit QueryDef(std::shared_ptr<Internal::QueryDefCore> core) : m_core(std::move(core)) {}
    Internal::QueryDefCore& Core() const;

    std::shared_ptr<Internal::QueryDefCore> m_core;
};

} // namespace Dao
