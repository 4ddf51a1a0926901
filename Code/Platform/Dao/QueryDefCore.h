// The state of one stored query: its SQL (a view's SELECT, or the text with named parameters
// kept in the bookkeeping table), its field list as the declared column types give it, and the
// values given to its parameters. The connection keeps one per name, so parameter values set
// through one QueryDefs lookup are seen by the next, as the old engine's collection kept them.
#pragma once

#include "Connection.h"
#include "FieldSource.h"

#include "Automation/Variant.h"

#include <QString>

#include <memory>
#include <vector>

namespace Dao::Internal {

struct QueryParameter {
    QString name;  // without its prefix
    QString token; // as written in the SQL (":TaskKey")
    Automation::Variant value;
};

struct QueryDefCore final : FieldSource {
    std::weak_ptr<Connection> connection;
    QString name;
    QString sql;
    std::vector<ColumnInfo> columns;
    std::vector<QueryParameter> parameters;

    std::shared_ptr<Connection> Lock() const;

    int FieldCount() const override { return int(columns.size()); }
    int FieldIndex(const QString& fieldName) const override;
    const ColumnInfo& Column(int index) const override { return columns[index]; }
    Automation::Variant Value(int index) override;
    void SetValue(int index, const Automation::Variant& value) override;
    void CheckAlive() const override;

    int ParameterIndex(const QString& parameterName) const;
};

std::shared_ptr<QueryDefCore> MakeQueryDef(Connection& connection, const NamedObject& object);

} // namespace Dao::Internal
