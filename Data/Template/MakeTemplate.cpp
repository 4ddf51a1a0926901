// Build-time tool: makes the template database from the SQL files of this folder, so that the
// template is reproduced from text in every build. Usage: VXMakeTemplate <output> <sql file>...
//
// The file is written next to the output and renamed into place at the end, so that a failed
// build never leaves a half-made template behind. Text is stored as UTF-16, the form in which
// the program reads and compares it. Before it is renamed, every view and every stored query
// is prepared once, so that a query naming a missing column fails the build, not the program.
#include "Dao/TextCollation.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>

#include <sqlite3.h>

#include <cstdio>

namespace {

bool Fail(sqlite3* db, const QString& what)
{
    std::fprintf(stderr, "VXMakeTemplate: %s: %s\n", qPrintable(what), db ? sqlite3_errmsg(db) : "");
    return false;
}

bool Execute(sqlite3* db, const QByteArray& sql, const QString& what)
{
    char* message = nullptr;
    if (sqlite3_exec(db, sql.constData(), nullptr, nullptr, &message) == SQLITE_OK)
        return true;
    std::fprintf(stderr, "VXMakeTemplate: %s: %s\n", qPrintable(what), message ? message : "");
    sqlite3_free(message);
    return false;
}

QStringList Column(sqlite3* db, const char* sql)
{
    QStringList values;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            values << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)));
    sqlite3_finalize(statement);
    return values;
}

bool Prepares(sqlite3* db, const QString& sql, const QString& what)
{
    sqlite3_stmt* statement = nullptr;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(db, text.constData(), int(text.size()), &statement, nullptr);
    sqlite3_finalize(statement);
    return rc == SQLITE_OK || Fail(db, what);
}

bool Build(sqlite3* db, const QStringList& sqlFiles)
{
    if (!Execute(db, "PRAGMA encoding = 'UTF-16le'", QStringLiteral("encoding")))
        return false;
    for (const QString& path : sqlFiles) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return Fail(nullptr, QStringLiteral("cannot read ") + path);
        if (!Execute(db, "BEGIN", path) || !Execute(db, file.readAll(), path) || !Execute(db, "COMMIT", path))
            return false;
    }
    for (const QString& view : Column(db, "SELECT name FROM sqlite_schema WHERE type = 'view'"))
        if (!Prepares(db, QStringLiteral("SELECT * FROM \"%1\"").arg(view), QStringLiteral("view ") + view))
            return false;
    sqlite3_stmt* stored = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT Name, SQL FROM sysQueryDefs", -1, &stored, nullptr) != SQLITE_OK)
        return Fail(db, QStringLiteral("stored queries"));
    bool ok = true;
    while (ok && sqlite3_step(stored) == SQLITE_ROW)
        ok = Prepares(db, QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stored, 1))),
                      QStringLiteral("query ")
                          + QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(stored, 0))));
    sqlite3_finalize(stored);
    return ok && Column(db, "PRAGMA integrity_check") == QStringList{QStringLiteral("ok")};
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: VXMakeTemplate <output> <sql file>...\n");
        return 2;
    }
    const QString output = QString::fromLocal8Bit(argv[1]);
    const QString scratch = output + QStringLiteral(".tmp");
    QStringList sqlFiles;
    for (int i = 2; i < argc; ++i)
        sqlFiles << QString::fromLocal8Bit(argv[i]);

    QFile::remove(scratch);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(scratch.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr)
        != SQLITE_OK) {
        Fail(db, QStringLiteral("cannot create ") + scratch);
        sqlite3_close(db);
        return 1;
    }
    // Indexes and comparisons are made with the same case fold that the program uses.
    Dao::RegisterTextCollation(db);
    const bool built = Build(db, sqlFiles);
    sqlite3_close(db);
    if (!built) {
        QFile::remove(scratch);
        return 1;
    }
    QFile::remove(output);
    if (!QFile::rename(scratch, output)) {
        std::fprintf(stderr, "VXMakeTemplate: cannot write %s\n", qPrintable(output));
        return 1;
    }
    return 0;
}
