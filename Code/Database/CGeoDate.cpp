// Map datums found or added by name.
#include "CGeoDate.h"

#include "CDatabase.h"
#include "modValues.h"

using namespace Automation;

namespace VXDatabase {

HandlerResult CGeoDate::Delete(int32_t lPk, bool)
{
    Dao::Recordset rs = m_objCDatabase->DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT * FROM tblGeoDate WHERE gedPk=?1"), Dao::dbOpenDynaset, {Variant(lPk)});
    rs.Delete();
    rs.Close();
    return HandlerResult::Key(0);
}

HandlerResult CGeoDate::Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    const Variant name = dobj.Fields("gedName")->Value();
    Dao::Recordset search =
        db.OpenRecordset(QStringLiteral("SELECT gedPk FROM tblGeoDate WHERE gedName IS ?1 ORDER BY gedPk"),
                         Dao::dbOpenSnapshot, {name.IsEmpty() ? Variant(QString()) : name});
    const Variant found = search.EOF_() ? Variant::Null() : search.Fields(0).Value();
    search.Close();
    const Variant own = dobj.Item(1)->Value();
    const bool conflict = !found.IsNull()
                          && (mode == enumUpdateNew
                              || (mode == enumUpdateModify && !own.IsNull() && !modTools::IsEqualVariant(found, own)));
    if (conflict) {
        if (lOverwriteMode == enumOverwriteRaiseError)
            return HandlerResult::Error(enumInternalErrorRecordsetExists);
        if (lOverwriteMode == enumOverwriteReturnPk)
            return HandlerResult::Key(CLng(found));
        if (lOverwriteMode == enumOverwriteForce)
            db.Execute(QStringLiteral("DELETE FROM tblGeoDate WHERE gedPk=?1"), {found});
    }

    Dao::Recordset rs;
    if (mode == enumUpdateModify) {
        rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tblGeoDate WHERE gedPk=?1"), Dao::dbOpenDynaset, {own});
        rs.Edit();
    } else {
        rs = db.OpenRecordset(QStringLiteral("tblGeoDate"), Dao::dbOpenDynaset);
        rs.AddNew();
    }
    rs.Fields("gedName").setValue(name);
    rs.Update();
    rs.setBookmark(rs.LastModified());
    const int32_t key = CLng(rs.Fields(0).Value());
    rs.Close();
    return HandlerResult::Key(key);
}

} // namespace VXDatabase
