// Turnpoints with their duplicate rules and the origin and map datum they name.
#include "CTurnpoint.h"

#include "CDatabase.h"
#include "HandlerTools.h"
#include "NaturalKey.h"
#include "SameRecord.h"
#include "modValues.h"

using namespace Automation;

namespace VXDatabase {

namespace {

// The origin a stored turnpoint keeps: its own where the one its record resolves to is the same
// region (an older file may hold "Tirol" and "TIROL" of one nation, and the lowest key stands for
// both). Moved, it would meet a turnpoint of the other one as the same place and be refused, or
// leave its region's record for no change the director made.
Variant KeptOrigin(const Dao::Database& db, EnumUpdate mode, const Variant& own, const Variant& resolved)
{
    if (mode != enumUpdateModify || IsBlank(own) || resolved.IsNull())
        return resolved;
    const Variant stored = FirstKey(db, QStringLiteral("SELECT oriPk FROM tblTurnpoint WHERE trnPk = ?1"), {own});
    if (IsBlank(stored) || modTools::IsEqualVariant(stored, resolved))
        return resolved;
    const auto region = [&](const Variant& key) {
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT natPk, oriRegion FROM tblOrigin WHERE oriPk = ?1"),
                                             Dao::dbOpenSnapshot, {key});
        const QList<Variant> values = RowValues(rs);
        rs.Close();
        return values;
    };
    const QList<Variant> was = region(stored), now = region(resolved);
    return !was.isEmpty() && !now.isEmpty() && SameRecord::Strength(u"tblOrigin", now, was) ? stored : resolved;
}

} // namespace

// A turnpoint that a task's course uses stays: without it the course would hold a point of no
// place, which the task form and every distance would then fail on. References are never
// deleted with it, whatever the caller asks: a course without one of its points is another task.
HandlerResult CTurnpoint::Delete(int32_t lPk, bool)
{
    if (!m_objCDatabase->TasksUsingTurnpoint(lPk).isEmpty())
        return HandlerResult::Error(enumInternalErrorDeleteRefToTask);
    Dao::Recordset rs = m_objCDatabase->DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT * FROM tblTurnpoint WHERE trnPk=?1"), Dao::dbOpenDynaset, {Variant(lPk)});
    rs.Delete();
    rs.Close();
    return HandlerResult::Key(0);
}

HandlerResult CTurnpoint::Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode)
{
    const Dao::Database& db = m_objCDatabase->DatabaseObject();
    const Variant own = dobj.Item(1)->Value();

    // An origin whose nation code is unknown leaves the turnpoint without origin.
    const Variant origin = KeptOrigin(db, mode, own, ResolveOrigin(*m_objCDatabase, dobj));

    // A stored turnpoint is refused by none it agrees with already (two "Hill" of an older file,
    // neither with an ID): each saves, so that the director can give it its ID.
    const SameRecord::Decision same = SameRecord::DecideSave(
        db, u"tblTurnpoint", QStringLiteral("trnPk"),
        {dobj.Fields("trnName")->Value(), origin, dobj.Fields("trnPositionType")->Value(), dobj.Fields("trnID")->Value()},
        mode == enumUpdateModify ? own : Variant::Null());
    // Two places the record fits alike (two "Hill" of IDs H1 and H2, the record of no ID): taking
    // either would move it and every course through it, so the save is refused naming both.
    if (same.IsTie()) {
        m_objCDatabase->setLastDuplicatedPk(0);
        m_objCDatabase->setLastTie(QStringLiteral("tblTurnpoint"), same.tied);
        return HandlerResult::Error(enumInternalErrorTurnpointTie);
    }
    const Variant duplicate = same.IsOne() ? Variant(same.key) : Variant::Null();
    // Forced, the turnpoint found takes the record's values under its own key: the courses that
    // pass it keep it, and are scored anew where it moved.
    SaveTarget target{mode, own};
    if (IsAnotherRow(duplicate, mode, own)) {
        // The question names the place found, which may be of another spelling.
        m_objCDatabase->setLastDuplicatedPk(CLng(duplicate));
        if (const auto answer = ResolveClash(lOverwriteMode, duplicate, target))
            return *answer;
    }

    // Also after a forced overwrite: a holder of the identifier other than the turnpoint written
    // is a second turnpoint, and the save is refused.
    const Variant identifier = dobj.Fields("trnID")->Value();
    if (!IsBlank(identifier)) {
        const Variant holder = NaturalKey::HolderOf(db, u"tblTurnpoint", QStringLiteral("trnPk"), QStringLiteral("trnID"),
                                        identifier, target.mode == enumUpdateModify ? target.key : Variant::Null());
        if (IsAnotherRow(holder, target.mode, target.key)) {
            m_objCDatabase->setLastDuplicatedPk(CLng(holder));
            return HandlerResult::Error(enumInternalErrorTurnpointIDExists);
        }
    }

    Variant datum = Variant::Null();
    if (!IsBlank(dobj.Fields("gedName")->Value())) {
        CDataObjectPtr dobjDatum = m_objCDatabase->CreateDataObject(QStringLiteral("doGeoDate"));
        dobjDatum->FillFieldsFrom(dobj);
        datum = Variant(m_objCDatabase->Handler(QStringLiteral("CGeoDate"))
                            .Update(enumUpdateNew, *dobjDatum, enumOverwriteReturnPk)
                            .KeyOf());
    }

    Dao::Recordset rs = OpenRowToSave(db, QStringLiteral("tblTurnpoint"), QStringLiteral("trnPk"), target);
    dobj.SaveToDAORecordset(rs);
    rs.Fields("geoPk").setValue(datum);
    rs.Fields("oriPk").setValue(origin);
    const HandlerResult saved = SaveRow(rs, QStringLiteral("tblTurnpoint"), target);
    MarkOverwritten(*m_objCDatabase, QStringLiteral("tblTurnpoint"), QStringLiteral("trnPk"), target);
    return saved;
}

} // namespace VXDatabase
