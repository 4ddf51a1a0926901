#include "OwnDocuments.h"

#include <Automation/DateTime.h>
#include <Automation/Error.h>
#include <Automation/Variant.h>

#include <QUuid>

using namespace Automation;

namespace VXDatabase::OwnDocuments {

namespace {

const QString kTable = QStringLiteral("sysWrittenDocuments");
const QString kGivenAgain = QStringLiteral("sysKeysGivenAgain");

bool Holds(const Dao::Database& db, const char* type, const QString& name)
{
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = ?1 AND name = ?2"),
                                         Dao::dbOpenSnapshot, {Variant(QString::fromLatin1(type)), Variant(name)});
    const bool held = !rs.EOF_();
    rs.Close();
    return held;
}

bool HasTable(const Dao::Database& db)
{
    return Holds(db, "table", kTable);
}

// The tables whose rows the file's own documents name by their keys, with their key columns.
struct KeyedTable {
    const char* table;
    const char* key;
};
constexpr KeyedTable kKeyedTables[] = {
    {"tblOrigin", "oriPk"}, {"tblTurnpoint", "trnPk"}, {"tblPilot", "pilPk"}, {"tblTask", "tasPk"}};

QString TriggerName(const KeyedTable& keyed)
{
    return QStringLiteral("sysKeyGivenAgain_") + QLatin1String(keyed.table);
}

// As the template declares them. A key is given again when it is not above the highest key the
// table ever gave: the sequence is raised only once the row is in, so the trigger sees the
// highest key before it. The rows of the record are numbered in the order written and never
// deleted, so the newest row's number orders a key given again against every document.
QStringList MissingKeyRecord(const Dao::Database& db)
{
    QStringList statements;
    if (!Holds(db, "table", kGivenAgain))
        statements << QStringLiteral("CREATE TABLE sysKeysGivenAgain (TableName TEXT(64) NOT NULL, GivenKey INTEGER "
                                     "NOT NULL, AfterDocument INTEGER NOT NULL)");
    for (const KeyedTable& keyed : kKeyedTables)
        if (!Holds(db, "trigger", TriggerName(keyed)))
            statements << QStringLiteral("CREATE TRIGGER %1 AFTER INSERT ON %2 WHEN NEW.%3 <= (SELECT seq FROM "
                                         "sqlite_sequence WHERE name = '%2') AND EXISTS (SELECT 1 FROM "
                                         "sysWrittenDocuments) BEGIN INSERT INTO sysKeysGivenAgain (TableName, "
                                         "GivenKey, AfterDocument) VALUES ('%2', NEW.%3, (SELECT MAX(rowid) FROM "
                                         "sysWrittenDocuments)); END")
                              .arg(TriggerName(keyed), QLatin1String(keyed.table), QLatin1String(keyed.key));
    return statements;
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
        for (const QString& sql : MissingKeyRecord(db))
            db.Execute(sql);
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

QHash<QString, QSet<int32_t>> KeysGivenAgain(const Dao::Database& db, QStringView id)
{
    QHash<QString, QSet<int32_t>> keys;
    if (id.trimmed().isEmpty() || !HasTable(db) || !Holds(db, "table", kGivenAgain))
        return keys;
    Dao::Recordset rs = db.OpenRecordset(
        QStringLiteral("SELECT TableName, GivenKey FROM sysKeysGivenAgain WHERE AfterDocument >= "
                       "(SELECT MIN(rowid) FROM sysWrittenDocuments WHERE ID = ?1)"),
        Dao::dbOpenSnapshot, {Variant(id.toString())});
    for (; !rs.EOF_(); rs.MoveNext())
        keys[CStr(rs.Fields(0).Value())].insert(CLng(rs.Fields(1).Value()));
    rs.Close();
    return keys;
}

void KeepKeysGivenAgain(const Dao::Database& db, const std::function<bool()>& mayUpgrade)
{
    // A file that wrote no document has no document to guard; it gets the record with its first.
    if (!HasTable(db))
        return;
    const QStringList statements = MissingKeyRecord(db);
    if (statements.isEmpty() || !mayUpgrade())
        return;
    try {
        Dao::Transaction transaction(db);
        for (const QString& sql : statements)
            db.Execute(sql);
        transaction.Commit();
    } catch (const Error&) {
        // The file stays as it was; its documents are read as before.
    }
}

QStringList WrittenIDs(const Dao::Database& db)
{
    QStringList ids;
    if (!HasTable(db))
        return ids;
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT ID FROM sysWrittenDocuments ORDER BY rowid"),
                                         Dao::dbOpenSnapshot);
    for (; !rs.EOF_(); rs.MoveNext())
        ids << CStr(rs.Fields(0).Value());
    rs.Close();
    return ids;
}

bool WroteAnyOf(const Dao::Database& db, const QStringList& ids)
{
    for (const QString& id : ids)
        if (Wrote(db, id))
            return true;
    return false;
}

} // namespace VXDatabase::OwnDocuments
