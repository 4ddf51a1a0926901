#include "OwnDocuments.h"

#include <Automation/DateTime.h>
#include <Automation/Error.h>
#include <Automation/Variant.h>

#include <QUuid>

using namespace Automation;

namespace VXDatabase::OwnDocuments {

namespace {

const QString kTable = QStringLiteral("sysWrittenDocuments");

bool HasTable(const Dao::Database& db)
{
    Dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' AND name = ?1"), Dao::dbOpenSnapshot,
        {Variant(kTable)});
    const bool held = !rs.EOF_();
    rs.Close();
    return held;
}

} // namespace

QString NewID()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

bool Record(const Dao::Database& db, const QString& id)
{
    if (id.isEmpty())
        return false;
    try {
        Dao::Transaction transaction(db);
        // As the template declares it, for a file made before the record.
        if (!HasTable(db))
            db.Execute(QStringLiteral("CREATE TABLE sysWrittenDocuments (ID TEXT(36) NOT NULL, Written DATETIME)"));
        db.Execute(QStringLiteral("INSERT INTO sysWrittenDocuments (ID, Written) VALUES (?1, ?2)"),
                   {Variant(id), Variant(Now())});
        transaction.Commit();
        return true;
    } catch (const Error&) {
        // The document names no record of this file: it is read back as any other file's.
        return false;
    }
}

bool Wrote(const Dao::Database& db, QStringView id)
{
    if (id.trimmed().isEmpty() || !HasTable(db))
        return false;
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT 1 FROM sysWrittenDocuments WHERE ID = ?1"),
                                         Dao::dbOpenSnapshot, {Variant(id.toString())});
    const bool held = !rs.EOF_();
    rs.Close();
    return held;
}

} // namespace VXDatabase::OwnDocuments
