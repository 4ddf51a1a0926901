#include "FileID.h"

#include "SearchIndex.h"

#include <Automation/Error.h>
#include <Automation/SafeFile.h>
#include <Automation/Variant.h>

#include <QFile>
#include <QUuid>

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

} // namespace

QString AtOpen(const Dao::Database& db, const QString& path, bool rebind)
{
    const QString node = NodeOf(path);
    QString id, boundTo;
    const bool columns = HasColumns(db);
    if (columns) {
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT dbiFileID, dbiFileNode FROM tblDatabaseInfo"),
                                             Dao::dbOpenSnapshot);
        if (!rs.EOF_()) {
            id = rs.Fields(0).Value().IsNull() ? QString() : CStr(rs.Fields(0).Value());
            boundTo = rs.Fields(1).Value().IsNull() ? QString() : CStr(rs.Fields(1).Value());
        }
        rs.Close();
    }
    if (!id.isEmpty() && !node.isEmpty() && boundTo == node)
        return id;
    if (node.isEmpty() || !SearchIndex::MayUpgradeAtOpen(db, path))
        return QString();
    if (id.isEmpty() || !rebind)
        id = QUuid::createUuid().toString(QUuid::WithoutBraces);
    try {
        Dao::Transaction transaction(db);
        if (!columns) {
            db.Execute(QStringLiteral("ALTER TABLE tblDatabaseInfo ADD COLUMN dbiFileID TEXT"));
            db.Execute(QStringLiteral("ALTER TABLE tblDatabaseInfo ADD COLUMN dbiFileNode TEXT"));
        }
        db.Execute(QStringLiteral("UPDATE tblDatabaseInfo SET dbiFileID = ?1, dbiFileNode = ?2"),
                   {Variant(id), Variant(node)});
        transaction.Commit();
    } catch (const Error&) {
        // A file that cannot take its ID is read as before: its documents carry none.
        return QString();
    }
    return id;
}

} // namespace VXDatabase::FileID
