// Small rules the scoring runs share: how a record value is taken (missing, a fixed text), and
// how a recordset is closed and the finished writes kept on the way out of a failed run.
// Internal to the runs.
#pragma once

#include "modResult.h"

#include <Automation/Error.h>
#include <Automation/Variant.h>
#include <Dao/Database.h>
#include <Dao/Recordset.h>

#include <QString>
#include <QtGlobal>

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

// The rows finished before a failure stay stored. The failure is what the caller must see, so
// a commit failing here only rolls back (the transaction's own end) and is logged.
inline void KeepFinishedWrites(Dao::Transaction& run)
{
    try {
        run.Commit();
    } catch (const Automation::Error& error) {
        qWarning("The results finished before the failure could not be kept: %s", error.what());
    }
}

// ScoreTask in a transaction of its own, then the formula's question whether it could score the
// task with the pilots it has: empty when it could; else its reason for the director, and
// everything the run wrote, the scores and the task's marks, undone.
QString ScoreTaskUnlessUnscorable(const ScoringServices& services, VXDatabase::CDatabase& database, int32_t taskKey,
                                  const QString& pilotFilter, bool scoreAllPilots, Automation::IProgress& progress);
// Raises vbObjectError + enumFormulaErrorCannotScoreTask: the reasons, one a paragraph, then
// the program's message of the key, which says what became of the list.
[[noreturn]] void RaiseCannotScore(const ScoringServices& services, const QStringList& reasons,
                                   const QString& messageKey);

} // namespace modResult
