// The search indexes of pilots and turnpoints beside other SQLite programs: a plain connection,
// which folds letter case by ASCII alone, writes into the file while this program has it open,
// and the sqlite3 shell then finds the file sound and finds the program's rows. The program's
// searches of the same record find the rows the other program wrote, whatever their letter case.
// A file made by an earlier version, whose indexes followed the program's own fold, gets the keyed
// ones when it is opened.
#include "DatabaseFixture.h"

#include <CDataObject.h>

#include <NaturalKey.h>
#include <SearchIndex.h>

#include <QHash>

#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

using namespace Automation;
using namespace VXDatabase;

namespace {

class SearchIndex : public DatabaseFixture {
protected:
    static int32_t AddPilot(CDatabase& db, const char* first, const char* last, int32_t mode = enumOverwriteRaiseError)
    {
        CDataObjectPtr pilot = db.CreateDataObject(QStringLiteral("doPilot"));
        pilot->Fields("pilFirstName")->setValue(Variant(QString::fromUtf8(first)));
        pilot->Fields("pilLastName")->setValue(Variant(QString::fromUtf8(last)));
        return db.AddDataObject(*pilot, mode);
    }

    static int32_t AddTurnpoint(CDatabase& db, const char* name, const char* id,
                                int32_t mode = enumOverwriteRaiseError)
    {
        CDataObjectPtr turnpoint = db.CreateDataObject(QStringLiteral("doTurnpoint"));
        turnpoint->Fields("trnName")->setValue(Variant(QString::fromUtf8(name)));
        turnpoint->Fields("trnID")->setValue(Variant(QString::fromUtf8(id)));
        turnpoint->Fields("trnPositionType")->setValue(Variant("GEO"));
        return db.AddDataObject(*turnpoint, mode);
    }

    // The statements run by a connection of the SQLite library alone, as any other program
    // opens the file: no collation of this program, SQLite's own NOCASE.
    static void PlainWrite(const QString& path, const QByteArray& sql)
    {
        sqlite3* raw = nullptr;
        ASSERT_EQ(sqlite3_open(QFile::encodeName(path).constData(), &raw), SQLITE_OK);
        sqlite3_busy_timeout(raw, 5000);
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(raw, sql.constData(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(raw);
    }

    // What the sqlite3 shell prints for the statement on the file. The shell is installed with
    // the build's packages; without it the test fails, never passes unseen.
    static QString Shell(const QString& path, const QString& sql)
    {
        const QString shell = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
        if (shell.isEmpty()) {
            ADD_FAILURE() << "the sqlite3 shell is not installed (scripts/install-deps installs it)";
            return QString();
        }
        QProcess process;
        process.start(shell, {QStringLiteral("-batch"), path, sql});
        EXPECT_TRUE(process.waitForFinished(30000));
        EXPECT_EQ(process.exitCode(), 0) << process.readAllStandardError().toStdString();
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }
};

TEST_F(SearchIndex, AnotherSQLiteProgramWritingBesideTheProgramKeepsTheFileSound)
{
    const QString path = FilePath("open.mdb");
    auto db = NewFile("open.mdb");
    AddPilot(*db, "Eva", "Öz");
    AddPilot(*db, "Eva", "öa");
    AddTurnpoint(*db, "Kühboden", "KÜH");
    // While the program has the file open.
    PlainWrite(path, "INSERT INTO tblPilot (pilFirstName, pilLastName) VALUES ('Eva', 'Öcc'), ('Eva', 'öb'), "
                     "('Eva', 'Ödd'), ('Hans', 'Meier'); "
                     "INSERT INTO tblTurnpoint (trnName, trnID, trnPositionType) VALUES ('Grüsch', 'GRÜ', 'GEO'), "
                     "('Fiesch', 'FIE', 'GEO')");

    // The same record, whoever wrote it and in whatever letter case it is asked for.
    const auto keyOf = [&](const char* sql) {
        Dao::Recordset rs = db->DatabaseObject().OpenRecordset(QString::fromUtf8(sql), Dao::dbOpenSnapshot);
        const int32_t key = rs.EOF_() ? 0 : CLng(rs.Fields(0).Value());
        rs.Close();
        return key;
    };
    const struct {
        bool pilot;
        const char* first; // of a pilot; of a turnpoint its ID
        const char* last;  // of a pilot; of a turnpoint its name
        const char* holder; // the row the search must find
    } cases[] = {
        {true, "Eva", "ÖCC", "SELECT pilPk FROM tblPilot WHERE pilLastName = 'Öcc' COLLATE BINARY"},
        {true, "EVA", "öcc", "SELECT pilPk FROM tblPilot WHERE pilLastName = 'Öcc' COLLATE BINARY"},
        {true, "eva", "ÖB", "SELECT pilPk FROM tblPilot WHERE pilLastName = 'öb' COLLATE BINARY"},
        {true, "Eva", "ÖA", "SELECT pilPk FROM tblPilot WHERE pilLastName = 'öa' COLLATE BINARY"},
        {true, "hans", "MEIER", "SELECT pilPk FROM tblPilot WHERE pilLastName = 'Meier' COLLATE BINARY"},
        {false, "", "GRÜSCH", "SELECT trnPk FROM tblTurnpoint WHERE trnName = 'Grüsch' COLLATE BINARY"},
        {false, "", "fiesch", "SELECT trnPk FROM tblTurnpoint WHERE trnName = 'Fiesch' COLLATE BINARY"},
        {false, "küh", "KÜHBODEN", "SELECT trnPk FROM tblTurnpoint WHERE trnName = 'Kühboden' COLLATE BINARY"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        const int32_t holder = keyOf(c.holder);
        ASSERT_NE(holder, 0);
        EXPECT_EQ(c.pilot ? AddPilot(*db, c.first, c.last, enumOverwriteReturnPk)
                          : AddTurnpoint(*db, c.last, c.first, enumOverwriteReturnPk),
                  holder);
    }
    EXPECT_EQ(RowCount(*db, "tblPilot"), 6);
    EXPECT_EQ(RowCount(*db, "tblTurnpoint"), 3);
    // Their identifiers are found by the fold too: a second turnpoint of the ID "grü" is refused.
    EXPECT_THROW(AddTurnpoint(*db, "Elsewhere", "grü"), Error);
    EXPECT_EQ(RowCount(*db, "tblTurnpoint"), 3);
    db->CloseDB();

    EXPECT_EQ(Shell(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    EXPECT_EQ(Shell(path, QStringLiteral("SELECT pilLastName FROM tblPilot WHERE pilLastName = 'öa';")),
              QStringLiteral("öa"));
    EXPECT_EQ(Shell(path, QStringLiteral("SELECT trnID FROM tblTurnpoint WHERE trnName = 'Kühboden';")),
              QStringLiteral("KÜH"));
}

// A file whose search indexes an earlier version made on the texts under the program's own fold:
// opened, it holds the keyed indexes of the template in their place, and the shell finds it sound.
TEST_F(SearchIndex, AFileOfAnEarlierVersionGetsTheKeyedIndexes)
{
    const QString path = FilePath("older.mdb");
    auto db = NewFile("older.mdb");
    db->CloseDB();
    const QStringList fromTemplate = SearchIndexStatements(path);
    ASSERT_EQ(fromTemplate.size(), 6);
    for (const QString& sql : fromTemplate) {
        if (!sql.contains(QLatin1String("pilNumber")) && !sql.contains(QLatin1String("pilBirthday"))) {
            EXPECT_TRUE(sql.contains(QLatin1String(" GLOB "))) << sql.toStdString();
        }
    }
    {
        // The indexes as the earlier version made them, and rows it wrote under its own fold.
        Dao::Database raw = Dao::OpenDatabase(path);
        for (const char* sql : {"DROP INDEX idxPilotName", "DROP INDEX idxPilotIDGlobal", "DROP INDEX idxTurnpointName",
                                "DROP INDEX idxTurnpointID",
                                "CREATE INDEX idxPilotName ON tblPilot (pilLastName, pilFirstName)",
                                "CREATE INDEX idxPilotIDGlobal ON tblPilot (pilIDGlobal)",
                                "CREATE INDEX idxTurnpointName ON tblTurnpoint (trnName)",
                                "CREATE INDEX idxTurnpointID ON tblTurnpoint (trnID)"})
            raw.Execute(QString::fromUtf8(sql));
        raw.Execute(QStringLiteral("INSERT INTO tblPilot (pilFirstName, pilLastName, pilIDGlobal) VALUES "
                                   "('Eva', 'Öz', 'ÄB-1'), ('Eva', 'öa', 'äb-2'), ('Eva', 'Ob', 'AB-3')"));
        raw.Close();
    }
    ASSERT_NE(SearchIndexStatements(path), fromTemplate);
    EXPECT_NE(Shell(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"))
        << "the earlier indexes are unsound for the shell";

    db->OpenDB();
    EXPECT_EQ(AddPilot(*db, "EVA", "ÖZ", enumOverwriteReturnPk), 1);
    db->CloseDB();
    EXPECT_EQ(SearchIndexStatements(path), fromTemplate);
    EXPECT_EQ(Shell(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    // Opened again, the file is left as it is.
    const QByteArray bytes = Contents(path);
    db->OpenDB();
    db->CloseDB();
    EXPECT_TRUE(Contents(path) == bytes);
}

// The keys agree with the fold: for every character whose fold another character shares (every
// letter case of the basic plane, the umlauts and their spelling, the letters with diacritics,
// composed and decomposed, the blanks of every kind), alone and inside a name, the key the file
// stores for a text (SQLite's functions alone compute it) is one that a search for any other text
// of the same fold names.
TEST_F(SearchIndex, TheKeysAgreeWithTheFoldForEveryCharacter)
{
    auto db = NewFile("keys.mdb");
    QHash<QString, QStringList> byFold;
    const auto add = [&](const QString& text) { byFold[NaturalKey::FoldedText(text)] << text; };
    for (char32_t c = 0x20; c <= 0xFFFF; ++c) {
        if ((c >= 0xD800 && c <= 0xDFFF) || c == 0x7F)
            continue;
        const QString one = QString::fromUcs4(&c, 1);
        if (NaturalKey::FoldedText(one) == one && QChar::toUpper(c) == c
            && one.normalized(QString::NormalizationForm_D) == one)
            continue;
        for (const QString& text : {one, QStringLiteral("a") + one, one + QStringLiteral("b"),
                                    QStringLiteral(" x") + one + QStringLiteral("y\t"),
                                    one.normalized(QString::NormalizationForm_D),
                                    QStringLiteral("a") + one.normalized(QString::NormalizationForm_D)})
            add(text);
    }
    // Blanks of every kind at both ends.
    for (char32_t c = 0; c <= 0xFFFF; ++c)
        if (NaturalKey::IsBlankCharacter(c)) {
            const QString blank = QString::fromUcs4(&c, 1);
            add(blank + QStringLiteral("Berg") + blank);
            add(blank + QString::fromUtf8("Dvořák") + blank);
        }
    for (const char* text : {"Müller", "MUELLER", "mueller", "Straße", "STRASSE", "Jürg ", " juerg", "00123", "123",
                             "O'Neill", "o'neill", "\u212Aelvin", "kelvin", "Σίσυφος", "ΣΊΣΥΦΟς", "", "  ",
                             "Dvořák", "DVORAK", "Mu\u0308ller", "MU\u0308LLER", "Rene\u0301e", "RENEE",
                             "Łukasz", "LUKASZ", "Berg\u0301", "\u0301Berg", " \u0301x", "ḱ", "K\u0301"})
        add(QString::fromUtf8(text));
    const Dao::Database& raw = db->DatabaseObject();
    raw.Execute(QStringLiteral("CREATE TABLE probe (t TEXT)"));
    {
        Dao::Transaction transaction(raw);
        for (auto fold = byFold.constBegin(); fold != byFold.constEnd(); ++fold)
            for (const QString& text : *fold)
                raw.Execute(QStringLiteral("INSERT INTO probe VALUES (?1)"), {Variant(text)});
        transaction.Commit();
    }
    QHash<QString, QString> stored; // the file's key of each text
    Dao::Recordset keyed = raw.OpenRecordset(
        QStringLiteral("SELECT t, %1 FROM probe").arg(VXDatabase::SearchIndex::KeyOf(QStringLiteral("t"))), Dao::dbOpenSnapshot);
    for (; !keyed.EOF_(); keyed.MoveNext())
        stored.insert(CStr(keyed.Fields(0).Value()), CStr(keyed.Fields(1).Value()));
    keyed.Close();
    // Every spelling of one fold has a key a search for any other of them names.
    int spellings = 0;
    for (auto fold = byFold.constBegin(); fold != byFold.constEnd(); ++fold)
        for (const QString& asked : *fold) {
            const QStringList keys = VXDatabase::SearchIndex::Keys(Variant(asked));
            for (const QString& text : *fold) {
                ++spellings;
                EXPECT_TRUE(keys.contains(stored.value(text)))
                    << "'" << text.toStdString() << "' (key '" << stored.value(text).toStdString()
                    << "' in the file) is not found by '" << asked.toStdString() << "'";
            }
        }
    EXPECT_GT(spellings, 2000);
    // A Null text is the empty one: its key in the file is the empty text's, which a search names.
    Dao::Recordset null = raw.OpenRecordset(
        QStringLiteral("SELECT %1").arg(VXDatabase::SearchIndex::KeyOf(QStringLiteral("NULL"))), Dao::dbOpenSnapshot);
    EXPECT_EQ(CStr(null.Fields(0).Value()), stored.value(QString()));
    null.Close();
    EXPECT_TRUE(VXDatabase::SearchIndex::Keys(Variant::Null()).contains(stored.value(QString())));
}

// Every lookup of the rule is narrowed through an index: a pilot by his names and by his ID, a
// turnpoint by its name and ID, and the records a pilot's save finds or adds.
TEST_F(SearchIndex, TheLookupsOfTheRuleUseTheIndexes)
{
    auto db = NewFile("plan.mdb");
    const struct {
        const char* table;
        QStringList columns;
        const char* index;
    } cases[] = {
        {"tblPilot", {"pilLastName", "pilFirstName"}, "idxPilotName"},
        {"tblPilot", {"pilIDGlobal"}, "idxPilotIDGlobal"},
        {"tblTurnpoint", {"trnName"}, "idxTurnpointName"},
        {"tblTurnpoint", {"trnID"}, "idxTurnpointID"},
        {"tblAttribute", {"attName"}, "idxAttributeName"},
        {"tblManufacturer", {"manName"}, "idxManufacturerName"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        // With the keys as literals and bound.
        for (const bool bind : {false, true}) {
            QStringList conditions;
            QList<Variant> bound;
            for (const QString& column : c.columns)
                conditions << (bind ? VXDatabase::SearchIndex::Condition(column, Variant(QString::fromUtf8("Müller")), bound)
                                    : VXDatabase::SearchIndex::Condition(column, Variant(QString::fromUtf8("Müller"))));
            Dao::Recordset plan = db->DatabaseObject().OpenRecordset(
                QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM %1 WHERE %2")
                    .arg(QLatin1String(c.table), conditions.join(QStringLiteral(" AND "))),
                Dao::dbOpenSnapshot, bound);
            QString text;
            for (; !plan.EOF_(); plan.MoveNext())
                text += CStr(plan.Fields(plan.FieldCount() - 1).Value()) + QLatin1Char('\n');
            plan.Close();
            EXPECT_TRUE(text.contains(QStringLiteral("USING INDEX ") + QLatin1String(c.index))) << text.toStdString();
        }
    }
}

// A catalogue's pilot is looked up by his names as the file compares them: the pilot form finds
// "Jürg Müller" typed as the export spells him, in capitals or with a blank, and no other.
TEST_F(SearchIndex, RowsAreNamedByTheFold)
{
    auto db = NewFile("named.mdb");
    for (const char* last : {"Müller", "Muller", "Mueller-Graf"})
        AddPilot(*db, "Jürg", last);
    const struct {
        const char* first;
        const char* last;
        QList<int32_t> found;
    } cases[] = {
        {"Jürg", "Müller", {1}}, {"JUERG", "MUELLER ", {1}}, {" jürg", "muller", {2}}, {"Jurg", "Müller", {}},
        {"Jürg", "Mueller-graf", {3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        EXPECT_EQ(NaturalKey::RowsNamed(db->DatabaseObject(), QStringLiteral("lvwPilot"), QStringLiteral("pilPk"),
                                        {QStringLiteral("pilLastName"), QStringLiteral("pilFirstName")},
                                        {Variant(QString::fromUtf8(c.last)), Variant(QString::fromUtf8(c.first))}),
                  c.found);
    }
}

} // namespace
