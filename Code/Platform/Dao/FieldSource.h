// What a Field handle reads from: the columns of a recordset (with the current row's values)
// or of a query definition (names, types and sizes only).
#pragma once

#include "ColumnType.h"

#include "Automation/Variant.h"

#include <QString>

namespace Dao::Internal {

struct ColumnInfo {
    QString name;
    ColumnType type;
    bool noCase = false;       // compared with the full case fold
    int table = -1;            // index into the recordset's source tables; -1 for a computed column
    QString originColumn;      // the column of that table
    int originIndex = -1;      // its position in the table, -1 when it is no column of it
    bool isKey = false;        // the origin table's rowid key
    bool autoIncrementKey = false;
};

class FieldSource {
public:
    virtual ~FieldSource() = default;
    virtual int FieldCount() const = 0;
    // -1 when no field has that name (letter case ignored).
    virtual int FieldIndex(const QString& name) const = 0;
    virtual const ColumnInfo& Column(int index) const = 0;
    virtual Automation::Variant Value(int index) = 0;
    virtual void SetValue(int index, const Automation::Variant& value) = 0;
    // Raises errObjectInvalid once the owner was closed.
    virtual void CheckAlive() const = 0;
};

} // namespace Dao::Internal
