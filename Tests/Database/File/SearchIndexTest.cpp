// The search keys of names and IDs, which the program keeps beside the file for its own
// connection: a plain connection, which folds letter case by ASCII alone, writes into the file
// while this program has it open, and the sqlite3 shell then finds the file sound, holding nothing
// of the program's own, and finds the program's rows; the program's searches of the same record
// find the rows the other program wrote, in every script. The keys follow every write, are the
// fold for every character, and narrow every lookup of the rule. A file of an earlier version
// loses the indexes that version made on the texts.
#include "DatabaseFixture.h"

#include <CDataObject.h>

#include <NaturalKey.h>
#include <SearchIndex.h>

#include <QHash>
#include <QSet>

#include <QProcess>
#include <QStandardPaths>

#include <sqlite3.h>

#include <sys/stat.h>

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
                     "('Eva', 'Ödd'), ('Hans', 'Meier'), ('Иван', 'ИВАНОВ'), ('Γιώργος', 'Παπαδόπουλος'); "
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
        {true, "EVA", "occ", "SELECT pilPk FROM tblPilot WHERE pilLastName = 'Öcc' COLLATE BINARY"},
        {true, "eva", "ÖB", "SELECT pilPk FROM tblPilot WHERE pilLastName = 'öb' COLLATE BINARY"},
        {true, "Eva", "OEA", "SELECT pilPk FROM tblPilot WHERE pilLastName = 'öa' COLLATE BINARY"},
        {true, "hans", "MEIER", "SELECT pilPk FROM tblPilot WHERE pilLastName = 'Meier' COLLATE BINARY"},
        {true, "ИВАН", "Иванов", "SELECT pilPk FROM tblPilot WHERE pilLastName = 'ИВАНОВ' COLLATE BINARY"},
        {true, "ΓΙΩΡΓΟΣ", "ΠΑΠΑΔΟΠΟΥΛΟΣ", "SELECT pilPk FROM tblPilot WHERE pilFirstName = 'Γιώργος' COLLATE BINARY"},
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
    EXPECT_EQ(RowCount(*db, "tblPilot"), 8);
    EXPECT_EQ(RowCount(*db, "tblTurnpoint"), 3);
    // Their identifiers are found by the fold too: a second turnpoint of the ID "gru" is refused.
    EXPECT_THROW(AddTurnpoint(*db, "Elsewhere", "gru"), Error);
    EXPECT_EQ(RowCount(*db, "tblTurnpoint"), 3);
    db->CloseDB();

    EXPECT_EQ(Shell(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    EXPECT_EQ(Shell(path, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE sql LIKE '%vxLocalKey%' "
                                         "OR name LIKE '%vxLocalKey%';")),
              QStringLiteral("0"))
        << "the file holds nothing of the program's own";
    EXPECT_EQ(Shell(path, QStringLiteral("SELECT pilLastName FROM tblPilot WHERE pilLastName = 'öa';")),
              QStringLiteral("öa"));
    EXPECT_EQ(Shell(path, QStringLiteral("SELECT trnID FROM tblTurnpoint WHERE trnName = 'Kühboden';")),
              QStringLiteral("KÜH"));
}

// A file whose indexes an earlier version made on the texts, under the program's own fold (which
// other programs find corrupt) or keyed by SQLite's functions: opened where it may be written, it
// holds only the index of the start numbers, the shell finds it sound, and the program finds its
// rows by the fold. Opened again, it is left as it is.
TEST_F(SearchIndex, AFileOfAnEarlierVersionLosesTheIndexesOnItsTexts)
{
    const QString path = FilePath("older.mdb");
    auto db = NewFile("older.mdb");
    db->CloseDB();
    const QStringList fromTemplate = SearchIndexStatements(path);
    // The plain index on the start numbers, and none on a text or a birthday.
    EXPECT_EQ(fromTemplate, QStringList{QStringLiteral("CREATE INDEX idxPilotNumber ON tblPilot (pilNumber)")});
    {
        // The indexes as earlier versions made them, and rows written under their own fold.
        Dao::Database raw = Dao::OpenDatabase(path);
        for (const char* sql : {"CREATE INDEX idxPilotName ON tblPilot (pilLastName, pilFirstName)",
                                "CREATE INDEX idxPilotIDGlobal ON tblPilot (pilIDGlobal)",
                                "CREATE INDEX idxTurnpointName ON tblTurnpoint (trnName)",
                                "CREATE INDEX idxTurnpointID ON tblTurnpoint (lower(trim(IFNULL(trnID, ''))))",
                                "CREATE INDEX idxManufacturerName ON tblManufacturer (lower(manName))",
                                "CREATE INDEX idxPilotBirthday ON tblPilot (pilBirthday)"})
            raw.Execute(QString::fromUtf8(sql));
        raw.Execute(QStringLiteral("INSERT INTO tblPilot (pilFirstName, pilLastName, pilIDGlobal) VALUES "
                                   "('Eva', 'Öz', 'ÄB-1'), ('Eva', 'öa', 'äb-2'), ('Eva', 'Ob', 'AB-3')"));
        raw.Close();
    }
    ASSERT_NE(SearchIndexStatements(path), fromTemplate);
    EXPECT_NE(Shell(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"))
        << "the earlier indexes are unsound for the shell";

    db->OpenDB();
    EXPECT_EQ(AddPilot(*db, "EVA", "OZ", enumOverwriteReturnPk), 1);
    EXPECT_EQ(AddPilot(*db, "eva", "oea", enumOverwriteReturnPk), 2);
    db->CloseDB();
    EXPECT_EQ(SearchIndexStatements(path), fromTemplate);
    EXPECT_EQ(Shell(path, QStringLiteral("SELECT count(*) FROM sqlite_schema WHERE type = 'index' AND name IN "
                                         "('idxManufacturerName', 'idxTurnpointID', 'idxPilotBirthday');")),
              QStringLiteral("0"));
    EXPECT_EQ(Shell(path, QStringLiteral("PRAGMA integrity_check;")), QStringLiteral("ok"));
    const QByteArray bytes = Contents(path);
    db->OpenDB();
    db->CloseDB();
    EXPECT_TRUE(Contents(path) == bytes);
}

// The keys are the fold for every character: for every character whose fold another character
// shares (every letter case of the basic plane, the umlauts and their spelling, the letters with
// diacritics, composed and decomposed, the ligatures, the blanks of every kind), alone and inside
// a name, a search for any text of a fold finds every stored spelling of it and no other text but
// those whose fold differs by leading zeros alone (two spellings of one ID). Once with the keys
// the connection's own writes made, once with those made at the open.
TEST_F(SearchIndex, TheKeysAreTheFoldForEveryCharacter)
{
    auto db = NewFile("keys.mdb");
    QHash<QString, QStringList> byFold;
    QSet<QString> seen;
    const auto add = [&](const QString& text) {
        if (!seen.contains(text)) {
            seen.insert(text);
            QString fold = NaturalKey::FoldedText(text);
            while (fold.size() > 1 && fold.startsWith(u'0'))
                fold.remove(0, 1);
            byFold[fold] << text;
        }
    };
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
    for (char32_t c = 0; c <= 0xFFFF; ++c)
        if (NaturalKey::IsBlankCharacter(c)) {
            const QString blank = QString::fromUcs4(&c, 1);
            add(blank + QStringLiteral("Berg") + blank);
            add(QStringLiteral("Anna") + blank + blank + QStringLiteral("Berg"));
        }
    for (const char* text : {"Müller", "MUELLER", "muller", "Straße", "STRASSE", "Jürg ", " juerg", "00123", "123", "0",
                             "000", "0x", "00",
                             "O'Neill", "O\u2019NEILL", "\u212Aelvin", "kelvin", "Σίσυφος", "ΣΙΣΥΦΟΣ", "", "  ",
                             "Dvořák", "DVORAK", "Mu\u0308ller", "Öztürk", "OZTURK", "Oeztuerk", "Åsa", "AASA",
                             "Hæreid", "HAEREID", "Þór", "THOR", "Иванов", "ИВАНОВ", "Андрей", "Андреи",
                             "Berg\u0301", "\u0301Berg", " \u0301x", "ḱ", "K\u0301"})
        add(QString::fromUtf8(text));
    const Dao::Database& raw = db->DatabaseObject();
    QHash<QString, QString> foldOf; // by the key of the stored row
    {
        Dao::Transaction transaction(raw);
        int key = 0;
        for (auto fold = byFold.constBegin(); fold != byFold.constEnd(); ++fold)
            for (const QString& text : *fold) {
                raw.Execute(QStringLiteral("INSERT INTO tblManufacturer (manPk, manName) VALUES (?1, ?2)"),
                            {Variant(++key), Variant(text)});
                foldOf.insert(QString::number(key), fold.key());
            }
        transaction.Commit();
    }
    const auto searchAll = [&](const char* keysMadeBy) {
        SCOPED_TRACE(keysMadeBy);
        int spellings = 0, wrong = 0;
        for (auto fold = byFold.constBegin(); fold != byFold.constEnd() && wrong < 10; ++fold)
            for (const QString& asked : *fold) {
                QList<Variant> bound;
                Dao::Recordset rs = raw.OpenRecordset(
                    QStringLiteral("SELECT manPk FROM tblManufacturer WHERE ")
                        + VXDatabase::SearchIndex::Condition(QStringLiteral("manName"), Variant(asked), bound),
                    Dao::dbOpenSnapshot, bound);
                int found = 0;
                for (; !rs.EOF_(); rs.MoveNext(), ++found)
                    if (foldOf.value(CStr(rs.Fields(0).Value())) != fold.key() && ++wrong <= 10)
                        ADD_FAILURE() << "'" << asked.toStdString() << "' finds a text of another fold";
                rs.Close();
                spellings += found;
                if (found != fold->size() && ++wrong <= 10)
                    ADD_FAILURE() << "'" << asked.toStdString() << "' finds " << found << " of " << fold->size()
                                  << " spellings";
            }
        EXPECT_GT(spellings, 2000);
    };
    searchAll("this connection's writes");
    db->CloseDB();
    db->OpenDB();
    searchAll("the open");
    // A Null text is the empty one.
    EXPECT_EQ(NaturalKey::Folded(Variant::Null()), QString());
    Dao::Recordset null = db->DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT %1, %2").arg(VXDatabase::SearchIndex::KeyOf(QStringLiteral("NULL")),
                                            VXDatabase::SearchIndex::KeyOf(QStringLiteral("' \t'"))),
        Dao::dbOpenSnapshot);
    EXPECT_EQ(CStr(null.Fields(0).Value()), QString());
    EXPECT_EQ(CStr(null.Fields(1).Value()), QString());
    null.Close();
    // The manufacturers of one fold are one record: they go, so that the file is left sound.
    db->DatabaseObject().Execute(QStringLiteral("DELETE FROM tblManufacturer"));
}

// The keys follow every change of the rows: the connection's own adds, renames and deletions,
// one taken back by a rollback, and another program's writes while the file is open, also where
// this copy may only read the file.
TEST_F(SearchIndex, TheKeysFollowEveryChangeOfTheFile)
{
    const QString path = FilePath("changes.mdb");
    auto db = NewFile("changes.mdb");
    const Dao::Database& raw = db->DatabaseObject();
    const auto named = [&](CDatabase& file, const char* last) {
        return NaturalKey::RowsNamed(file.DatabaseObject(), QStringLiteral("tblPilot"), QStringLiteral("pilPk"),
                                     {QStringLiteral("pilLastName")}, {Variant(QString::fromUtf8(last))});
    };
    const int32_t anna = AddPilot(*db, "Anna", "Öztürk");
    const int32_t boris = AddPilot(*db, "Борис", "Иванов");
    EXPECT_EQ(named(*db, "OZTURK"), QList<int32_t>{anna});
    EXPECT_EQ(named(*db, "ИВАНОВ"), QList<int32_t>{boris});

    raw.Execute(QStringLiteral("UPDATE tblPilot SET pilLastName = 'Ελένη' WHERE pilPk = ?1"), {Variant(anna)});
    EXPECT_TRUE(named(*db, "Oeztuerk").isEmpty()) << "a renamed pilot is not found by his old name";
    EXPECT_EQ(named(*db, "ΕΛΕΝΗ"), QList<int32_t>{anna});
    raw.Execute(QStringLiteral("DELETE FROM tblPilot WHERE pilPk = ?1"), {Variant(boris)});
    EXPECT_TRUE(named(*db, "иванов").isEmpty());
    // Rows changed apart from one another, with a row between them left as it was.
    const int32_t carl = AddPilot(*db, "Carl", "Öberg");
    const int32_t dora = AddPilot(*db, "Dora", "Ärni");
    const int32_t emil = AddPilot(*db, "Emil", "Östen");
    raw.Execute(QStringLiteral("UPDATE tblPilot SET pilLastName = pilLastName || 'sson' WHERE pilPk IN (?1, ?2)"),
                {Variant(carl), Variant(emil)});
    EXPECT_EQ(named(*db, "OBERGSSON"), QList<int32_t>{carl});
    EXPECT_EQ(named(*db, "OSTENSSON"), QList<int32_t>{emil});
    EXPECT_TRUE(named(*db, "OBERG").isEmpty());
    EXPECT_TRUE(named(*db, "OSTEN").isEmpty());
    EXPECT_EQ(named(*db, "ARNI"), QList<int32_t>{dora});
    raw.Execute(QStringLiteral("DELETE FROM tblPilot WHERE pilPk IN (?1, ?2, ?3)"),
                {Variant(carl), Variant(dora), Variant(emil)});
    {
        Dao::Transaction undone(raw);
        raw.Execute(QStringLiteral("UPDATE tblPilot SET pilLastName = 'Dvořák' WHERE pilPk = ?1"), {Variant(anna)});
        EXPECT_EQ(named(*db, "DVORAK"), QList<int32_t>{anna});
    }
    EXPECT_TRUE(named(*db, "DVORAK").isEmpty()) << "the rollback took the rename back";
    EXPECT_EQ(named(*db, "Ελενη"), QList<int32_t>{anna});

    // Another program, while the file is open here, and while another copy holds it.
    PlainWrite(path, "UPDATE tblPilot SET pilLastName = 'Σίσυφος'; INSERT INTO tblPilot (pilPk, pilFirstName, "
                     "pilLastName) VALUES (10, 'Jörg', 'Jäger')");
    EXPECT_EQ(named(*db, "ΣΙΣΥΦΟΣ"), QList<int32_t>{anna});
    EXPECT_TRUE(named(*db, "Ελενη").isEmpty());
    EXPECT_EQ(named(*db, "JAGER"), QList<int32_t>{10});
    // A save, which looks the pilot up inside its transaction, right after another program's write.
    PlainWrite(path, "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (11, 'Ana', 'Þórsdóttir')");
    EXPECT_EQ(AddPilot(*db, "ANA", "THORSDOTTIR", enumOverwriteReturnPk), 11);
    // A second connection to the file, made write-protected, reads it only.
    ::chmod(QFile::encodeName(path).constData(), 0444);
    CDatabase second;
    second.setPath(path);
    second.OpenDB();
    ASSERT_TRUE(second.ReadOnlyHere());
    EXPECT_EQ(named(second, "Jaeger"), QList<int32_t>{10});
    ::chmod(QFile::encodeName(path).constData(), 0644);
    AddPilot(*db, "Ivo", "Šimić");
    EXPECT_EQ(named(second, "SIMIC").size(), 1) << "a write of the first connection is found by the one that reads";
    second.CloseDB();
}

// Every lookup of the rule is narrowed through the keys: a pilot by his names and by his ID, a
// turnpoint by its name and ID, and the records a pilot's save finds or adds; each reads the
// rows of its key by the table's own key.
TEST_F(SearchIndex, TheLookupsOfTheRuleUseTheKeys)
{
    auto db = NewFile("plan.mdb");
    const struct {
        const char* table;
        QStringList columns;
    } cases[] = {
        {"tblPilot", {"pilLastName", "pilFirstName"}},
        {"tblPilot", {"pilIDGlobal"}},
        {"tblTurnpoint", {"trnName"}},
        {"tblTurnpoint", {"trnID"}},
        {"tblAttribute", {"attName"}},
        {"tblAttributeValue", {"avaValue"}},
        {"tblManufacturer", {"manName"}},
        {"tblGlider", {"gliName"}},
        {"tblOrigin", {"oriRegion"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns.join(u' ').toStdString());
        for (const QString& column : c.columns)
            EXPECT_TRUE(VXDatabase::SearchIndex::IsKeyed(QString::fromLatin1(c.table), column));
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
            EXPECT_TRUE(text.contains(QStringLiteral("USING INTEGER PRIMARY KEY"))) << text.toStdString();
            EXPECT_TRUE(text.contains(QStringLiteral("vxLocalKey USING PRIMARY KEY"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("SCAN ") + QLatin1String(c.table))) << text.toStdString();
        }
    }
    EXPECT_FALSE(VXDatabase::SearchIndex::IsKeyed(u"tblTurnpoint", QStringLiteral("trnPositionType")));
}

// A catalogue's pilot is looked up by his names as the file compares them: the pilot form finds
// "Jürg Müller" typed as the export spells him, in ASCII capitals or with a blank, and no other.
TEST_F(SearchIndex, RowsAreNamedByTheFold)
{
    auto db = NewFile("named.mdb");
    for (const char* last : {"Müller", "Möller", "Mueller-Graf"})
        AddPilot(*db, "Jürg", last);
    const struct {
        const char* first;
        const char* last;
        QList<int32_t> found;
    } cases[] = {
        {"Jürg", "Müller", {1}}, {"JUERG", "MUELLER ", {1}}, {" jurg", "muller", {1}}, {"Jorg", "Müller", {}},
        {"Jürg", "Moeller", {2}}, {"Jürg", "Mueller-graf", {3}}, {"Jürg", "Mueller graf", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.last);
        EXPECT_EQ(NaturalKey::RowsNamed(db->DatabaseObject(), QStringLiteral("lvwPilot"), QStringLiteral("pilPk"),
                                        {QStringLiteral("pilLastName"), QStringLiteral("pilFirstName")},
                                        {Variant(QString::fromUtf8(c.last)), Variant(QString::fromUtf8(c.first))}),
                  c.found);
    }
}


// What SQLite takes back takes the keys back with it, and what it keeps keeps them: a savepoint
// rolled back inside a transaction that commits, a statement refused inside one, keys made anew
// inside a transaction that is rolled back after another program's write, a row replaced whole.
TEST_F(SearchIndex, TheKeysAreTakenBackWithTheRows)
{
    const QString path = FilePath("undone.mdb");
    auto db = NewFile("undone.mdb");
    const Dao::Database& raw = db->DatabaseObject();
    const auto named = [&](const char* last) {
        return NaturalKey::RowsNamed(raw, QStringLiteral("tblPilot"), QStringLiteral("pilPk"),
                                     {QStringLiteral("pilLastName")}, {Variant(QString::fromUtf8(last))});
    };
    {
        Dao::Transaction outer(raw);
        AddPilot(*db, "Jörg", "Lindqvist");
        {
            Dao::Transaction inner(raw);
            AddPilot(*db, "Jörg", "Jäger");
        }
        AddPilot(*db, "Eva", "Égger");
        EXPECT_THROW(raw.Execute(QStringLiteral("INSERT INTO tblPilot (pilPk, pilLastName) VALUES (1, 'Hübner')")),
                     Error);
        outer.Commit();
    }
    EXPECT_EQ(named("LINDQVIST"), QList<int32_t>{1});
    EXPECT_TRUE(named("JAGER").isEmpty()) << "the savepoint took the pilot back";
    EXPECT_EQ(named("EGGER").size(), 1);
    EXPECT_TRUE(named("HUBNER").isEmpty()) << "the refused statement wrote nothing";

    // Another program's pilot, whose key is made inside a transaction that is then rolled back.
    PlainWrite(path, "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (20, 'Karel', 'Čapek')");
    {
        Dao::Transaction undone(raw);
        AddPilot(*db, "Ola", "Ølstad");
    }
    EXPECT_EQ(named("CAPEK"), QList<int32_t>{20});
    EXPECT_TRUE(named("OLSTAD").isEmpty());
    // A row replaced whole is found by its new name and by its old one no more.
    raw.Execute(QStringLiteral("REPLACE INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (20, 'K', 'Dvořák')"));
    EXPECT_EQ(named("DVORAK"), QList<int32_t>{20});
    EXPECT_TRUE(named("CAPEK").isEmpty());

    // Rows written and not searched since, first searched inside a transaction or savepoint that
    // is then taken back: the rows stay, and so do their keys.
    raw.Execute(QStringLiteral("INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (30, 'Pia', 'Näf')"));
    {
        Dao::Transaction undone(raw);
        EXPECT_EQ(named("NAF"), QList<int32_t>{30});
    }
    EXPECT_EQ(named("NAF"), QList<int32_t>{30});
    {
        Dao::Transaction outer(raw);
        raw.Execute(QStringLiteral("INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (31, 'Ueli', 'Müri')"));
        {
            Dao::Transaction inner(raw);
            EXPECT_EQ(named("MURI"), QList<int32_t>{31});
        }
        EXPECT_EQ(named("MURI"), QList<int32_t>{31});
        outer.Commit();
    }
    EXPECT_EQ(named("MURI"), QList<int32_t>{31});
}

// The connection's keys stay in memory: a file opens and is searched however little room the
// temporary folder has. SQLite's temporary folder is set to one in which no file can be made,
// not even by root (a folder of the kernel's); 50,000 pilots' keys are more than SQLite's cache
// holds before it writes them out.
TEST_F(SearchIndex, AFileOpensAndIsSearchedWhereTheTemporaryFolderTakesNoFile)
{
    constexpr int kPilots = 50000;
    const QString path = FilePath("federation.mdb");
    NewFile("federation.mdb")->CloseDB();
    PlainWrite(path, "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50000) "
                     "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilIDGlobal) "
                     "SELECT i, 'Jürg' || i, 'Müller-Lüdenscheidt ' || i, 'SUI-' || i FROM n");
    char* const before = sqlite3_temp_directory;
    sqlite3_temp_directory = sqlite3_mprintf("%s", "/sys/kernel");
    CDatabase db;
    db.setPath(path);
    EXPECT_NO_THROW(db.OpenDB());
    if (db.IsOpen()) {
        EXPECT_EQ(NaturalKey::RowsNamed(db.DatabaseObject(), QStringLiteral("tblPilot"), QStringLiteral("pilPk"),
                                        {QStringLiteral("pilLastName")}, {Variant("MULLER-LUDENSCHEIDT 49999")}),
                  QList<int32_t>{49999});
        EXPECT_NO_THROW(AddPilot(db, "Anna", "Öztürk"));
        EXPECT_EQ(NaturalKey::RowsNamed(db.DatabaseObject(), QStringLiteral("tblPilot"), QStringLiteral("pilPk"),
                                        {QStringLiteral("pilLastName")}, {Variant("OZTURK")}),
                  QList<int32_t>{kPilots + 1});
        db.CloseDB();
    }
    sqlite3_free(sqlite3_temp_directory);
    sqlite3_temp_directory = before;
    // The check of every record on the way out would take a quarter of a minute for 50,000
    // pilots; the one pilot the program wrote is a save the other tests check.
    QFile::remove(path);
}

} // namespace
