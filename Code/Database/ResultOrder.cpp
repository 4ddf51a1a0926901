#include "ResultOrder.h"

#include <Automation/Error.h>
#include <Automation/Variant.h>
#include <Dao/Database.h>
#include <Dao/Recordset.h>

namespace VXDatabase::ResultOrder {

namespace {

// The order the template's query gives (Data/Template/Queries.sql), and the one before it.
const QString kOlderOrder = QStringLiteral("ORDER BY tblResult.resPlace IS NULL, tblResult.resPlace, tblPilot.pilNumber");
const QString kOrder = QStringLiteral(
    "ORDER BY COALESCE(UPPER(TRIM(tblResult.resStatus)), '') IN ('', 'NYP') OR COALESCE(tblResult.resPlace, 0) < 1, "
    "tblResult.resPlace, tblPilot.pilNumber");

// The penalty of a list's row as the template's query gives it, and the one before it, which
// still listed what the greyed box of a pilot without a flight keeps, and a penalty a result of a
// task scored directly kept from its computed scoring, which the direct scores never take.
const QString kOlderPenalty = QStringLiteral("COALESCE(tblResult.resPenaltyValue, 0)");
const QString kPenalty = QStringLiteral(
    "CASE WHEN COALESCE(UPPER(TRIM(tblResult.resStatus)), '') IN ('', 'NYP', 'ABS', 'DNF') "
    "OR tblResult.tasPk IN (SELECT tasPk FROM tblTask WHERE tasResultsType = 'DIRECT') THEN 0 "
    "ELSE COALESCE(tblResult.resPenaltyValue, 0) END");

// Puts the text in place of the older one in the file's stored query, when it holds the older
// text and not the text already.
void Mend(const Dao::Database& db, const QString& view, const QString& older, const QString& text,
          const std::function<bool()>& mayUpgrade)
{
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = ?1"),
                                         Dao::dbOpenSnapshot, {Automation::Variant(view)});
    const QString sql = rs.EOF_() || rs.Fields(0).Value().IsNull() ? QString() : Automation::CStr(rs.Fields(0).Value());
    rs.Close();
    // A query of the director's own, or one mended already, is left as it is.
    if (!sql.contains(older) || sql.contains(text))
        return;
    if (!mayUpgrade())
        return;
    try {
        Dao::Transaction transaction(db);
        db.Execute(QStringLiteral("DROP VIEW ") + view);
        db.Execute(QString(sql).replace(older, text));
        transaction.Commit();
    } catch (const Automation::Error&) {
    }
}

} // namespace

void MendResultOrder(const Dao::Database& db, const std::function<bool()>& mayUpgrade)
{
    Mend(db, QStringLiteral("rptResult"), kOlderOrder, kOrder, mayUpgrade);
}

void MendPenaltyList(const Dao::Database& db, const std::function<bool()>& mayUpgrade)
{
    Mend(db, QStringLiteral("rptResultComment"), kOlderPenalty, kPenalty, mayUpgrade);
}

} // namespace VXDatabase::ResultOrder
