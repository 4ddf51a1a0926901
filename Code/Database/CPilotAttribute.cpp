// Pilot attribute rows stored with their value found or added by name.
#include "CPilotAttribute.h"

#include "CDatabase.h"

using namespace Automation;

namespace VXDatabase {

HandlerResult CPilotAttribute::Delete(int32_t lPk, bool)
{
    Dao::Recordset rs = m_objCDatabase->DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT * FROM tblPilotAttribute WHERE patPk=?1"), Dao::dbOpenDynaset, {Variant(lPk)});
    rs.Delete();
    rs.Close();
    return HandlerResult::Key(0);
}

HandlerResult CPilotAttribute::Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode)
{
    const HandlerResult value =
        m_objCDatabase->Handler(QStringLiteral("CAttributeValue")).Update(enumUpdateNew, dobj, enumOverwriteReturnPk);
    const int32_t valueKey = value.KeyOf();
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    Dao::Recordset rs;
    if (mode == enumUpdateModify) {
        rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tblPilotAttribute WHERE patPk=?1"), Dao::dbOpenDynaset,
                              {dobj.Item(1)->Value()});
        rs.Edit();
    } else {
        // A new row needs no key of its own: new members of a pilot's attribute list carry none.
        rs = db.OpenRecordset(QStringLiteral("tblPilotAttribute"), Dao::dbOpenDynaset, {}, Dao::dbAppendOnly);
        rs.AddNew();
    }
    rs.Fields("pilPk").setValue(dobj.Fields("pilPk")->Value());
    rs.Fields("avaPk").setValue(Variant(valueKey));
    rs.Update();
    rs.Close();
    return HandlerResult::Key(valueKey);
}

} // namespace VXDatabase
