#include "FileID.h"


#include <Automation/Error.h>
#include <Automation/SafeFile.h>
#include <Automation/Variant.h>

#include <QFile>
#include <QUuid>

#include <utility>

#include <sys/stat.h>

using namespace Automation;

namespace VXDatabase::FileID {

namespace {

// The inode of the file a path names, through links; the empty text when it cannot be read.
QString NodeOf(const QString& path)
{
    struct stat info {};
    if (::stat(QFile::encodeName(FileBehindLinks(path)).constData(), &info) != 0)
        return QString();
    return QString::number(quint64(info.st_ino));
}

bool HasColumns(const Dao::Database& db)
{
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT name FROM pragma_table_info('tblDatabaseInfo') "
                                                        "WHERE name = 'dbiFileID'"),
                                         Dao::dbOpenSnapshot);
    const bool held = !rs.EOF_();
    rs.Close();
    return held;
}

// The ID the file holds and the inode it is bound to; both empty for a file made before.
std::pair<QString, QString> Held(const Dao::Database& db)
{
    if (!HasColumns(db))
        return {};
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT dbiFileID, dbiFileNode FROM tblDatabaseInfo"),
                                         Dao::dbOpenSnapshot);
    std::pair<QString, QString> held;
    if (!rs.EOF_()) {
        held.first = rs.Fields(0).Value().IsNull() ? QString() : CStr(rs.Fields(0).Value());
        held.second = rs.Fields(1).Value().IsNull() ? QString() : CStr(rs.Fields(1).Value());
    }
    rs.Close();
    return held;
}

// Stores the ID bound to the inode; false when the file cannot take it.
bool Store(const Dao::Database& db, const QString& id, const QString& node)
{
    try {
        Dao::Transaction transaction(db);
        if (!HasColumns(db)) {
            db.Execute(QStringLiteral("ALTER TABLE tblDatabaseInfo ADD COLUMN dbiFileID TEXT"));
            db.Execute(QStringLiteral("ALTER TABLE tblDatabaseInfo ADD COLUMN dbiFileNode TEXT"));
        }
        db.Execute(QStringLiteral("UPDATE tblDatabaseInfo SET dbiFileID = ?1, dbiFileNode = ?2"),
                   {Variant(id), Variant(node)});
        transaction.Commit();
        return true;
    } catch (const Error&) {
        return false;
    }
}

} // namespace

QString AtOpen(const Dao::Database& db, const QString& path, bool rebind, bool mayWrite)
{
    const QString node = NodeOf(path);
    const auto [id, boundTo] = Held(db);
    if (id.isEmpty() || node.isEmpty())
        return QString();
    if (boundTo == node)
        return id;
    if (rebind && mayWrite && Store(db, id, node))
        return id;
    return QString();
}

QString Make(const Dao::Database& db, const QString& path, bool mayWrite)
{
    const QString node = NodeOf(path);
    if (node.isEmpty() || !mayWrite)
        return QString();
    const QString id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return Store(db, id, node) ? id : QString();
}

} // namespace VXDatabase::FileID
