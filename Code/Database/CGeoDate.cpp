// Map datums found or added by name.
#include "CGeoDate.h"

#include "CDatabase.h"
#include "HandlerTools.h"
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
    const Variant found = FirstKey(
        db, QStringLiteral("SELECT gedPk FROM tblGeoDate WHERE gedName IS ?1 ORDER BY gedPk"), {SearchText(name)});
    const Variant own = dobj.Item(1)->Value();
    SaveTarget target{mode, own};
    if (IsAnotherRow(found, mode, own))
        if (const auto answer = ResolveClash(lOverwriteMode, found, target))
            return *answer;

    Dao::Recordset rs = OpenRowToSave(db, QStringLiteral("tblGeoDate"), QStringLiteral("gedPk"), target);
    rs.Fields("gedName").setValue(name);
    return SaveRow(rs);
}

} // namespace VXDatabase
