// Report strings found or added by category and text.
#include "CReportString.h"

#include "CDatabase.h"
#include "HandlerTools.h"
#include "modValues.h"

using namespace Automation;

namespace VXDatabase {

HandlerResult CReportString::Delete(int32_t lPk, bool)
{
    m_objCDatabase->DatabaseObject().Execute(QStringLiteral("DELETE FROM tblReportString WHERE rstPk=?1"),
                                             {Variant(lPk)});
    return HandlerResult::Key(0);
}

HandlerResult CReportString::Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    Dao::Recordset search = db.OpenRecordset(
        QStringLiteral("SELECT rstPk FROM tblReportString WHERE rstCategory IS ?1 AND rstText IS ?2 ORDER BY rstPk"),
        Dao::dbOpenSnapshot,
        {SearchText(dobj.Fields("rstCategory")->Value()), SearchText(dobj.Fields("rstText")->Value())});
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
            db.Execute(QStringLiteral("DELETE FROM tblReportString WHERE rstPk=?1"), {found});
    }

    Dao::Recordset rs;
    if (mode == enumUpdateModify) {
        rs =
            db.OpenRecordset(QStringLiteral("SELECT * FROM tblReportString WHERE rstPk=?1"), Dao::dbOpenDynaset, {own});
        rs.Edit();
    } else {
        rs = db.OpenRecordset(QStringLiteral("tblReportString"), Dao::dbOpenDynaset);
        rs.AddNew();
    }
    rs.Fields("rstCategory").setValue(dobj.Fields("rstCategory")->Value());
    rs.Fields("rstText").setValue(dobj.Fields("rstText")->Value());
    rs.Update();
    rs.setBookmark(rs.LastModified());
    const int32_t key = CLng(rs.Fields(0).Value());
    rs.Close();
    return HandlerResult::Key(key);
}

} // namespace VXDatabase
