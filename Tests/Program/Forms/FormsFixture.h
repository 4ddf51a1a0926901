// Competition files made from the built template in a scratch folder, for the tests of the
// binder, the record-form controller, the list controller and the forms.
#pragma once

#include <CDatabase.h>

#include <Automation/Variant.h>
#include <Dao/Database.h>

#include "VBAssert.h"
#include "../../Classes/QStringPrinter.h"

#include <QFile>
#include <QTemporaryDir>

#include <memory>

// Each test gets its own temporary directory. Every file made through FilePath lives there and is
// removed with the directory when the fixture ends.
class FormsFixture : public ::testing::Test {
protected:
    // VX_APP_DIR is a string literal set at build time; "/Templates" is pasted onto it.
    static QString TemplateDir() { return QStringLiteral(VX_APP_DIR "/Templates"); }
    static QString AppDir() { return QStringLiteral(VX_APP_DIR); }

    // Resolves a bare file name inside the scratch folder.
    QString FilePath(const QString& name) const { return m_dir.filePath(name); }

    // Creates a competition file from the templates and then opens it. The caller owns the
    // returned database.
    std::unique_ptr<VXDatabase::CDatabase> NewFile(const QString& name = QStringLiteral("competition.mdb"))
    {
        auto db = std::make_unique<VXDatabase::CDatabase>();
        db->Create(FilePath(name), TemplateDir(), VXDatabase::enumFileCompetition);
        db->OpenDB();
        return db;
    }

    // The argument is everything after "SELECT COUNT(*) FROM ", for example "tblTask WHERE
    // tasNeedsComputing <> 0".
    static int Count(const VXDatabase::CDatabase& db, const QString& sqlFromWhere)
    {
        Dao::Recordset rs = db.DatabaseObject().OpenRecordset(QStringLiteral("SELECT COUNT(*) FROM ") + sqlFromWhere,
                                                              Dao::dbOpenSnapshot);
        return Automation::CLng(rs.Fields(0).Value());
    }

    // Returns the first column of the first row, or Null when the query returns no row.
    static Automation::Variant Value(const VXDatabase::CDatabase& db, const QString& sql)
    {
        Dao::Recordset rs = db.DatabaseObject().OpenRecordset(sql, Dao::dbOpenSnapshot);
        return rs.EOF_() ? Automation::Variant::Null() : rs.Fields(0).Value();
    }

    QTemporaryDir m_dir;
};
