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

} // namespace

void MendResultOrder(const Dao::Database& db, const std::function<bool()>& mayUpgrade)
{
    Dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'view' AND name = 'rptResult'"), Dao::dbOpenSnapshot);
    const QString sql = rs.EOF_() || rs.Fields(0).Value().IsNull() ? QString() : Automation::CStr(rs.Fields(0).Value());
    rs.Close();
    // A query of the director's own, or one mended already, is left as it is.
    if (!sql.contains(kOlderOrder))
        return;
    if (!mayUpgrade())
        return;
    try {
        Dao::Transaction transaction(db);
        db.Execute(QStringLiteral("DROP VIEW rptResult"));
        db.Execute(QString(sql).replace(kOlderOrder, kOrder));
        transaction.Commit();
    } catch (const Automation::Error&) {
    }
}

} // namespace VXDatabase::ResultOrder
