// Small rules the record handlers share: how a searched text and an empty value are taken, and
// the key of the first row a statement yields. Internal to the data store.
#pragma once

#include <Automation/Variant.h>
#include <Dao/Database.h>

#include <QList>
#include <QString>

namespace VXDatabase {

// A value as a search compares it: Empty stands for the empty text.
inline Automation::Variant SearchText(const Automation::Variant& value)
{
    return value.IsEmpty() ? Automation::Variant(QString()) : value;
}

// Null, Empty and the empty text all mean "no value" to the handlers.
inline bool IsBlank(const Automation::Variant& value)
{
    return value.IsNull() || value.IsEmpty() || (value.IsString() && value.StringValue().isEmpty());
}

// The first column of the first row of the statement, or Null when it yields no row.
inline Automation::Variant FirstKey(const Dao::Database& db, const QString& sql,
                                    const QList<Automation::Variant>& params)
{
    Dao::Recordset rs = db.OpenRecordset(sql, Dao::dbOpenSnapshot, params);
    const Automation::Variant key = rs.EOF_() ? Automation::Variant::Null() : rs.Fields(0).Value();
    rs.Close();
    return key;
}

} // namespace VXDatabase
