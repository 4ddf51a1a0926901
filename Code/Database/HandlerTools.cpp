#include "HandlerTools.h"

#include "CDatabase.h"
#include "modValues.h"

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

HandlerResult SaveRow(Dao::Recordset& rs)
{
    rs.Update();
    rs.setBookmark(rs.LastModified());
    const int32_t key = CLng(rs.Fields(0).Value());
    rs.Close();
    return HandlerResult::Key(key);
}

} // namespace VXDatabase
