// Attributes found or added by name, and deleted with everything that refers to their values.
#include "CAttribute.h"

#include "CDatabase.h"
#include "HandlerTools.h"
#include "NaturalKey.h"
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
    const Variant found =
        NaturalKey::FindSame(db, u"tblAttribute", QStringLiteral("attPk"), {name}, Variant::Null());
    const Variant own = dobj.Item(1)->Value();
    SaveTarget target{mode, own};
    if (IsAnotherRow(found, mode, own))
        if (const auto answer = ResolveClash(lOverwriteMode, found, target))
            return *answer;

    Dao::Recordset rs = OpenRowToSave(db, QStringLiteral("tblAttribute"), QStringLiteral("attPk"), target);
    rs.Fields("attName").setValue(name);
    const HandlerResult saved = SaveRow(rs);
    // New pilots take the competition's attribute names from the cached record; a renamed (or
    // overwritten) attribute left there under its old name would be added again under that
    // name by the next pilot saved.
    m_objCDatabase->setCompetitionObject(m_objCDatabase->GetDataObject(QStringLiteral("doCompetition"), 1));
    return saved;
}

} // namespace VXDatabase
