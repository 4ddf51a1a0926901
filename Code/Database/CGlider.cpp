// Gliders found or added by name and manufacturer, deleted with their last manufacturer's row.
#include "CGlider.h"

#include "CDatabase.h"
#include "HandlerTools.h"
#include "NaturalKey.h"
#include "modValues.h"

using namespace Automation;

namespace VXDatabase {

HandlerResult CGlider::Delete(int32_t lPk, bool)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    Dao::Recordset glider =
        db.OpenRecordset(QStringLiteral("SELECT * FROM tblGlider WHERE gliPk=?1"), Dao::dbOpenDynaset, {Variant(lPk)});
    // A glider without manufacturer fails here, before anything is deleted.
    const int32_t manufacturer = CLng(glider.Fields("manPk").Value());
    glider.Delete();
    glider.Close();
    const Variant other =
        FirstKey(db, QStringLiteral("SELECT gliPk FROM tblGlider WHERE manPk=?1"), {Variant(manufacturer)});
    if (other.IsNull()) {
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tblManufacturer WHERE manPk=?1"),
                                             Dao::dbOpenDynaset, {Variant(manufacturer)});
        rs.Delete();
        rs.Close();
    }
    return HandlerResult::Key(0);
}

HandlerResult CGlider::Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    SaveTarget target{mode, dobj.Item(1)->Value()};
    Variant manufacturer = NaturalKey::FindSame(db, u"tblManufacturer", QStringLiteral("manPk"),
                                                {dobj.Fields("manName")->Value()}, Variant::Null());
    if (!manufacturer.IsNull()) {
        // Without the manufacturer no glider can have this natural key, so only then is it searched.
        const Variant found = NaturalKey::FindSame(db, u"tblGlider", QStringLiteral("gliPk"),
                                                   {manufacturer, dobj.Fields("gliName")->Value()}, Variant::Null());
        if (IsAnotherRow(found, mode, target.key))
            if (const auto answer = ResolveClash(lOverwriteMode, found, target))
                return *answer;
    } else {
        Dao::Recordset rs =
            db.OpenRecordset(QStringLiteral("tblManufacturer"), Dao::dbOpenDynaset, {}, Dao::dbAppendOnly);
        rs.AddNew();
        rs.Fields("manName").setValue(dobj.Fields("manName")->Value());
        rs.Update();
        rs.setBookmark(rs.LastModified());
        manufacturer = rs.Fields(0).Value();
        rs.Close();
    }

    Dao::Recordset rs = OpenRowToSave(db, QStringLiteral("tblGlider"), QStringLiteral("gliPk"), target);
    for (const char* name : {"gliName", "gliFAIClass"})
        if (dobj.HasField(name))
            rs.Fields(name).setValue(dobj.Fields(name)->Value());
    rs.Fields("manPk").setValue(manufacturer);
    const HandlerResult saved = SaveRow(rs);
    MarkOverwritten(*m_objCDatabase, QStringLiteral("tblGlider"), QStringLiteral("gliPk"), target);
    return saved;
}

} // namespace VXDatabase
