// The XML imports read of a table of names only the file's rows a row of the document may be
// (those of its names, holding a start number, global ID or turnpoint ID it gives, under the keys
// of rows read by their keys), and must decide every row as the reading of every row does. Each
// case runs on two copies of one file, one read so and one read whole (detail::ReadTables): the
// two must leave the same tables and tell the director the same (the counts and names of the
// closing message, the rows left, the question of a tie, the refusal), and where the case names
// what the director must read, both tell it.
#include "ExchangeFixture.h"

#include <ImportXMLRecordMatcher.h>
#include <modImportXML.h>

#include <QFile>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

using namespace Automation;
using namespace VXDatabase;

namespace {

using modImportXML::ImportCounts;
using modImportXML::TieAnswer;

// How the document is read: as a pilot list, a turnpoint list or a whole database; the file's own
// export by the whole-database, pilot or turnpoint import.
enum class Way { Pilots, Turnpoints, Database, OwnExport, OwnExportAsPilots, OwnExportAsTurnpoints };

// The file every case starts from: pilots with gaps between their keys, the highest (40) of a
// pilot no list below names, one of number 0, one of an ID with leading zeros; turnpoints, one of
// an ID in umlauts; a glider, a region of no nation, an attribute with a value.
const char* const kFile =
    "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilIDGlobal, pilNumber, pilBirthday) VALUES "
    "(1, 'Hans', 'Meier', 'CH-2', 1, NULL), (2, 'Anna', 'Berg', '00123', 2, NULL), "
    "(5, 'Jürg', 'Müller', 'CH-7', 5, 29221), (9, 'Karl', 'Roth', NULL, 12, NULL), "
    "(30, 'Otto', 'Null', NULL, 0, NULL), (40, 'Eva', 'Zeller', NULL, 40, NULL)\n"
    "INSERT INTO tblTurnpoint (trnPk, trnName, trnID, trnPositionType, trnPositionLatitudeDecimal, "
    "trnPositionLatitudeDirection, trnPositionLongitudeDecimal, trnPositionLongitudeDirection) VALUES "
    "(1, 'Hill', 'H1', 'GEO', 46.1, 'N', 8.1, 'E'), (3, 'Grüsch', 'GRÜ', 'GEO', 46.9, 'N', 9.6, 'E'), "
    "(20, 'Kamm', 'K9', 'GEO', 46.5, 'N', 9.1, 'E')\n"
    "INSERT INTO tblManufacturer (manPk, manName) VALUES (3, 'Skyworks')\n"
    "INSERT INTO tblGlider (gliPk, gliName, gliFAIClass, manPk) VALUES (4, 'Falcon 3', 1, 3)\n"
    "INSERT INTO tblOrigin (oriPk, natPk, oriRegion, oriRegionShort) VALUES (50, NULL, 'Tirol', 'T')\n"
    "INSERT INTO tblAttribute (attPk, attName) VALUES (6, 'Club')\n"
    "INSERT INTO tblAttributeValue (avaPk, attPk, avaValue) VALUES (7, 6, 'Adler')";

struct Case {
    const char* name;
    Way way;
    const char* file;     // statements on the file beside kFile, one a line
    const char* document; // the document's rows (OwnExport: none, the file's own export is read)
    const char* since;    // OwnExport: the statements after the export, before it is read back
    const char* told;     // a text the outcome must hold, "" for none
};

const Case kCases[] = {
    // Who a row is.
    {"renamed since, found by his ID alone", Way::Pilots, "",
     R"(<tblPilot pilPk="77" pilFirstName="Hans" pilLastName="Meyer" pilIDGlobal="CH-2" pilSponsor="X"/>)", "",
     "Hans Meyer (was Hans Meier"},
    {"her ID without its leading zeros", Way::Pilots, "",
     R"(<tblPilot pilPk="77" pilFirstName="Anna" pilLastName="Berg-Keller" pilIDGlobal="123" pilSponsor="X"/>)", "",
     "was Anna Berg"},
    {"his ID with leading zeros the file does not hold", Way::Pilots, "",
     R"(<tblPilot pilPk="77" pilFirstName="Hans" pilLastName="Meyer" pilIDGlobal="000CH-2" pilSponsor="X"/>)", "",
     "was Hans Meier"},
    {"umlauts spelled out", Way::Pilots, "",
     R"(<tblPilot pilPk="77" pilFirstName="JUERG" pilLastName="MUELLER" pilSponsor="X"/>)", "", "Jürg Müller"},
    {"decomposed letters", Way::Pilots, "",
     "<tblPilot pilPk=\"77\" pilFirstName=\"Ju\xcc\x88rg\" pilLastName=\"Mu\xcc\x88ller\" pilSponsor=\"X\"/>", "",
     "Jürg Müller"},
    {"a name differing by a leading zero", Way::Pilots, "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (11, 'Bond', '0815')",
     R"(<tblPilot pilPk="77" pilFirstName="Bond" pilLastName="815"/>)", "", ""},
    {"a name with quotes and SQL", Way::Pilots,
     "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (12, 'Bob', 'O''Neill\"); DROP TABLE tblPilot; --')",
     R"(<tblPilot pilPk="77" pilFirstName="Bob" pilLastName="O'Neill&quot;); DROP TABLE tblPilot; --" pilSponsor="X"/>)"
     R"(<tblPilot pilPk="78" pilFirstName="Eve" pilLastName="[&quot;\\u0041&quot;, 1]" pilIDGlobal="&quot;]"/>)",
     "", "O'Neill"},
    {"blank and white names", Way::Pilots, "",
     R"(<tblPilot pilPk="77" pilFirstName="" pilLastName="   "/><tblPilot pilPk="78" pilFirstName="Hans" pilLastName="Meier"/>)",
     "", "is empty"},
    {"a tie of two pilots of his names, one of them found by the ID too", Way::Pilots,
     "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilIDGlobal) VALUES (15, 'Jan', 'Novak', NULL), "
     "(16, 'Jan', 'Novák', 'CZ-4')",
     R"(<tblPilot pilPk="77" pilFirstName="Jan" pilLastName="Novak"/>)"
     R"(<tblPilot pilPk="78" pilFirstName="Jan" pilLastName="Nowak" pilIDGlobal="CZ-4"/>)",
     "", "Novák (ID CZ-4"},
    // The values that name one record.
    {"two pilots swapping their numbers", Way::Pilots, "",
     R"(<tblPilot pilPk="77" pilFirstName="Hans" pilLastName="Meier" pilNumber="2"/>)"
     R"(<tblPilot pilPk="78" pilFirstName="Anna" pilLastName="Berg" pilNumber="1"/>)",
     "", "number 1 → 2"},
    {"a number of a pilot no row names", Way::Pilots, "",
     R"(<tblPilot pilPk="77" pilFirstName="Hans" pilLastName="Meier" pilNumber="40"/>)", "", "belongs to Eva Zeller"},
    {"an ID another pilot holds", Way::Pilots, "",
     R"(<tblPilot pilPk="77" pilFirstName="Urs" pilLastName="Neu" pilIDGlobal="0123"/>)", "",
     "the ID '0123' belongs to Anna Berg already"},
    // The keys a new record takes.
    {"the document's keys held by others, the highest unread", Way::Pilots, "",
     R"(<tblPilot pilPk="40" pilFirstName="Urs" pilLastName="Neu"/><tblPilot pilPk="41" pilFirstName="Ida" pilLastName="Neu"/>)"
     R"(<tblPilot pilPk="9" pilFirstName="Max" pilLastName="Neu"/>)",
     "", ""},
    {"a key above every other", Way::Pilots,
     "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (2147483646, 'Max', 'Imal'), (-5, 'Neg', 'Ativ')",
     R"(<tblPilot pilPk="1" pilFirstName="Urs" pilLastName="Neu"/>)", "", ""},
    {"the largest key a file can hold", Way::Pilots,
     "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (2147483647, 'Max', 'Imal')",
     R"(<tblPilot pilPk="1" pilFirstName="Urs" pilLastName="Neu"/>)", "", ""},
    {"a key beyond the keys of the program", Way::Pilots,
     "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (3000000000, 'Max', 'Imal')",
     R"(<tblPilot pilPk="1" pilFirstName="Urs" pilLastName="Neu"/>)", "", ""},
    {"rows of only a key and values", Way::Pilots, "",
     R"(<tblPilot pilPk="9" pilSponsor="Z"/><tblPilot pilPk="5" pilNumber="40"/>)", "", "belongs to Eva Zeller"},
    {"a row of only a key and values and a row of its names", Way::Pilots, "",
     R"(<tblPilot pilPk="9" pilSponsor="Z"/><tblPilot pilPk="77" pilFirstName="Karl" pilLastName="Roth"/>)", "",
     "Karl Roth of the file"},
    {"birthdays that tell two apart, and a year alone", Way::Pilots, "",
     R"(<tblPilot pilPk="77" pilFirstName="Jürg" pilLastName="Müller" pilBirthday="02.01.1980"/>)"
     R"(<tblPilot pilPk="78" pilFirstName="Karl" pilLastName="Roth" pilBirthday="1980"/>)"
     R"(<tblPilot pilPk="79" pilFirstName="Jürg" pilLastName="Mueller" pilBirthday="01.01.1980" pilNumber="6"/>)",
     "", "a year alone"},
    {"two elements of one key", Way::Pilots, "",
     R"(<tblPilot pilPk="77" pilFirstName="Urs" pilLastName="Neu"/><tblPilot pilPk="77" pilSponsor="Q"/>)"
     R"(<tblPilot pilPk="1" pilFirstName="Hans" pilLastName="Meier"/><tblPilot pilPk="1" pilNumber="9"/>)",
     "", "Urs Neu"},
    {"a later element of a key naming another", Way::Pilots, "",
     R"(<tblPilot pilPk="9" pilSponsor="Q"/><tblPilot pilPk="9" pilFirstName="Eva" pilLastName="Zeller"/>)", "",
     "gives the key of pilot 1 (Karl Roth of the file)"},
    {"a tab, a letter beyond the plane, a name of digits", Way::Pilots,
     "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (13, 'Ida', '4711'), (14, 'Mia', 'Sonne \U0001F600')",
     R"(<tblPilot pilPk="77" pilFirstName="Anna" pilLastName="Berg&#9;" pilSponsor="T"/>)"
     R"(<tblPilot pilPk="78" pilFirstName="Ida" pilLastName="04711" pilSponsor="T"/>)"
     "<tblPilot pilPk=\"79\" pilFirstName=\"Mia\" pilLastName=\"SONNE \xf0\x9f\x98\x80\" pilSponsor=\"T\"/>",
     "", "Mia Sonne"},
    {"a list with its gliders, makers and attribute values", Way::Pilots, "",
     R"(<tblManufacturer manPk="30" manName="SKYWORKS"/><tblGlider gliPk="40" gliName="falcon 3" gliFAIClass="1" manPk="30"/>)"
     R"(<tblGlider gliPk="41" gliName="Falcon 4" gliFAIClass="1" manPk="30"/>)"
     R"(<tblAttribute attPk="60" attName="CLUB"/><tblAttributeValue avaPk="70" attPk="60" avaValue="adler"/>)"
     R"(<tblAttributeValue avaPk="71" attPk="60" avaValue="Falke"/>)"
     R"(<tblPilot pilPk="9" pilFirstName="Karl" pilLastName="Roth" gliPk="40" avaPk1="70"/>)"
     R"(<tblPilot pilPk="78" pilFirstName="Urs" pilLastName="Neu" gliPk="41" avaPk1="71"/>)"
     R"(<tblPilotAttribute patPk="1" pilPk="9" avaPk="70"/><tblPilotAttribute patPk="2" pilPk="78" avaPk="71"/>)",
     "", "Falcon 4"},
    {"a list with regions of no nation and of a nation", Way::Pilots, "",
     R"(<tblNation natPk="900" natName="Austria" natCode3="AUT"/>)"
     R"(<tblOrigin oriPk="51" natPk="" oriRegion="TIROL" oriRegionShort="T"/><tblOrigin oriPk="52" natPk="900" oriRegion="Wien"/>)"
     R"(<tblPilot pilPk="9" pilFirstName="Karl" pilLastName="Roth" oriPk="51"/>)"
     R"(<tblPilot pilPk="78" pilFirstName="Urs" pilLastName="Neu" oriPk="52"/>)",
     "", "Urs Neu"},
    {"a name too long for its column", Way::Pilots, "",
     R"(<tblPilot pilPk="77" pilFirstName="Urs" pilLastName="Neuneuneuneuneuneuneuneuneuneuneuneuneuneuneuneuneu"/>)"
     R"(<tblPilot pilPk="78" pilFirstName="Hans" pilLastName="Meier" pilSponsor="Y"/>)",
     "", "too small"},
    {"a rule another program gave the file", Way::Pilots,
     "CREATE UNIQUE INDEX uxSponsor ON tblPilot (pilSponsor)\nUPDATE tblPilot SET pilSponsor = 'Alpha' WHERE pilPk = 40",
     R"(<tblPilot pilPk="77" pilFirstName="Urs" pilLastName="Neu" pilSponsor="Alpha"/>)"
     R"(<tblPilot pilPk="9" pilFirstName="Karl" pilLastName="Roth" pilSponsor="Alpha"/>)",
     "", "UNIQUE"},
    {"an empty document", Way::Pilots, "", "<tblPilot/>", "", ""},
    {"one row", Way::Pilots, "", R"(<tblPilot pilPk="77" pilFirstName="Urs" pilLastName="Neu"/>)", "", "Urs Neu"},
    // Turnpoints, gliders, regions and attributes read alike.
    {"a turnpoint ID held under another name", Way::Turnpoints, "",
     R"(<tblTurnpoint trnPk="8" trnName="Hill Top" trnID="H1" trnPositionType="GEO"/>)", "",
     "belongs to Hill already"},
    {"a turnpoint ID as an umlaut spelled out", Way::Turnpoints, "",
     R"(<tblTurnpoint trnPk="8" trnName="Gruesch" trnID="GRUE" trnPositionType="GEO"/>)"
     R"(<tblTurnpoint trnPk="9" trnName="Weit" trnID="K9" trnPositionType="GEO"/>)",
     "", "belongs to Kamm already"},
    {"a whole database of regions of no nation, gliders and attribute values", Way::Database, "",
     R"(<tblAttribute attPk="60" attName="club"/><tblAttributeValue avaPk="70" attPk="60" avaValue="ADLER"/>)"
     R"(<tblOrigin oriPk="51" natPk="" oriRegion="TIROL" oriRegionShort="T"/>)"
     R"(<tblManufacturer manPk="30" manName="SKYWORKS"/><tblGlider gliPk="40" gliName="falcon 3" gliFAIClass="1" manPk="30"/>)"
     R"(<tblPilot pilPk="40" pilFirstName="Karl" pilLastName="Roth" gliPk="40" avaPk1="70" oriPk="51"/>)",
     "", ""},
    {"a tie of two turnpoints of no ID", Way::Turnpoints,
     "INSERT INTO tblTurnpoint (trnPk, trnName, trnID, trnPositionType) VALUES (21, 'Hill', NULL, 'GEO'), (22, 'HILL', '', 'GEO')",
     R"(<tblTurnpoint trnPk="8" trnName="Hill" trnPositionType="GEO" oriPk="" trnPositionAltitude="900"/>)", "",
     "Hill (ID H1"},
    {"a turnpoint of another position type and one of its ID", Way::Turnpoints, "",
     R"(<tblTurnpoint trnPk="8" trnName="Hill" trnID="H7" trnPositionType="UTM" oriPk=""/>)"
     R"(<tblTurnpoint trnPk="9" trnName="KAMM" trnID="k9" trnPositionType="GEO" oriPk="" trnPositionAltitude="900"/>)",
     "", "Kamm"},
    {"a whole database of a tie, left naming both", Way::Database,
     "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (15, 'Jan', 'Novak'), (16, 'Jan', 'Novák')",
     R"(<tblPilot pilPk="15" pilFirstName="Jan" pilLastName="NOVAK"/>)", "", "Jan Novak or Jan Novák"},
    {"a whole database whose results follow their pilots to the file's keys", Way::Database, "",
     R"(<tblTask tasPk="3" tasName="Day 1" tasResultsType="COMPUTED" tasTaskType="OPEN" tasNeedsComputing="0"/>)"
     R"(<tblPilot pilPk="40" pilFirstName="Karl" pilLastName="Roth" pilNumber="12"/>)"
     R"(<tblPilot pilPk="9" pilFirstName="Ida" pilLastName="Neu" pilNumber="77"/>)"
     R"(<tblResult resPk="1" pilPk="40" tasPk="3" resStatus="NYP"/><tblResult resPk="2" pilPk="9" tasPk="3" resStatus="NYP"/>)",
     "", "Ida Neu"},
    // The file's own export.
    {"the file's own export after corrections", Way::OwnExport, "", "",
     "UPDATE tblPilot SET pilLastName = 'Meyer', pilNumber = 3 WHERE pilPk = 1\n"
     "UPDATE tblTurnpoint SET trnName = 'Hügel' WHERE trnPk = 1",
     ""},
    {"the file's own export after a pilot renamed and another given his names", Way::OwnExport, "", "",
     "UPDATE tblPilot SET pilLastName = 'Meyer' WHERE pilPk = 1\n"
     "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName) VALUES (45, 'Hans', 'Meier')\n"
     "UPDATE tblTurnpoint SET trnName = 'Hügel', trnID = 'H9' WHERE trnPk = 1\n"
     "DELETE FROM tblPilot WHERE pilPk = 30",
     "the names of Hans Meier of the file"},
    {"the file's own export read as a pilot list after corrections", Way::OwnExportAsPilots, "", "",
     "UPDATE tblPilot SET pilLastName = 'Meyer', pilNumber = 3 WHERE pilPk = 1\n"
     "UPDATE tblPilot SET pilNumber = 5 WHERE pilPk = 40\n"
     "UPDATE tblPilot SET pilNumber = 41 WHERE pilPk = 5",
     "Hans Meier (was Hans Meyer"},
    {"the file's own export read as a turnpoint list after corrections", Way::OwnExportAsTurnpoints, "", "",
     "UPDATE tblTurnpoint SET trnName = 'Hügel', trnID = 'H9' WHERE trnPk = 1\n"
     "INSERT INTO tblTurnpoint (trnPk, trnName, trnID, trnPositionType) VALUES (25, 'Kamm', 'K9', 'GEO')",
     ""},
    {"the file's own export after keys given again", Way::OwnExport, "", "",
     "DELETE FROM tblPilot WHERE pilPk = 9\n"
     "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilNumber) VALUES (9, 'Ute', 'Vogt', 12)\n"
     "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilNumber) VALUES (41, 'Karl', 'Roth', 41)",
     "Karl Roth"},
};

// A new pilot's start number as a list may spell it, and the pilot of the file it is the number of
// once its column has read it (a whole number: "12.4" and "11.5" are 12), whom the refusal names.
const struct {
    const char* number;
    const char* holder;
} kNumbers[] = {
    {"12", "the start number '12' belongs to Karl Roth already"},
    {"12.0", "Karl Roth"},
    {"012", "Karl Roth"},
    {" 12", "Karl Roth"},
    {"1.2e1", "Karl Roth"},
    {"12.4", "Karl Roth"},
    {"11.5", "Karl Roth"},
    {"-0.4", "Otto Null"},
    {"12a", "\"12a\" does not fit the field 'pilNumber'"},
};

QString CountsTold(const ImportCounts& counts)
{
    QStringList lines;
    QStringList tables = counts.tables.keys();
    std::sort(tables.begin(), tables.end());
    for (const QString& table : std::as_const(tables)) {
        const modImportXML::TableCounts c = counts.tables.value(table);
        lines << QStringLiteral("%1: added %2, changed %3, rekeyed %4, unchanged %5; added [%6]; changed [%7]")
                     .arg(table)
                     .arg(c.added)
                     .arg(c.changed)
                     .arg(c.rekeyed)
                     .arg(c.unchanged)
                     .arg(c.addedNames.join(QStringLiteral("; ")), c.changedNames.join(QStringLiteral("; ")));
    }
    lines << QStringLiteral("left: ") + counts.leftRows.join(QStringLiteral("; "))
          << QStringLiteral("year alone: ") + counts.yearOnlyBirthdays.join(QStringLiteral("; "))
          << QStringLiteral("passed over: ") + counts.passedOverAttributeRows.join(QStringLiteral("; "));
    for (const auto& [table, rows] : counts.notRead)
        lines << QStringLiteral("not read: %1 %2").arg(table).arg(rows);
    return lines.join(QLatin1Char('\n'));
}

class NarrowedRead : public ExchangeFixture {
protected:
    void TearDown() override { modImportXML::detail::ReadTables(m_reading); }
    // The reading the test program was started with, given back after each case.
    const modImportXML::detail::TableReading m_reading = modImportXML::detail::ReadTables(modImportXML::detail::TableReading::ByCost);

    static void Statements(const CDatabase& db, const char* lines)
    {
        for (const QString& sql : QString::fromUtf8(lines).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            Exec(db, sql);
    }

    // The import of the case on the open file, read whole or not: what the director is told, and
    // every row of every table after it.
    static QString Outcome(CDatabase& db, Way way, const QString& document, bool whole)
    {
        using modImportXML::detail::TableReading;
        const TableReading before = modImportXML::detail::ReadTables(whole ? TableReading::EveryRow
                                                                           : TableReading::RowsOfDocument);
        QStringList told;
        // A tie is asked and the last record the question names taken, so that what follows it is
        // compared too.
        const modImportXML::TieQuestion ask = [&](const QString& row, const QStringList& records) {
            told << QStringLiteral("asked: %1 is %2").arg(row, records.join(QStringLiteral(" or ")));
            return TieAnswer{TieAnswer::Record, int(records.size()) - 1};
        };
        try {
            switch (way) {
            case Way::Pilots:
            case Way::OwnExportAsPilots: told << CountsTold(db.ImportPilotsFromXML(document, nullptr, ask)); break;
            case Way::Turnpoints:
            case Way::OwnExportAsTurnpoints: told << CountsTold(db.ImportTurnpointsFromXML(document, nullptr, ask)); break;
            case Way::Database:
            case Way::OwnExport: told << CountsTold(db.ImportDBFromXML(document, nullptr)); break;
            }
        } catch (const Error& e) {
            // The two copies are two files: the refusal names the file as "the file".
            told << QStringLiteral("refused (%1): %2").arg(e.Number()).arg(QString(e.Description()).replace(db.Path(), QStringLiteral("the file")));
        }
        modImportXML::detail::ReadTables(before);
        return told.join(QLatin1Char('\n')) + QStringLiteral("\n") + Rows(db);
    }

    // Every row of the tables an import writes, in key order.
    static QString Rows(const CDatabase& db)
    {
        QString rows;
        for (const char* table : {"tblAttribute", "tblAttributeValue", "tblOrigin", "tblTurnpoint", "tblManufacturer",
                                  "tblGlider", "tblPilot", "tblPilotAttribute", "tblTask", "tblResult"}) {
            Dao::Recordset rs = db.DatabaseObject().OpenRecordset(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(table),
                                                                  Dao::dbOpenSnapshot);
            for (; !rs.EOF_(); rs.MoveNext()) {
                rows += QLatin1String(table);
                for (int i = 0; i < rs.FieldCount(); ++i) {
                    const Variant v = rs.Fields(i).Value();
                    rows += QLatin1Char('|') + (v.IsNull() ? QStringLiteral("Null") : CStr(v));
                }
                rows += QLatin1Char('\n');
            }
            rs.Close();
        }
        return rows;
    }

    // The lines of a that b lacks and of b that a lacks.
    static std::string Difference(const QString& a, const QString& b)
    {
        const QStringList la = a.split(QLatin1Char('\n')), lb = b.split(QLatin1Char('\n'));
        std::string told;
        for (const QString& line : la)
            if (!lb.contains(line))
                told += "\n  narrowed: " + line.toStdString();
        for (const QString& line : lb)
            if (!la.contains(line))
                told += "\n  whole:    " + line.toStdString();
        return told;
    }

    // The case's file in two copies, narrowed.mdb and whole.mdb, opened; the document (the file's
    // own export, read by both copies as theirs).
    std::pair<std::unique_ptr<CDatabase>, std::unique_ptr<CDatabase>> Copies(const Case& c, QString& document)
    {
        std::unique_ptr<CDatabase> narrowed = NewFile(QStringLiteral("narrowed.mdb"));
        Statements(*narrowed, kFile);
        Statements(*narrowed, c.file);
        document = FilePath(QStringLiteral("in.xml"));
        if (c.way == Way::OwnExport || c.way == Way::OwnExportAsPilots || c.way == Way::OwnExportAsTurnpoints) {
            narrowed->ExportDB(document, enumDB4, enumExportXML, nullptr);
            Statements(*narrowed, c.since);
        } else {
            WriteFile(document, "<VEXAL>" + QByteArray(c.document) + "</VEXAL>");
        }
        narrowed->CloseDB();
        QFile::remove(FilePath(QStringLiteral("whole.mdb")));
        EXPECT_TRUE(QFile::copy(FilePath(QStringLiteral("narrowed.mdb")), FilePath(QStringLiteral("whole.mdb"))));
        narrowed->OpenDB();
        auto whole = std::make_unique<CDatabase>();
        whole->setPath(FilePath(QStringLiteral("whole.mdb")));
        whole->OpenDB();
        return {std::move(narrowed), std::move(whole)};
    }

    // before: what happens to each copy, open, before the import (its path given), and what of it
    // the director is told.
    using Before = std::function<QString(CDatabase&, const QString&)>;

    void ExpectAlike(const Case& c, const Before& before = {})
    {
        SCOPED_TRACE(c.name);
        QString document;
        auto [narrowed, whole] = Copies(c, document);
        const auto outcome = [&](CDatabase& db, bool readWhole) {
            const QString first = before ? before(db, db.Path()) + QLatin1Char('\n') : QString();
            return first + Outcome(db, c.way, document, readWhole);
        };
        const QString byNarrowing = outcome(*narrowed, false);
        const QString byWhole = outcome(*whole, true);
        EXPECT_TRUE(byNarrowing == byWhole) << Difference(byNarrowing, byWhole);
        if (*c.told)
            EXPECT_TRUE(byWhole.contains(QString::fromUtf8(c.told)) && byNarrowing.contains(QString::fromUtf8(c.told)))
                << "the two do not both tell '" << c.told << "'; read whole it was:\n"
                << byWhole.left(byWhole.indexOf(QStringLiteral("\ntbl"))).toStdString();
        narrowed->CloseDB();
        whole->CloseDB();
        for (const char* name : {"narrowed.mdb", "whole.mdb"})
            ::chmod(QFile::encodeName(FilePath(QLatin1String(name))).constData(), 0644);
        QFile::remove(FilePath(QStringLiteral("narrowed.mdb")));
        QFile::remove(FilePath(QStringLiteral("whole.mdb")));
    }
};

TEST_F(NarrowedRead, EveryRowIsDecidedAndToldAsByTheReadingOfEveryRow)
{
    for (const Case& c : kCases)
        ExpectAlike(c);
}

TEST_F(NarrowedRead, ANumberMeetsItsHolderHoweverTheListSpellsIt)
{
    for (const auto& n : kNumbers) {
        const QByteArray name = QByteArray("the number '") + n.number + "'";
        const QByteArray row = QByteArray(R"(<tblPilot pilPk="77" pilFirstName="Urs" pilLastName="Neu" pilNumber=")")
            + n.number + R"("/>)";
        ExpectAlike({name.constData(), Way::Pilots, "", row.constData(), "", n.holder});
    }
}

} // namespace

namespace {

// What comes before a list is read: another program's changes to the file since it was opened,
// another import in the same copy, refused or taken, and this copy's own writes. The search keys
// the narrowed reading finds rows by are the file's as it then stands.
const struct {
    const char* name;
    const char* first;      // a list imported then, whatever becomes of it; "" for none
    const char* elsewhere;  // statements another program runs on the file first, one a line; "" for none
    const char* document;
    const char* told;
    const char* here;       // statements this copy runs last, one a line; "" for none
} kBefore[] = {
    {"this copy's own writes just before: a key given anew, a rename, a key given again, a table emptied and filled",
     "", "",
     R"(<tblPilot pilPk="77" pilFirstName="Karl" pilLastName="Roth" pilSponsor="Y"/>)"
     R"(<tblPilot pilPk="78" pilFirstName="Hans" pilLastName="Berg" pilIDGlobal="CH-2"/>)"
     R"(<tblPilot pilPk="79" pilFirstName="Ute" pilLastName="Vogt" pilNumber="41"/>)",
     "Ute Vogt (number 40 → 41)",
     "UPDATE tblPilot SET pilPk = 99 WHERE pilPk = 9\n"
     "UPDATE tblPilot SET pilLastName = 'Berg' WHERE pilPk = 1\n"
     "CREATE TEMP TABLE keep AS SELECT * FROM tblPilot\n"
     "DELETE FROM tblPilot\n"
     "INSERT INTO tblPilot SELECT * FROM temp.keep\n"
     "DROP TABLE temp.keep\n"
     "DELETE FROM tblPilot WHERE pilPk = 40\n"
     "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilNumber) VALUES (40, 'Ute', 'Vogt', 40)"},
    {"a list refused after renaming a pilot, then his old names",
     R"(<tblPilot pilPk="77" pilFirstName="Hans" pilLastName="Zed" pilIDGlobal="CH-2"/>)"
     R"(<tblPilot pilPk="78" pilFirstName="Urs" pilLastName="Neu" pilNumber="12"/>)",
     "", R"(<tblPilot pilPk="77" pilFirstName="Hans" pilLastName="Meier" pilSponsor="Y"/>)", "Hans Meier (sponsor", ""},
    {"a list that added pilots, then the same list again", R"(<tblPilot pilPk="77" pilFirstName="Urs" pilLastName="Neu" pilNumber="70"/>)"
     R"(<tblPilot pilPk="78" pilFirstName="Ida" pilLastName="Neu" pilIDGlobal="AT-9"/>)",
     "", R"(<tblPilot pilPk="77" pilFirstName="Urs" pilLastName="Neu" pilNumber="70"/>)"
     R"(<tblPilot pilPk="78" pilFirstName="Ida" pilLastName="Neumann" pilIDGlobal="AT-9"/>)",
     "Ida Neumann (was Ida Neu", ""},
    {"names another program changed, then a list refused, then the new names",
     R"(<tblPilot pilPk="77" pilFirstName="Urs" pilLastName="Neu" pilNumber="12"/>)",
     "UPDATE tblPilot SET pilLastName = 'Zed' WHERE pilPk = 1",
     R"(<tblPilot pilPk="77" pilFirstName="Hans" pilLastName="Zed" pilSponsor="Y"/>)"
     R"(<tblPilot pilPk="78" pilFirstName="Hans" pilLastName="Meier"/>)",
     "Hans Zed (sponsor", ""},
    {"names another program changed since the open", "",
     "UPDATE tblPilot SET pilLastName = 'Zed' WHERE pilPk = 1\n"
     "UPDATE tblPilot SET pilIDGlobal = 'AT-5', pilNumber = 77 WHERE pilPk = 9\n"
     "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilNumber) VALUES (60, 'Lea', 'Kurz', 60)",
     R"(<tblPilot pilPk="77" pilFirstName="Hans" pilLastName="Zed" pilSponsor="Y"/>)"
     R"(<tblPilot pilPk="78" pilFirstName="Karl" pilLastName="Roth" pilIDGlobal="05"/>)"
     R"(<tblPilot pilPk="79" pilFirstName="Lea" pilLastName="Kurz" pilNumber="77"/>)"
     R"(<tblPilot pilPk="80" pilFirstName="Eva" pilLastName="Zeller" pilNumber="60"/>)",
     "the start number '77' belongs to Karl Roth already", ""},
};

} // namespace

TEST_F(NarrowedRead, AListIsReadByTheSearchKeysOfTheFileAsItNowStands)
{
    for (const auto& b : kBefore) {
        const Before before = [&](CDatabase& db, const QString& path) {
            QString told;
            if (*b.elsewhere) {
                Dao::Database other = Dao::OpenDatabase(path);
                for (const QString& sql : QString::fromUtf8(b.elsewhere).split(QLatin1Char('\n')))
                    other.Execute(sql);
                other.Close();
            }
            if (*b.first) {
                const QString first = FilePath(QStringLiteral("first.xml"));
                WriteFile(first, "<VEXAL>" + QByteArray(b.first) + "</VEXAL>");
                try {
                    told = CountsTold(db.ImportPilotsFromXML(first, nullptr));
                } catch (const Error& e) {
                    told = e.Description();
                }
            }
            Statements(db, b.here);
            return told;
        };
        ExpectAlike({b.name, Way::Pilots, "", b.document, "", b.told}, before);
    }
}

// A file this copy may not write refuses a list alike, however it reads it.
TEST_F(NarrowedRead, AWriteProtectedFileRefusesAListAlike)
{
    const Before protect = [&](CDatabase& db, const QString& path) {
        db.CloseDB();
        ::chmod(QFile::encodeName(path).constData(), 0444);
        db.OpenDB();
        return db.ReadOnlyHere() ? QStringLiteral("read only") : QStringLiteral("writable");
    };
    ExpectAlike({"write-protected", Way::Pilots, "",
                 R"(<tblPilot pilPk="77" pilFirstName="Hans" pilLastName="Meier" pilNumber="40"/>)"
                 R"(<tblPilot pilPk="78" pilFirstName="Urs" pilLastName="Neu"/>)",
                 "", "read only"},
                protect);
}

// A list of 20,000 pilots into a file of 5,000 (keys with gaps): a third of its rows of a pilot's
// names, a third renamed and found by the ID, a third of only a key and values, the rest new under
// keys the file gives others. Bound as one array each, the keys, names and numbers narrow alike.
TEST_F(NarrowedRead, AListOfTwentyThousandKeysIsDecidedAlike)
{
    constexpr int kFilePilots = 5000, kRows = 20000;
    QByteArray file = "INSERT INTO tblPilot (pilPk, pilFirstName, pilLastName, pilIDGlobal, pilNumber) "
                      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < "
        + QByteArray::number(kFilePilots)
        + ") SELECT 100 + 2 * i, 'Vor' || (i % 50), 'Pilot' || i, 'ID' || i, 1000 + i FROM n";
    QByteArray rows;
    for (int i = 1; i <= kRows; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray key = QByteArray::number(100 + 2 * i), other = QByteArray::number(900000 + i);
        if (i > kFilePilots)
            rows += R"(<tblPilot pilPk=")" + key + R"(" pilFirstName="Neu" pilLastName="Pilot)" + n
                + R"(" pilNumber=")" + QByteArray::number(100000 + i) + R"("/>)";
        else if (i % 3 == 0)
            rows += R"(<tblPilot pilPk=")" + other + R"(" pilFirstName="Vor)" + QByteArray::number(i % 50) + R"(" pilLastName="PILOT)" + n
                + R"(" pilSponsor="S"/>)";
        else if (i % 3 == 1)
            rows += R"(<tblPilot pilPk=")" + other + R"(" pilFirstName="Vor)" + QByteArray::number(i % 50) + R"(" pilLastName="Renamed)" + n
                + R"(" pilIDGlobal="00ID)" + n + R"("/>)";
        else
            rows += R"(<tblPilot pilPk=")" + key + R"(" pilSponsor="K"/>)";
    }
    ExpectAlike({"20,000 keys", Way::Pilots, file.constData(), rows.constData(), "", "Neu Pilot20000"});
}
