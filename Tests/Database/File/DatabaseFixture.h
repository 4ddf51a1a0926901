// Competition and catalogue files made from the built template in a scratch folder.
#pragma once

#include <CDatabase.h>

#include <Automation/DateTime.h>

#include "VBAssert.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

class DatabaseFixture : public ::testing::Test {
protected:
    static QString TemplateDir() { return QStringLiteral(VX_APP_DIR "/Templates"); }

    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

    // A new file of that type, opened.
    std::unique_ptr<VXDatabase::CDatabase> NewFile(const QString& name,
                                                   int32_t type = VXDatabase::enumFileCompetition)
    {
        auto db = std::make_unique<VXDatabase::CDatabase>();
        db->Create(FilePath(name), TemplateDir(), type);
        db->OpenDB();
        return db;
    }

    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    static void WriteFile(const QString& path, const QByteArray& bytes)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // The value of one column of the single competition row, read straight from the file.
    static Automation::Variant CompetitionColumn(const QString& path, const QString& column)
    {
        Dao::Database db = Dao::OpenDatabase(path);
        Dao::Recordset rs = db.OpenRecordset(QStringLiteral("tblCompetition"), Dao::dbOpenSnapshot);
        const Automation::Variant value = rs.Fields(column).Value();
        rs.Close();
        db.Close();
        return value;
    }

    static int RowCount(const VXDatabase::CDatabase& db, const QString& table)
    {
        Dao::Recordset rs = db.DatabaseObject().OpenRecordset(QStringLiteral("SELECT COUNT(*) AS n FROM ") + table,
                                                              Dao::dbOpenSnapshot);
        return Automation::CLng(rs.Fields(0).Value());
    }

    static Automation::Date Today() { return Automation::DatePart(Automation::Now()); }

    QTemporaryDir m_dir;
};
