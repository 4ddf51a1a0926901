#include "HandlerTools.h"

#include "modValues.h"

using Automation::CLng;
using Automation::Variant;

namespace VXDatabase {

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

std::optional<HandlerResult> ResolveClash(EnumOverwriteMode lOverwriteMode, const Variant& found,
                                          const std::function<void()>& remove)
{
    if (lOverwriteMode == enumOverwriteRaiseError)
        return HandlerResult::Error(enumInternalErrorRecordsetExists);
    if (lOverwriteMode == enumOverwriteReturnPk)
        return HandlerResult::Key(CLng(found));
    if (lOverwriteMode == enumOverwriteForce)
        remove();
    return std::nullopt;
}

std::optional<HandlerResult> ResolveClash(EnumOverwriteMode lOverwriteMode, const Variant& found,
                                          const Dao::Database& db, const QString& table, const QString& keyName)
{
    return ResolveClash(lOverwriteMode, found, [&] {
        db.Execute(QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ") + keyName
                       + QStringLiteral("=?1"),
                   {found});
    });
}

Dao::Recordset OpenRowToSave(const Dao::Database& db, const QString& table, const QString& keyName, EnumUpdate mode,
                             const Variant& own)
{
    Dao::Recordset rs;
    if (mode == enumUpdateModify) {
        rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ") + keyName
                                  + QStringLiteral("=?1"),
                              Dao::dbOpenDynaset, {own});
        rs.Edit();
    } else {
        // Append-only: a new row needs none of the table's rows read.
        rs = db.OpenRecordset(table, Dao::dbOpenDynaset, {}, Dao::dbAppendOnly);
        rs.AddNew();
    }
    return rs;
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
