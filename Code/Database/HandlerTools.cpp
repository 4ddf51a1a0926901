#include "HandlerTools.h"

#include "CDatabase.h"
#include "NaturalKey.h"
#include "modValues.h"

#include <QStringList>

using Automation::CLng;
using Automation::Variant;

namespace VXDatabase {

QList<Variant> RowValues(const Dao::Recordset& rs)
{
    QList<Variant> values;
    if (!rs.EOF_())
        for (int i = 0; i < rs.FieldCount(); ++i)
            values << rs.Fields(i).Value();
    return values;
}

Variant FirstKey(const Dao::Database& db, const QString& sql, const QList<Variant>& params)
{
    Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenSnapshot, params);
    const Variant key = rs.EOF_() ? Variant::Null() : rs.Fields(0).Value();
    rs.Close();
    return key;
}

bool IsAnotherRow(const Variant& found, EnumUpdate mode, const Variant& own)
{
    if (found.IsNull())
        return false;
    if (mode == enumUpdateNew)
        return true;
    return mode == enumUpdateModify && !own.IsNull() && !modTools::IsEqualVariant(found, own);
}

std::optional<HandlerResult> ResolveClash(EnumOverwriteMode lOverwriteMode, const Variant& found, SaveTarget& target)
{
    if (lOverwriteMode == enumOverwriteRaiseError)
        return HandlerResult::Error(enumInternalErrorRecordsetExists);
    if (lOverwriteMode == enumOverwriteReturnPk)
        return HandlerResult::Key(CLng(found));
    if (lOverwriteMode == enumOverwriteForce) {
        if (target.mode != enumUpdateNew)
            return HandlerResult::Error(enumInternalErrorRecordsetExists);
        target = SaveTarget(enumUpdateModify, found);
        target.forced = true;
    }
    return std::nullopt;
}

Dao::Recordset OpenRowToSave(const Dao::Database& db, const QString& table, const QString& keyName,
                             SaveTarget& target)
{
    Dao::Recordset rs;
    if (target.mode == enumUpdateModify) {
        rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + keyName
                                  + QStringLiteral("=?1"),
                              Dao::dbOpenDynaset, {target.key});
        if (target.forced)
            target.before = RowValues(rs);
        rs.Edit();
    } else {
        // Append-only: a new row needs none of the table's rows read.
        rs = db.OpenRecordset(table, Dao::dbOpenDynaset, {}, Dao::dbAppendOnly);
        rs.AddNew();
    }
    return rs;
}

void KeepStoredWhereTheRecordAgrees(Dao::Recordset& rs, const QString& table, const SaveTarget& target)
{
    if (!target.forced || target.before.size() != rs.FieldCount())
        return;
    const std::optional<qsizetype> id = NaturalKey::PersonalID(table);
    const QString idColumn = id ? QLatin1String((*NaturalKey::Of(table))[size_t(*id)].column) : QString();
    for (int i = 1; i < rs.FieldCount(); ++i) {
        const Variant& stored = target.before[i];
        Dao::Field field = rs.Fields(i);
        const Variant now = field.Value();
        if (IsBlank(stored) || modTools::IsEqualVariant(now, stored))
            continue;
        const bool agrees = field.Name().compare(idColumn, Qt::CaseInsensitive) == 0
            ? NaturalKey::FoldedID(now) == NaturalKey::FoldedID(stored)
            : now.IsString() && stored.IsString() && NaturalKey::SameText(now, stored);
        if (IsBlank(now) || agrees)
            field.setValue(stored);
    }
}

void MarkOverwritten(CDatabase& database, const QString& table, const QString& keyName, const SaveTarget& target)
{
    if (!target.forced)
        return;
    Dao::Recordset rs = database.DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + keyName + QStringLiteral("=?1"),
        Dao::dbOpenSnapshot, {target.key});
    const QList<Variant> after = RowValues(rs);
    rs.Close();
    if (after != target.before)
        database.MarkTasksFedBy(table, {CLng(target.key)});
}

Automation::Variant ResolveOrigin(CDatabase& database, const CDataObject& dobj)
{
    // A region without a nation is an origin all the same: leaving it out would move the
    // record out of its region on every save, paste or take-over.
    if (IsBlank(dobj.Fields("natCode3")->Value()) && IsBlank(dobj.Fields("natPk")->Value())
        && IsBlank(dobj.Fields("oriRegion")->Value()))
        return Automation::Variant::Null();
    CDataObjectPtr origin = database.CreateDataObject(QStringLiteral("doOrigin"));
    origin->FillFieldsFrom(dobj);
    const HandlerResult found =
        database.Handler(QStringLiteral("COrigin")).Update(enumUpdateNew, *origin, enumOverwriteReturnPk);
    return found.IsKey() ? Automation::Variant(found.KeyOf()) : Automation::Variant::Null();
}

HandlerResult SaveRow(Dao::Recordset& rs)
{
    rs.Update();
    rs.setBookmark(rs.LastModified());
    const int32_t key = CLng(rs.Fields(0).Value());
    rs.Close();
    return HandlerResult::Key(key);
}

HandlerResult SaveRow(Dao::Recordset& rs, const QString& table, const SaveTarget& target)
{
    KeepStoredWhereTheRecordAgrees(rs, table, target);
    return SaveRow(rs);
}

void SlotsFollowAttributeRows(CDatabase& database, const QSet<int32_t>& pilots)
{
    if (pilots.isEmpty() || database.FileType() != enumFileCompetition)
        return;
    const Dao::Database& db = database.DatabaseObject();
    QStringList assignments;
    for (int slot = 1; slot <= 4; ++slot)
        assignments << QStringLiteral("avaPk%1 = COALESCE((SELECT pa.avaPk FROM tblPilotAttribute pa JOIN "
                                      "tblAttributeValue v ON v.avaPk = pa.avaPk WHERE pa.pilPk = tblPilot.pilPk AND "
                                      "v.attPk = (SELECT attPk%1 FROM tblCompetition WHERE comPk = 1) ORDER BY "
                                      "pa.patPk LIMIT 1), avaPk%1)")
                           .arg(slot);
    const QString update = QStringLiteral("UPDATE tblPilot SET ") + assignments.join(QStringLiteral(", "))
        + QStringLiteral(" WHERE pilPk=?1");
    auto slotsOf = [&](int32_t pilot) {
        Dao::Recordset rs = db.OpenRecordset(
            QStringLiteral("SELECT avaPk1, avaPk2, avaPk3, avaPk4 FROM tblPilot WHERE pilPk=?1"), Dao::dbOpenSnapshot,
            {Variant(pilot)});
        const QList<Variant> values = RowValues(rs);
        rs.Close();
        return values;
    };
    QSet<int32_t> moved;
    for (int32_t pilot : pilots) {
        const QList<Variant> before = slotsOf(pilot);
        db.Execute(update, {Variant(pilot)});
        if (slotsOf(pilot) != before)
            moved.insert(pilot);
    }
    database.MarkTasksFedBy(QStringLiteral("tblPilot"), moved);
}

void MergePilotAttributes(CDatabase& database, int32_t pilot, const CDataObjectCollection& incoming)
{
    const Dao::Database& db = database.DatabaseObject();
    CRecordHandler& values = database.Handler(QStringLiteral("CAttributeValue"));
    for (const CDataObjectPtr& row : incoming) {
        CDataObjectPtr value = database.CreateDataObject(QStringLiteral("doAttributeValue"));
        value->Fields("attName")->setValue(row->Fields("attName")->Value());
        value->Fields("avaValue")->setValue(row->Fields("avaValue")->Value());
        const HandlerResult found = values.Update(enumUpdateNew, *value, enumOverwriteReturnPk);
        if (!found.IsKey())
            continue;
        const Variant valueKey(found.KeyOf());
        const Variant held = FirstKey(db,
                                      QStringLiteral("SELECT pa.patPk FROM tblPilotAttribute pa JOIN tblAttributeValue "
                                                     "v ON v.avaPk = pa.avaPk WHERE pa.pilPk = ?1 AND v.attPk = "
                                                     "(SELECT attPk FROM tblAttributeValue WHERE avaPk = ?2) ORDER BY "
                                                     "pa.patPk"),
                                      {Variant(pilot), valueKey});
        if (held.IsNull())
            db.Execute(QStringLiteral("INSERT INTO tblPilotAttribute (pilPk, avaPk) VALUES (?1, ?2)"),
                       {Variant(pilot), valueKey});
        else
            db.Execute(QStringLiteral("UPDATE tblPilotAttribute SET avaPk = ?1 WHERE patPk = ?2"), {valueKey, held});
    }
}

} // namespace VXDatabase
