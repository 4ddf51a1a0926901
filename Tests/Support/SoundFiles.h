// What a test of the data store checks of every competition or catalogue file it leaves behind:
// the program opens it, the engine finds the file whole (PRAGMA integrity_check), no row points
// to a record its table does not hold (a pilot attribute of no pilot, a result of no task), no two
// rows of a table are one record by the rule of the same record (SameRecord::Decide, which every
// handler asks), and every record saves again through its handler as it stands. A test's own
// fixture calls it on the way out, so a fault any test's steps leave in a file fails that test,
// named.
#pragma once

#include <CDatabase.h>
#include <CDataObject.h>
#include <NaturalKey.h>
#include <SameRecord.h>

#include <Automation/Error.h>
#include <Automation/SafeFile.h>
#include <Dao/Recordset.h>

#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <exception>
#include <iterator>
#include <utility>

namespace SoundFiles {

// Every column of the template's tables that holds the key of another table's row, with that
// table and its key column. The template declares no foreign keys (SQLite would not enforce
// them in the files other programs write), so each relation is listed here; a column named like
// a key that is neither its table's own key nor listed here is reported, so that a new relation
// cannot go unchecked.
struct Relation {
    const char* table;
    const char* column;
    const char* target;
    const char* targetKey;
};
inline constexpr Relation kRelations[] = {
    {"tblAttributeValue", "attPk", "tblAttribute", "attPk"},
    {"tblOrigin", "natPk", "tblNation", "natPk"},
    {"tblTurnpoint", "geoPk", "tblGeoDate", "gedPk"},
    {"tblTurnpoint", "oriPk", "tblOrigin", "oriPk"},
    {"tblGlider", "manPk", "tblManufacturer", "manPk"},
    {"tblCompetition", "attPk1", "tblAttribute", "attPk"},
    {"tblCompetition", "attPk2", "tblAttribute", "attPk"},
    {"tblCompetition", "attPk3", "tblAttribute", "attPk"},
    {"tblCompetition", "attPk4", "tblAttribute", "attPk"},
    {"tblPilot", "gliPk", "tblGlider", "gliPk"},
    {"tblPilot", "oriPk", "tblOrigin", "oriPk"},
    {"tblPilot", "avaPk1", "tblAttributeValue", "avaPk"},
    {"tblPilot", "avaPk2", "tblAttributeValue", "avaPk"},
    {"tblPilot", "avaPk3", "tblAttributeValue", "avaPk"},
    {"tblPilot", "avaPk4", "tblAttributeValue", "avaPk"},
    {"tblPilotAttribute", "pilPk", "tblPilot", "pilPk"},
    {"tblPilotAttribute", "avaPk", "tblAttributeValue", "avaPk"},
    {"tblFormulaTask", "tasPk", "tblTask", "tasPk"},
    {"tblResult", "pilPk", "tblPilot", "pilPk"},
    {"tblResult", "tasPk", "tblTask", "tasPk"},
    {"tblResult", "geoPk", "tblGeoDate", "gedPk"},
    {"tblTaskTurnpoint", "tasPk", "tblTask", "tasPk"},
    {"tblTaskTurnpoint", "trnPk", "tblTurnpoint", "trnPk"},
};

// The first column of every row the statement gives, as texts.
inline QStringList FirstColumn(const Dao::Database& raw, const QString& sql)
{
    QStringList values;
    Dao::Recordset rs = raw.OpenRecordset(sql, Dao::dbOpenSnapshot);
    for (; !rs.EOF_(); rs.MoveNext())
        values << Automation::CStr(rs.Fields(0).Value());
    rs.Close();
    return values;
}

// The rows of the file that point to no record, one line per relation, naming the rows by their
// keys; and every key-like column the list above does not know.
inline QStringList Dangling(const Dao::Database& raw, const QStringList& tables)
{
    QStringList faults;
    const auto column = [&raw](const QString& sql) { return FirstColumn(raw, sql); };
    const auto keyOf = [&column](const QString& table) {
        return column(QStringLiteral("SELECT name FROM pragma_table_info('%1') WHERE pk = 1").arg(table)).value(0);
    };
    // SQLite's own check first, for a file whose schema declares relations after all.
    for (const QString& row : column(QStringLiteral("SELECT \"table\" || ' row ' || rowid || ' -> ' || parent "
                                                    "FROM pragma_foreign_key_check")))
        faults << QStringLiteral("foreign_key_check: ") + row;
    for (const QString& table : tables) {
        if (table.startsWith(QLatin1String("sqlite_")))
            continue;
        const QString own = keyOf(table);
        for (const QString& name : column(QStringLiteral("SELECT name FROM pragma_table_info('%1')").arg(table))) {
            static const QRegularExpression keyLike(QStringLiteral("^[a-z]{3}Pk[0-9]?$"));
            if (name == own || !keyLike.match(name).hasMatch())
                continue;
            const auto known = std::find_if(std::begin(kRelations), std::end(kRelations), [&](const Relation& r) {
                return table == QLatin1String(r.table) && name == QLatin1String(r.column);
            });
            if (known == std::end(kRelations))
                faults << QStringLiteral("%1.%2: a key column of no known relation").arg(table, name);
        }
    }
    for (const Relation& r : kRelations) {
        const QString table = QLatin1String(r.table), target = QLatin1String(r.target);
        if (!tables.contains(table))
            continue;
        const QString sql =
            tables.contains(target)
                ? QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS NOT NULL AND %3 NOT IN (SELECT %4 FROM %5) ORDER BY %1")
                      .arg(keyOf(table), table, QLatin1String(r.column), QLatin1String(r.targetKey), target)
                : QStringLiteral("SELECT %1 FROM %2 WHERE %3 IS NOT NULL ORDER BY %1")
                      .arg(keyOf(table), table, QLatin1String(r.column));
        if (const QStringList rows = column(sql); !rows.isEmpty())
            faults << QStringLiteral("%1 %2: %3 names no row of %4").arg(table, rows.join(QStringLiteral(", ")),
                                                                      QLatin1String(r.column), target);
    }
    return faults;
}

// The faults of the open file, one line each; none when it is sound. saves: whether every record
// is saved again (only where the file may be written).
inline QStringList Faults(VXDatabase::CDatabase& db, bool saves = true)
{
    using Automation::CStr;
    QStringList faults;
    const Dao::Database& raw = db.DatabaseObject();
    const auto column = [&raw](const QString& sql) { return FirstColumn(raw, sql); };

    if (const QStringList check = column(QStringLiteral("PRAGMA integrity_check")); check != QStringList{"ok"})
        faults << QStringLiteral("integrity_check: ") + check.join(QStringLiteral("; "));

    const QStringList tables = column(QStringLiteral("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY name"));
    faults << Dangling(raw, tables);

    // Every table with a natural key: no row another row of it is the same record as.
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
            // A row that is another, or that two others fit alike, is one no way in makes: a new
            // record, or a change that would make one so, is refused. Two an older file holds alike
            // (two "Karl Egger" of no ID or birthday) are named here still, though each saves again
            // below (SameRecord::DecideSave), so that the director can tell them apart.
            const VXDatabase::SameRecord::Decision same =
                VXDatabase::SameRecord::Decide(raw, table, keyName, values, row);
            const QList<int32_t> others = same.IsOne() ? QList<int32_t>{same.key} : same.tied;
            for (int32_t b : others) {
                const int32_t a = Automation::CLng(row);
                if (named.contains({std::min(a, b), std::max(a, b)}))
                    continue;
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
// a write-protected one, or one another copy holds, is not saved again. A file the program cannot
// open is a fault like any other: a file that no longer opens is lost to its director. A file of
// except is left out: a test names the files it leaves unsound on purpose (one it damaged, one it
// made no file of this program), or whose fault is known and not mended yet, each with its reason.
inline void ExpectSound(const QString& folder, const QStringList& except = {})
{
    QDirIterator files(folder, {QStringLiteral("*.mdb")}, QDir::Files, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (except.contains(path))
            continue;
        VXDatabase::CDatabase db;
        db.setPath(path);
        const std::string name = QFileInfo(path).fileName().toStdString();
        try {
            db.OpenDB();
        } catch (const Automation::Error& e) {
            ADD_FAILURE() << "the file " << name << " the test left does not open: " << e.Description().toStdString();
            continue;
        } catch (const std::exception& e) {
            ADD_FAILURE() << "the file " << name << " the test left does not open: " << e.what();
            continue;
        }
        const bool writable =
            db.LockOwner().isEmpty() && !db.ReadOnlyHere() && !Automation::WriteProtected(path);
        QStringList faults;
        try {
            faults = Faults(db, writable);
        } catch (const Automation::Error& e) {
            faults << e.Description();
        }
        db.CloseDB();
        EXPECT_TRUE(faults.isEmpty()) << "the file " << name << " the test left: "
                                      << faults.join(QStringLiteral("\n  ")).toStdString();
    }
}

} // namespace SoundFiles
