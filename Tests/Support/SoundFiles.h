// What a test of the data store checks of every competition or catalogue file it leaves behind:
// the engine finds the file whole (PRAGMA integrity_check), no two rows of a table are one record
// by the rule of the same record (NaturalKey::FindSame, which every handler asks), and every
// record saves again through its handler as it stands. A test's own fixture calls it on the way
// out, so a fault any test's steps leave in a file fails that test, named.
#pragma once

#include <CDatabase.h>
#include <CDataObject.h>
#include <NaturalKey.h>

#include <Automation/Error.h>
#include <Automation/SafeFile.h>
#include <Dao/Recordset.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <utility>

namespace SoundFiles {

// The faults of the open file, one line each; none when it is sound. saves: whether every record
// is saved again (only where the file may be written).
inline QStringList Faults(VXDatabase::CDatabase& db, bool saves = true)
{
    using Automation::CStr;
    QStringList faults;
    const Dao::Database& raw = db.DatabaseObject();
    const auto column = [&raw](const QString& sql) {
        QStringList values;
        Dao::Recordset rs = raw.OpenRecordset(sql, Dao::dbOpenSnapshot);
        for (; !rs.EOF_(); rs.MoveNext())
            values << CStr(rs.Fields(0).Value());
        rs.Close();
        return values;
    };

    if (const QStringList check = column(QStringLiteral("PRAGMA integrity_check")); check != QStringList{"ok"})
        faults << QStringLiteral("integrity_check: ") + check.join(QStringLiteral("; "));

    // Every table with a natural key: no row another row of it is the same record as.
    const QStringList tables = column(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"));
    for (const QString& table : tables) {
        const std::vector<VXDatabase::NaturalKey::Field>* key = VXDatabase::NaturalKey::Of(table);
        if (!key)
            continue;
        const QString keyName =
            column(QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE pk = 1").arg(table)).value(0);
        QStringList selected{keyName};
        for (const VXDatabase::NaturalKey::Field& field : *key)
            selected << QLatin1String(field.column);
        QSet<QPair<int32_t, int32_t>> named;
        Dao::Recordset rs = raw.OpenRecordset(
            QStringLiteral("SELECT %1 FROM %2 ORDER BY %3").arg(selected.join(QStringLiteral(", ")), table, keyName),
            Dao::dbOpenSnapshot);
        for (; !rs.EOF_(); rs.MoveNext()) {
            QList<Automation::Variant> values;
            for (int i = 1; i < rs.FieldCount(); ++i)
                values << rs.Fields(i).Value();
            const Automation::Variant row = rs.Fields(0).Value();
            const Automation::Variant same = VXDatabase::NaturalKey::FindSame(raw, table, keyName, values, row);
            if (same.IsNull())
                continue;
            const int32_t a = Automation::CLng(row), b = Automation::CLng(same);
            if (!named.contains({std::min(a, b), std::max(a, b)})) {
                named.insert({std::min(a, b), std::max(a, b)});
                faults << QStringLiteral("%1: the rows %2 and %3 are one record").arg(table).arg(std::min(a, b)).arg(std::max(a, b));
            }
        }
        rs.Close();
    }

    if (!saves)
        return faults;
    // Each record as it stands, saved again through its handler.
    const bool catalogue = db.FileType() == VXDatabase::enumFileCatalog;
    const std::pair<const char*, const char*> records[] = {
        {catalogue ? "doCatalog" : "doCompetition", "tblCompetition"},
        {"doGeoDate", "tblGeoDate"}, {"doOrigin", "tblOrigin"}, {"doGlider", "tblGlider"},
        {"doReportString", "tblReportString"}, {"doAttribute", "tblAttribute"},
        {"doAttributeValue", "tblAttributeValue"}, {"doPilot", "tblPilot"},
        {"doPilotAttribute", "tblPilotAttribute"}, {"doTurnpoint", "tblTurnpoint"}, {"doTask", "tblTask"},
        {"doTaskTurnpoint", "tblTaskTurnpoint"}, {"doResult", "tblResult"},
    };
    for (const auto& [type, table] : records) {
        if (!tables.contains(QLatin1String(table)))
            continue;
        const QString keyName =
            column(QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE pk = 1").arg(QLatin1String(table))).value(0);
        for (const QString& key : column(QStringLiteral("SELECT %1 FROM %2 ORDER BY %1").arg(keyName, QLatin1String(table)))) {
            try {
                VXDatabase::CDataObjectPtr record = db.GetDataObject(QLatin1String(type), key.toInt());
                db.UpdateDataObject(*record, VXDatabase::enumOverwriteRaiseError);
            } catch (const Automation::Error& e) {
                faults << QStringLiteral("%1 %2 does not save again: %3").arg(QLatin1String(type), key, e.Description());
            }
        }
    }
    return faults;
}

// Every competition or catalogue file under the folder (closed by the test), opened and checked;
// a write-protected one is not saved again. A file no longer a file of this program (a test made
// it so on purpose, or another copy holds it) is not opened here: its test says what it must be.
// A file of except is left out: a test names the files it leaves unsound on purpose, or whose
// fault is known and not mended yet, each with its reason.
inline void ExpectSound(const QString& folder, const QStringList& except = {})
{
    QDirIterator files(folder, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (except.contains(path))
            continue;
        VXDatabase::CDatabase db;
        db.setPath(path);
        try {
            db.OpenDB();
        } catch (...) {
            continue;
        }
        if (!db.LockOwner().isEmpty()) {
            db.CloseDB();
            continue;
        }
        const bool writable = !db.ReadOnlyHere() && !Automation::WriteProtected(path);
        QStringList faults;
        try {
            faults = Faults(db, writable);
        } catch (const Automation::Error& e) {
            faults << e.Description();
        }
        db.CloseDB();
        EXPECT_TRUE(faults.isEmpty()) << "the file " << QFileInfo(path).fileName().toStdString() << " the test left: "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
    }
}

} // namespace SoundFiles
