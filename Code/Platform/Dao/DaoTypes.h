// The numbered kinds of the database engine layer: recordset types, field types and edit
// modes, with the numbers the old engine used, because stored data objects and callers carry
// these numbers (a field's DataType is one of DataTypeEnum).
#pragma once

#include <cstdint>

namespace Dao {

enum RecordsetTypeEnum : int {
    dbOpenDefault = 0,  // a table opens as table type, a query or SQL text as dynaset
    dbOpenTable = 1,
    dbOpenDynaset = 2,
    dbOpenSnapshot = 4,
};

// Options of OpenRecordset, with the old engine's numbers.
enum RecordsetOptionEnum : int {
    dbOptionNone = 0,
    // A dynaset that adds rows and reads none of the rows its source held: it shows only the
    // rows added through it, so opening it and adding to it cost the same however long the
    // table is.
    dbAppendOnly = 8,
};

// The type of a field as its declared column type names it. 0 stands for a computed column,
// whose values keep the kind SQLite gives them.
enum DataTypeEnum : int {
    dbDynamic = 0,
    dbBoolean = 1,
    dbByte = 2,
    dbInteger = 3,   // 16 bits
    dbLong = 4,      // 32 bits
    dbCurrency = 5,
    dbSingle = 6,
    dbDouble = 7,
    dbDate = 8,
    dbText = 10,
    dbMemo = 12,
    dbNumeric = 19,
};

enum EditModeEnum : int {
    dbEditNone = 0,
    dbEditInProgress = 1,
    dbEditAdd = 2,
};

} // namespace Dao
