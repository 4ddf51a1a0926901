// Pilots with their duplicate rules, the records they name and their result rows.
#include "CPilot.h"

#include "CAttributeValue.h"
#include "CDatabase.h"
#include "HandlerTools.h"
#include "NaturalKey.h"
#include "SameRecord.h"
#include "modValues.h"

#include <QStringList>

using namespace Automation;

namespace VXDatabase {

namespace {

QString SlotName(const char* stem, int slot)
{
    return QLatin1String(stem) + QString::number(slot);
}

// What the pilot filters and the team criteria read of a pilot: nation and region, sex, the
// glider with its maker and FAI class, the four attribute values. Empty for no row.
QList<Variant> GroupFacts(const Dao::Database& db, const Variant& pilot)
{
    Dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT p.oriPk, o.natPk, o.oriRegion, p.pilSex, p.gliPk, g.gliFAIClass, g.manPk, "
                       "p.avaPk1, p.avaPk2, p.avaPk3, p.avaPk4 FROM tblPilot p "
                       "LEFT JOIN tblOrigin o ON o.oriPk = p.oriPk LEFT JOIN tblGlider g ON g.gliPk = p.gliPk "
                       "WHERE p.pilPk = ?1"),
        Dao::dbOpenSnapshot, {pilot});
    QList<Variant> facts;
    if (!rs.EOF_())
        for (int i = 0; i < rs.FieldCount(); ++i)
            facts << rs.Fields(i).Value();
    rs.Close();
    return facts;
}

} // namespace

// Every task is marked for recomputing when the field changes: a pilot more or less changes
// every formula's field, and a pilot in another group changes the lists of the groups and the
// teams. Here, where every save and delete of a pilot passes, no path can leave a task unmarked.
HandlerResult CPilot::Delete(int32_t lPk, bool)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    db.Execute(QStringLiteral("DELETE FROM tblResult WHERE pilPk=?1"), {Variant(lPk)});
    // His attribute rows go with him: left, they would be values of no pilot, and of whoever
    // a file given the key once more would make of it.
    db.Execute(QStringLiteral("DELETE FROM tblPilotAttribute WHERE pilPk=?1"), {Variant(lPk)});
    Dao::Recordset rs =
        db.OpenRecordset(QStringLiteral("SELECT * FROM tblPilot WHERE pilPk=?1"), Dao::dbOpenDynaset, {Variant(lPk)});
    rs.Delete();
    rs.Close();
    m_objCDatabase->SetTaskRecomputingFlag(0);
    return HandlerResult::Key(0);
}

HandlerResult CPilot::Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    const Variant own = dobj.Item(1)->Value();
    const Variant exclude = mode == enumUpdateModify ? own : Variant::Null();

    // Forced, the pilot found takes the record's values under his own key and keeps his results
    // and attribute rows; the number and identifier are then his own to keep.
    SaveTarget target{mode, own};
    const SameRecord::Decision same = DecidePilot(dobj, exclude);
    // Two pilots the record agrees with alike: taking either would give one's record and results
    // to the other, so the save is refused naming both. A pilot the stored record agrees with
    // already (two "Karl Egger" of an older file, neither with an ID) is no reason to refuse: each
    // saves, so that the director can give him what tells the two apart.
    if (same.IsTie()) {
        m_objCDatabase->setLastDuplicatedPk(0);
        m_objCDatabase->setLastTie(QStringLiteral("tblPilot"), same.tied);
        return HandlerResult::Error(enumInternalErrorPilotTie);
    }
    if (const int32_t duplicate = same.KeyOrZero()) {
        // The ID names one person: where another than the pilot of these names holds it, the
        // record is neither of the two, and taking either would give one's results to the other.
        if (const int32_t holder = FindDuplicatePilotID(dobj, exclude); holder && holder != duplicate) {
            m_objCDatabase->setLastDuplicatedPk(holder);
            return HandlerResult::Error(enumInternalErrorPilotIDExists);
        }
        // The form names the pilot the record is, who may be of one other name.
        m_objCDatabase->setLastDuplicatedPk(duplicate);
        if (const auto answer = ResolveClash(lOverwriteMode, Variant(duplicate), target))
            return *answer;
    }
    const Variant written = target.mode == enumUpdateModify ? target.key : Variant::Null();
    if (const int32_t holder = FindDuplicatePilotNumber(dobj, written)) {
        m_objCDatabase->setLastDuplicatedPk(holder);
        return HandlerResult::Error(enumInternalErrorPilotSignExists);
    }
    if (const int32_t holder = FindDuplicatePilotID(dobj, written)) {
        m_objCDatabase->setLastDuplicatedPk(holder);
        return HandlerResult::Error(enumInternalErrorPilotIDExists);
    }

    Variant glider = Variant::Null();
    if (!IsBlank(dobj.Fields("manName")->Value())) {
        CDataObjectPtr dobjGlider = m_objCDatabase->CreateDataObject(QStringLiteral("doGlider"));
        dobjGlider->FillFieldsFrom(dobj);
        dobjGlider->Fields("gliFAIClass")
            ->setValue(m_objCDatabase->CompetitionObject()->Fields("comFAIClass")->Value());
        glider = Variant(m_objCDatabase->Handler(QStringLiteral("CGlider"))
                             .Update(enumUpdateNew, *dobjGlider, enumOverwriteReturnPk)
                             .KeyOf());
    }
    // An origin whose nation code is unknown leaves the pilot without origin.
    const Variant origin = ResolveOrigin(*m_objCDatabase, dobj);
    std::array<Variant, 4> slotValues;
    for (int slot = 1; slot <= 4; ++slot)
        slotValues[slot - 1] = ResolveAttributeValue(dobj, slot);

    const QList<Variant> factsBefore =
        target.mode == enumUpdateModify ? GroupFacts(db, target.key) : QList<Variant>();
    Dao::Recordset rs = OpenRowToSave(db, QStringLiteral("tblPilot"), QStringLiteral("pilPk"), target);
    dobj.SaveToDAORecordset(rs);
    rs.Fields("gliPk").setValue(glider);
    rs.Fields("oriPk").setValue(origin);
    // A catalogue names no attributes of its own: its pilots keep their values in their
    // attribute rows only, a competition's pilots in their slotValues as well.
    const bool competition = m_objCDatabase->FileType() == enumFileCompetition;
    for (int slot = 1; slot <= 4; ++slot)
        rs.Fields(SlotName("avaPk", slot)).setValue(competition ? slotValues[slot - 1] : Variant::Null());
    const HandlerResult saved = SaveRow(rs, QStringLiteral("tblPilot"), target);
    const int32_t key = saved.KeyOf();

    // A record written over the pilot it is clears none of his attribute values.
    UpdatePilotAttributes(key, slotValues, !target.forced);

    if (target.mode != enumUpdateModify) {
        // The speed section of a race starts for everyone when the start window opens. The
        // type is compared exactly: only "RACE" is a race.
        db.Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk, resSSTime) "
                                  "SELECT ?1, tasPk, CASE WHEN tasTaskType = ?2 COLLATE BINARY THEN tasSSOpen END "
                                  "FROM tblTask ORDER BY tasPk"),
                   {Variant(key), Variant("RACE")});
        m_objCDatabase->SetTaskRecomputingFlag(0);
    } else if (GroupFacts(db, Variant(key)) != factsBefore) {
        m_objCDatabase->SetTaskRecomputingFlag(0);
    }
    return HandlerResult::Key(key);
}

int32_t CPilot::FindDuplicatePilot(const CDataObject& dobj, const Variant& exclude) const
{
    return DecidePilot(dobj, exclude).KeyOrZero();
}

SameRecord::Decision CPilot::DecidePilot(const CDataObject& dobj, const Variant& exclude) const
{
    const Variant birthday = dobj.Fields("pilBirthday")->Value();
    return SameRecord::DecideSave(
        m_objCDatabase->DatabaseObject(), u"tblPilot", QStringLiteral("pilPk"),
        {dobj.Fields("pilLastName")->Value(), dobj.Fields("pilFirstName")->Value(), dobj.Fields("pilIDGlobal")->Value(),
         IsBlank(birthday) ? Variant::Null() : Variant(CDate(birthday).value)},
        exclude);
}

int32_t CPilot::FindDuplicatePilotNumber(const CDataObject& dobj, const Variant& exclude) const
{
    const Variant number = dobj.Fields("pilNumber")->Value();
    if (IsBlank(number))
        return 0;
    const Variant holder = NaturalKey::HolderOf(m_objCDatabase->DatabaseObject(), u"tblPilot", QStringLiteral("pilPk"),
                                    QStringLiteral("pilNumber"), Variant(CDbl(number)), exclude);
    return holder.IsNull() ? 0 : CLng(holder);
}

int32_t CPilot::FindDuplicatePilotID(const CDataObject& dobj, const Variant& exclude) const
{
    const Variant holder = NaturalKey::HolderOf(m_objCDatabase->DatabaseObject(), u"tblPilot", QStringLiteral("pilPk"),
                                    QStringLiteral("pilIDGlobal"), dobj.Fields("pilIDGlobal")->Value(), exclude);
    return holder.IsNull() ? 0 : CLng(holder);
}

Variant CPilot::ResolveAttributeValue(const CDataObject& dobj, int slot)
{
    const Variant value = dobj.Fields(SlotName("avaValue", slot))->Value();
    if (IsBlank(value))
        return Variant::Null();
    // The value of the attribute the competition's slot holds, where the slot names it: of two
    // attributes an older file keeps under one fold ("Größe", "GRÖSSE"), a lookup by the name
    // would take the first for either slot and move the pilot's value out of the second.
    const Variant name = dobj.Fields(SlotName("attName", slot))->Value();
    if (const CDataObjectPtr& competition = m_objCDatabase->CompetitionObject())
        if (const Variant held = competition->Fields(SlotName("attPk", slot))->Value();
            !IsBlank(held) && NaturalKey::SameText(competition->Fields(SlotName("attName", slot))->Value(), name))
            return Variant(FindOrAddValueOf(m_objCDatabase->DatabaseObject(), held, value));
    CDataObjectPtr dobjValue = m_objCDatabase->CreateDataObject(QStringLiteral("doAttributeValue"));
    dobjValue->Fields("attName")->setValue(name);
    dobjValue->Fields("avaValue")->setValue(value);
    return Variant(m_objCDatabase->Handler(QStringLiteral("CAttributeValue"))
                       .Update(enumUpdateNew, *dobjValue, enumOverwriteReturnPk)
                       .KeyOf());
}

void CPilot::UpdatePilotAttributes(int32_t pilot, const std::array<Variant, 4>& slotValues, bool clears)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    const CDataObjectPtr& competition = m_objCDatabase->CompetitionObject();
    for (int slot = 1; slot <= 4; ++slot) {
        const Variant& value = slotValues[slot - 1];
        if (!value.IsNull()) {
            const Variant attribute =
                FirstKey(db, QStringLiteral("SELECT attPk FROM tblAttributeValue WHERE avaPk=?1"), {value});
            Dao::Recordset rs = db.OpenRecordset(
                QStringLiteral("SELECT patPk, avaPk FROM doPilotAttribute WHERE pilPk=?1 AND attPk IS ?2"),
                Dao::dbOpenSnapshot, {Variant(pilot), attribute});
            const Variant row = rs.EOF_() ? Variant::Null() : rs.Fields("patPk").Value();
            const Variant held = rs.EOF_() ? Variant::Null() : rs.Fields("avaPk").Value();
            rs.Close();
            if (row.IsNull())
                db.Execute(QStringLiteral("INSERT INTO tblPilotAttribute (pilPk, avaPk) VALUES (?1, ?2)"),
                           {Variant(pilot), value});
            else if (!modTools::IsEqualVariant(held, value))
                db.Execute(QStringLiteral("UPDATE tblPilotAttribute SET avaPk=?1 WHERE patPk=?2"), {value, row});
        } else if (clears && !IsBlank(competition->Fields(SlotName("attPk", slot))->Value())) {
            // A cleared slot drops the pilot's value of the attribute the competition names there.
            const Variant held =
                FirstKey(db, QStringLiteral("SELECT avaPk FROM doPilotAttribute WHERE pilPk=?1 AND attPk=?2"),
                         {Variant(pilot), competition->Fields(SlotName("attPk", slot))->Value()});
            if (!held.IsNull())
                db.Execute(QStringLiteral("DELETE FROM tblPilotAttribute WHERE pilPk=?1 AND avaPk=?2"),
                           {Variant(pilot), held});
        }
    }
}

} // namespace VXDatabase
