// Attributes found or added by name, and deleted with everything that refers to their values.
#include "CAttribute.h"

#include "CDatabase.h"
#include "modValues.h"

#include <QStringList>

using namespace Automation;

namespace VXDatabase {

namespace {

const char* const kSlots[] = {"avaPk1", "avaPk2", "avaPk3", "avaPk4"};
const QString kValuesOfAttribute = QStringLiteral("(SELECT avaPk FROM tblAttributeValue WHERE attPk=?1)");

} // namespace

HandlerResult CAttribute::Delete(int32_t lPk, bool bDeleteReferences)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    const Variant key(lPk);
    if (!bDeleteReferences) {
        QStringList held;
        for (const char* slot : kSlots)
            held << QLatin1String(slot) + QStringLiteral(" IN ") + kValuesOfAttribute;
        Dao::Recordset rs =
            db.OpenRecordset(QStringLiteral("SELECT pilPk FROM tblPilot WHERE ") + held.join(QStringLiteral(" OR ")),
                             Dao::dbOpenSnapshot, {key});
        const bool refused = !rs.EOF_();
        rs.Close();
        if (refused)
            return HandlerResult::Error(enumInternalErrorDeleteRefToPilot);
    }
    for (const char* slot : kSlots)
        db.Execute(QStringLiteral("UPDATE tblPilot SET %1=NULL WHERE %1 IN ").arg(QLatin1String(slot))
                       + kValuesOfAttribute,
                   {key});
    db.Execute(QStringLiteral("DELETE FROM tblPilotAttribute WHERE avaPk IN ") + kValuesOfAttribute, {key});
    db.Execute(QStringLiteral("DELETE FROM tblAttributeValue WHERE attPk=?1"), {key});

    // Edited through a recordset, so that a file without its competition row fails here.
    Dao::Recordset competition = db.OpenRecordset(QStringLiteral("tblCompetition"), Dao::dbOpenDynaset);
    competition.Edit();
    for (const char* slot : {"attPk1", "attPk2", "attPk3", "attPk4"})
        if (modTools::IsEqualVariant(competition.Fields(slot).Value(), key))
            competition.Fields(slot).setValue(Variant::Null());
    competition.Update();
    competition.Close();

    db.Execute(QStringLiteral("DELETE FROM tblAttribute WHERE attPk=?1"), {key});
    m_objCDatabase->setCompetitionObject(m_objCDatabase->GetDataObject(QStringLiteral("doCompetition"), 1));
    return HandlerResult::Key(0);
}

HandlerResult CAttribute::Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    const Variant name = dobj.Fields("attName")->Value();
    Dao::Recordset search =
        db.OpenRecordset(QStringLiteral("SELECT attPk FROM tblAttribute WHERE attName IS ?1 ORDER BY attPk"),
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
            db.Execute(QStringLiteral("DELETE FROM tblAttribute WHERE attPk=?1"), {found});
    }

    Dao::Recordset rs;
    if (mode == enumUpdateModify) {
        rs = db.OpenRecordset(QStringLiteral("SELECT * FROM tblAttribute WHERE attPk=?1"), Dao::dbOpenDynaset, {own});
        rs.Edit();
    } else {
        rs = db.OpenRecordset(QStringLiteral("tblAttribute"), Dao::dbOpenDynaset);
        rs.AddNew();
    }
    rs.Fields("attName").setValue(name);
    rs.Update();
    rs.setBookmark(rs.LastModified());
    const int32_t key = CLng(rs.Fields(0).Value());
    rs.Close();
    // New pilots take the competition's attribute names from the cached record; a renamed (or
    // overwritten) attribute left there under its old name would be added again under that
    // name by the next pilot saved.
    m_objCDatabase->setCompetitionObject(m_objCDatabase->GetDataObject(QStringLiteral("doCompetition"), 1));
    return HandlerResult::Key(key);
}

} // namespace VXDatabase
