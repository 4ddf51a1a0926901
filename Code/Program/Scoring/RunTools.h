// Small rules the scoring runs share: how a record value is taken (missing, a fixed text) and
// how a recordset is closed on the way out of a failed run. Internal to the runs.
#pragma once

#include <Automation/Variant.h>
#include <Dao/Recordset.h>

#include <QString>

#include <memory>

namespace modResult {

using RecordsetPtr = std::shared_ptr<Dao::Recordset>;

// Null and Empty: a value the record does not have.
inline bool IsMissing(const Automation::Variant& v)
{
    return v.IsNull() || v.IsEmpty();
}

// A text value equal to text, letter case included.
inline bool IsText(const Automation::Variant& v, const char* text)
{
    return v.IsString() && v.StringValue() == QLatin1String(text);
}

inline QString TextOrEmpty(const Automation::Variant& v)
{
    return IsMissing(v) ? QString() : Automation::CStr(v);
}

// Closing after a failure must not hide the failure itself, so a failing close is dropped here
// and only here.
inline void CloseIfOpen(const RecordsetPtr& rs)
{
    if (!rs || rs->IsNothing())
        return;
    try {
        rs->Close();
    } catch (...) {
    }
}

} // namespace modResult
