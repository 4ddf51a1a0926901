// The competition record with its attribute slots, formula parameters and the pilot slots
// that follow the competition's attributes.
#include "CCompetition.h"

#include "CDatabase.h"
#include "HandlerTools.h"
#include "NaturalKey.h"
#include "modValues.h"

#include <Automation/DateTime.h>
#include <Dao/DaoErrors.h>

using namespace Automation;

namespace VXDatabase {

namespace {

QString SlotName(const char* stem, int slot)
{
    return QLatin1String(stem) + QString::number(slot);
}

} // namespace

void CCompetition::LoadPilotAttributeValues(Dao::Recordset* vrsCompetition)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    Dao::Recordset own;
    if (!vrsCompetition) {
        own = db.OpenRecordset(QStringLiteral("tblCompetition"), Dao::dbOpenSnapshot);
        vrsCompetition = &own;
    }
    for (int slot = 1; slot <= 4; ++slot) {
        // With an empty competition slot the subquery finds nothing, so the pilot's slot
        // becomes empty as well. A pilot holding several values of one attribute gets its
        // first row's.
        db.Execute(QStringLiteral("UPDATE tblPilot SET %1=(SELECT pa.avaPk FROM tblPilotAttribute AS pa "
                                  "JOIN tblAttributeValue AS av ON av.avaPk=pa.avaPk "
                                  "WHERE pa.pilPk=tblPilot.pilPk AND av.attPk=?1 ORDER BY pa.patPk LIMIT 1)")
                       .arg(SlotName("avaPk", slot)),
                   {vrsCompetition->Fields(SlotName("attPk", slot)).Value()});
    }
    if (!own.IsNothing())
        own.Close();
}

int32_t CCompetition::LoadPilotAttributeValue(CDataObject& dobjPilot, CDatabase& objAnotherDatabase)
{
    const CDataObjectPtr& competition = m_objCDatabase->CompetitionObject();
    // A closed file has no competition record to name the slots.
    if (!competition)
        Raise(Dao::errObjectInvalid,
              ErrorSource(QStringLiteral("CCompetition"), QStringLiteral("LoadPilotAttributeValue")),
              QStringLiteral("The database is not open"));
    for (int slot = 1; slot <= 4; ++slot) {
        const Variant name = competition->Fields(SlotName("attName", slot))->Value();
        const CFieldPtr& nameField = dobjPilot.Fields(SlotName("attName", slot));
        const CFieldPtr& valueField = dobjPilot.Fields(SlotName("avaValue", slot));
        if (IsBlank(name)) {
            nameField->setValue(Variant::Null());
            valueField->setValue(Variant::Null());
            continue;
        }
        // The slots follow this file's attribute names, whatever slot the other file keeps
        // them in, and whatever spelling it gives them: its attribute is the one the rule of
        // the same record finds. A pilot without key cannot be looked up there and fails.
        const int32_t pilot = CLng(dobjPilot.Fields("pilPk")->Value());
        const Dao::Database& other = objAnotherDatabase.DatabaseObject();
        const Variant attribute =
            NaturalKey::FindSame(other, u"tblAttribute", QStringLiteral("attPk"), {name}, Variant::Null());
        Variant value = Variant::Null();
        if (!attribute.IsNull()) {
            Dao::Recordset rs = other.OpenRecordset(
                QStringLiteral("SELECT avaValue FROM doPilotAttribute WHERE attPk=?1 AND pilPk=?2"),
                Dao::dbOpenSnapshot, {attribute, Variant(pilot)});
            if (!rs.EOF_())
                value = rs.Fields(0).Value();
            rs.Close();
        }
        nameField->setValue(name);
        valueField->setValue(value);
    }
    return 0;
}

HandlerResult CCompetition::Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode)
{
    if (mode == enumUpdateNew)
        return HandlerResult::Error(enumInternalErrorFunctionNotSupported);
    const Dao::Database& db = m_objCDatabase->DatabaseObject();

    // A catalogue's last day is the day of its last change.
    if (m_objCDatabase->FileType() == enumFileCatalog)
        dobj.Fields("comDateTo")->setValue(Variant(DatePart(Now())));
    // The attributes the slots hold as stored, which a slot keeps while its name stands.
    Variant attributes[4];
    {
        Dao::Recordset held = db.OpenRecordset(QStringLiteral("SELECT attPk1, attPk2, attPk3, attPk4 FROM tblCompetition"),
                                               Dao::dbOpenSnapshot);
        for (int slot = 1; slot <= 4; ++slot)
            attributes[slot - 1] = held.EOF_() ? Variant::Null() : held.Fields(slot - 1).Value();
        held.Close();
    }
    for (int slot = 1; slot <= 4; ++slot)
        attributes[slot - 1] = FindOrAddAttribute(dobj, slot, attributes[slot - 1]);
    UpdateFormulaCompetitionRow(dobj);

    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("tblCompetition"), Dao::dbOpenDynaset);
    rs.Edit();
    bool slotsChanged = false;
    for (int slot = 1; slot <= 4; ++slot)
        if (!modTools::IsEqualVariant(rs.Fields(SlotName("attPk", slot)).Value(), attributes[slot - 1]))
            slotsChanged = true;
    dobj.SaveToDAORecordset(rs);
    for (int slot = 1; slot <= 4; ++slot)
        rs.Fields(SlotName("attPk", slot)).setValue(attributes[slot - 1]);
    rs.Update();
    rs.setBookmark(rs.LastModified());
    // Only a change of the slot attributes touches the pilots.
    if (slotsChanged)
        LoadPilotAttributeValues(&rs);
    const int32_t key = CLng(rs.Fields(0).Value());
    const Variant formula = rs.Fields("comFormulaID").Value();
    rs.Close();

    // Every task gets a parameter row for the competition's formula; rows of other formulas
    // and rows already there keep their parameters.
    db.Execute(QStringLiteral("INSERT INTO tblFormulaTask (tasPk, fotFormulaID, fotParameter) "
                              "SELECT tasPk, ?1, ' ' FROM tblTask WHERE NOT EXISTS (SELECT 1 FROM tblFormulaTask AS f "
                              "WHERE f.tasPk=tblTask.tasPk AND f.fotFormulaID=?1) ORDER BY tasPk"),
               {formula});

    m_objCDatabase->setCompetitionObject(m_objCDatabase->GetDataObject(QStringLiteral("doCompetition"), 1));
    return HandlerResult::Key(key);
}

HandlerResult CCompetition::Delete(int32_t, bool)
{
    return HandlerResult::Error(enumInternalErrorFunctionNotSupported);
}

Variant CCompetition::FindOrAddAttribute(const CDataObject& dobj, int slot, const Variant& held)
{
    const Variant name = dobj.Fields(SlotName("attName", slot))->Value();
    if (IsBlank(name))
        return Variant::Null();
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    // A slot keeps the attribute it holds while its name stands, however it is spelled: an older
    // file may hold "Größe" and "GRÖSSE" as two attributes, and a save that changed the sponsor
    // must not move the second slot, and its pilots' values, onto the first.
    if (!held.IsNull()) {
        const Variant heldName = FirstKey(db, QStringLiteral("SELECT attName FROM tblAttribute WHERE attPk=?1"), {held});
        if (!heldName.IsNull() && NaturalKey::SameText(heldName, name))
            return held;
    }
    // The attribute the rule of the same record calls this name: "Club " or "Schueler" in a
    // slot is the attribute "Club" or "Schüler" the pilots hold values of, not a second one.
    const Variant found = NaturalKey::FindSame(db, u"tblAttribute", QStringLiteral("attPk"), {name}, Variant::Null());
    if (!found.IsNull())
        return found;
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("tblAttribute"), Dao::dbOpenDynaset, {}, Dao::dbAppendOnly);
    rs.AddNew();
    rs.Fields("attName").setValue(name);
    rs.Update();
    rs.setBookmark(rs.LastModified());
    const Variant key = rs.Fields(0).Value();
    rs.Close();
    return key;
}

void CCompetition::UpdateFormulaCompetitionRow(const CDataObject& dobj)
{
    // A record without formula fails here: its parameters would belong to no formula.
    const int32_t formula = CLng(dobj.Fields("comFormulaID")->Value());
    Dao::Recordset rs = m_objCDatabase->DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT * FROM tblFormulaCompetition WHERE forPk=?1"), Dao::dbOpenDynaset, {Variant(formula)});
    if (rs.EOF_()) {
        rs.AddNew();
        rs.Fields("forPk").setValue(Variant(formula));
    } else {
        rs.Edit();
    }
    rs.Fields("forParameter").setValue(dobj.Fields("forParameter")->Value());
    rs.Update();
    rs.Close();
}

} // namespace VXDatabase
