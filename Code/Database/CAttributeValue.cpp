// Attribute values found or added by attribute name and text, deleted with their references.
#include "CAttributeValue.h"

#include "CDatabase.h"
#include "HandlerTools.h"
#include "NaturalKey.h"
#include "modValues.h"

using namespace Automation;

namespace VXDatabase {

// Returns the key of the value row whose attribute key and text NaturalKey::FindSame matches; when
// none matches, appends a row with that text and attribute and returns the new key.
int32_t FindOrAddValueOf(const Dao::Database& db, const Variant& attribute, const Variant& text)
{
    const Variant found =
        NaturalKey::FindSame(db, u"tblAttributeValue", QStringLiteral("avaPk"), {attribute, text}, Variant::Null());
    if (!found.IsNull())
        return CLng(found);
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("tblAttributeValue"), Dao::dbOpenDynaset, {}, Dao::dbAppendOnly);
    rs.AddNew();
    rs.Fields("avaValue").setValue(text);
    rs.Fields("attPk").setValue(attribute);
    rs.Update();
    // After Update the cursor is not on the added row; moving the bookmark to LastModified lets
    // Fields(0) read the added row's key.
    rs.setBookmark(rs.LastModified());
    const int32_t key = CLng(rs.Fields(0).Value());
    rs.Close();
    return key;
}

// The refusal check runs before any change, so a refused delete leaves every row as it was.
HandlerResult CAttributeValue::Delete(int32_t lPk, bool bDeleteReferences)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    const Variant key(lPk);
    if (!bDeleteReferences
        && !FirstKey(
                db, QStringLiteral("SELECT pilPk FROM tblPilot WHERE avaPk1=?1 OR avaPk2=?1 OR avaPk3=?1 OR avaPk4=?1"),
                {key})
                .IsNull())
        return HandlerResult::Error(enumInternalErrorDeleteRefToPilot);
    // Each of the four pilot slots holding this key is emptied before the value row goes, so no
    // pilot slot is left pointing at a deleted value.
    for (const char* slot : {"avaPk1", "avaPk2", "avaPk3", "avaPk4"})
        db.Execute(QStringLiteral("UPDATE tblPilot SET %1=NULL WHERE %1=?1").arg(QLatin1String(slot)), {key});
    // Every row of the value goes, also one whose pilot is gone: it could only name a value
    // that no longer exists.
    db.Execute(QStringLiteral("DELETE FROM tblPilotAttribute WHERE avaPk=?1"), {key});
    // The value row goes last, after every reference to it is gone.
    db.Execute(QStringLiteral("DELETE FROM tblAttributeValue WHERE avaPk=?1"), {key});
    return HandlerResult::Key(0);
}

HandlerResult CAttributeValue::Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    const Variant name = dobj.Fields("attName")->Value();
    const Variant text = dobj.Fields("avaValue")->Value();
    SaveTarget target{mode, dobj.Item(1)->Value()};
    // The attribute is found by name; when none matches, the else branch adds it, and no clash
    // check is needed because a new attribute has no values yet.
    Variant attribute = NaturalKey::FindSame(db, u"tblAttribute", QStringLiteral("attPk"), {name}, Variant::Null());
    if (!attribute.IsNull()) {
        const Variant found = NaturalKey::FindSame(db, u"tblAttributeValue", QStringLiteral("avaPk"),
                                                   {attribute, text}, Variant::Null());
        // Forced, the value row found is written: the slots and pilot rows that hold its key keep it.
        if (IsAnotherRow(found, mode, target.key))
            if (const auto answer = ResolveClash(lOverwriteMode, found, target))
                return *answer;
    } else {
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("tblAttribute"), Dao::dbOpenDynaset, {}, Dao::dbAppendOnly);
        rs.AddNew();
        rs.Fields("attName").setValue(name);
        rs.Update();
        rs.setBookmark(rs.LastModified());
        attribute = rs.Fields(0).Value();
        rs.Close();
    }

    // attPk is written on every save, so editing a value under another attribute name moves the
    // row to that attribute.
    Dao::Recordset rs = OpenRowToSave(db, QStringLiteral("tblAttributeValue"), QStringLiteral("avaPk"), target);
    rs.Fields("avaValue").setValue(text);
    rs.Fields("attPk").setValue(attribute);
    return SaveRow(rs);
}

} // namespace VXDatabase
