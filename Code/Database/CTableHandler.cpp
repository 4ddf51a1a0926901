#include "CTableHandler.h"

#include "CDatabase.h"
#include "HandlerTools.h"
#include "modValues.h"

#include <Dao/DaoErrors.h>

using namespace Automation;

namespace VXDatabase {

HandlerResult CTableHandler::Delete(int32_t lPk, bool)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    Dao::Recordset table = db.OpenRecordset(m_table, Dao::dbOpenDynaset);
    const QString keyName = table.Fields(0).Name();
    table.Close();
    // No row with that key is the engine's no-current-record error, as for every delete by key.
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + m_table + QStringLiteral(" WHERE ")
                                             + keyName + QStringLiteral("=?1"),
                                         Dao::dbOpenDynaset, {Variant(lPk)});
    rs.Delete();
    rs.Close();
    return HandlerResult::Key(0);
}

HandlerResult CTableHandler::Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode)
{
    Dao::Recordset rs = m_objCDatabase->DatabaseObject().OpenRecordset(
        m_table, Dao::dbOpenDynaset, {}, mode == enumUpdateModify ? Dao::dbOptionNone : Dao::dbAppendOnly);
    if (mode == enumUpdateModify) {
        // Modify never appends: a key that no row has fails with no current record.
        rs.FindFirst(modTools::SQLConditionNumber(rs.Fields(0).Name(), dobj.Item(1)->Value()));
        rs.Edit();
    } else {
        rs.AddNew();
    }
    dobj.SaveToDAORecordset(rs);
    return SaveRow(rs);
}

} // namespace VXDatabase
