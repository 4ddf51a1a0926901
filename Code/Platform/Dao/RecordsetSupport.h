// What the parts of RecordsetCore share: the object name its errors carry, the errors several
// parts raise, the row source as a subquery, and a guard that resets a statement it keeps.
#pragma once

#include <QString>

#include <sqlite3.h>

namespace Dao::Internal {

inline constexpr const char* kRecordset = "Recordset";

[[noreturn]] void RaiseNoCurrentRecord();
[[noreturn]] void RaiseDeleted();
[[noreturn]] void RaiseNotUpdatable();

// The source as a subquery: a trailing semicolon would end the outer statement early.
QString Subquery(const QString& sql);

// Resets a statement of the recordset's own on scope exit; its bindings stay.
struct ResetOnly {
    sqlite3_stmt* handle;
    ~ResetOnly() { sqlite3_reset(handle); }
};

} // namespace Dao::Internal
