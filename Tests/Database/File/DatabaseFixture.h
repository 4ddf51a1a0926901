// Competition and catalogue files made from the built template in a scratch folder.
#pragma once

#include <CDatabase.h>

#include <Automation/DateTime.h>

#include "SoundFiles.h"
#include "TestFiles.h"
#include "VBAssert.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

class DatabaseFixture : public ::testing::Test {
protected:
    // On the way out, once the test and its fixture have closed their files: every file the test
    // left in its folder is whole, holds no record twice and saves again.
    ~DatabaseFixture() override { SoundFiles::ExpectSound(m_dir.path(), m_unsound); }
    // The file of that name is left unsound by the test, for the reason the test gives beside the
    // call: it is not checked on the way out.
    void LeavesUnsound(const QString& name) { m_unsound << FilePath(name); }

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

    static QByteArray Contents(const QString& path) { return ::Contents(path); }
    static void WriteFile(const QString& path, const QByteArray& bytes) { Put(path, bytes); }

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

    // The statements of the search indexes of pilots and turnpoints, read straight from the file.
    static QStringList SearchIndexStatements(const QString& path)
    {
        Dao::Database raw = Dao::OpenDatabase(path);
        Dao::Recordset rs = raw.OpenRecordset(
            QStringLiteral("SELECT sql FROM sqlite_schema WHERE type = 'index' AND tbl_name IN ('tblPilot', "
                           "'tblTurnpoint') ORDER BY name"),
            Dao::dbOpenSnapshot);
        QStringList sql;
        for (; !rs.EOF_(); rs.MoveNext())
            sql << Automation::CStr(rs.Fields(0).Value());
        rs.Close();
        raw.Close();
        return sql;
    }

    // Every row of every table of the open file as text, in key order, so that a refused
    // operation can be shown to have changed nothing.
    static QString TableDump(const VXDatabase::CDatabase& db)
    {
        const Dao::Database& dao = db.DatabaseObject();
        QStringList tables;
        {
            Dao::Recordset rs = dao.OpenRecordset(
                QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"),
                Dao::dbOpenSnapshot);
            for (; !rs.EOF_(); rs.MoveNext())
                tables << Automation::CStr(rs.Fields(0).Value());
            rs.Close();
        }
        QString dump;
        for (const QString& table : std::as_const(tables)) {
            dump += QStringLiteral("[%1]\n").arg(table);
            Dao::Recordset rs = dao.OpenRecordset(
                QStringLiteral("SELECT * FROM \"%1\" ORDER BY rowid").arg(table), Dao::dbOpenSnapshot);
            for (; !rs.EOF_(); rs.MoveNext()) {
                for (int i = 0; i < rs.FieldCount(); ++i) {
                    const Automation::Variant v = rs.Fields(i).Value();
                    dump += (v.IsNull() ? QStringLiteral("Null") : Automation::CStr(v)) + QLatin1Char('|');
                }
                dump += QLatin1Char('\n');
            }
            rs.Close();
        }
        return dump;
    }

    // Runs the operation on the open file at path and expects it to raise number with text in
    // its description, leaving the file byte for byte and every table row for row as before.
    template <typename Operation>
    static void ExpectRefusedUnchanged(const VXDatabase::CDatabase& db, const QString& path, Operation operation,
                                       int32_t number, const QString& text)
    {
        const QByteArray bytes = Contents(path);
        const QString tables = TableDump(db);
        try {
            operation();
            ADD_FAILURE() << "expected error " << number << " naming " << text.toStdString();
        } catch (const Automation::Error& e) {
            EXPECT_EQ(e.Number(), number) << e.Description().toStdString();
            EXPECT_TRUE(e.Description().contains(text, Qt::CaseInsensitive))
                << "'" << e.Description().toStdString() << "' does not name '" << text.toStdString() << "'";
        }
        EXPECT_EQ(TableDump(db), tables) << "a refused operation changed the tables";
        EXPECT_TRUE(Contents(path) == bytes) << "a refused operation changed the file";
    }

    QTemporaryDir m_dir;
    QStringList m_unsound;
};
