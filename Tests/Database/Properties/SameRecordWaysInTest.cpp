// One table of spellings against every way a name enters a file through the data store: each
// row spells the file's pilots, attributes and turnpoints as another source would (capitals,
// ASCII, the export's umlauts, decomposed letters, blanks of every kind, leading zeros, a rename
// with and without the ID); each column brings them in one way. Whether a way takes a record,
// adds one or refuses the whole, every cell ends with a file whose records the handlers can all
// save again: no two records the handler calls the same, no number or ID held twice, and the
// pilots' attribute values where they were.
#include "Competitions.h"

#include "../Exchange/ExchangeFixture.h"

#include <SoundFiles.h>

#include <QRegularExpression>

#include <functional>

using namespace Automation;
using namespace VXDatabase;
using namespace Competitions;

namespace {

// How a row spells a text: a name, or an ID.
struct SpellingRow {
    const char* name;
    std::function<QString(const QString&)> name_;
    std::function<QString(const QString&)> id;
};

QString Same(const QString& text)
{
    return text;
}

const SpellingRow kRows[] = {
    {"as stored", Same, Same},
    {"in capitals", [](const QString& t) { return t.toUpper(); }, [](const QString& t) { return t.toUpper(); }},
    {"in ASCII without diacritics", [](const QString& t) { return WithoutDiacritics(t).toUpper(); }, Same},
    {"as the export spells it", [](const QString& t) { return modTools::SpelledOut(t); }, Same},
    {"decomposed", [](const QString& t) { return t.normalized(QString::NormalizationForm_D); },
     [](const QString& t) { return t.normalized(QString::NormalizationForm_D); }},
    {"between plain blanks", [](const QString& t) { return QStringLiteral(" \t") + t + QStringLiteral("  "); },
     [](const QString& t) { return QLatin1Char(' ') + t + QLatin1Char(' '); }},
    {"between other blanks",
     [](const QString& t) { return QChar(0x3000) + t + QChar(0x200B) + QChar(0xA0); },
     [](const QString& t) { return QChar(0x2009) + t + QChar(0xFEFF); }},
    {"with leading zeros in the ID", Same, [](const QString& t) { return t.isEmpty() ? t : QStringLiteral("00") + t; }},
    {"renamed, with the ID", [](const QString& t) { return t + QStringLiteral("-Hug"); }, Same},
    {"renamed, without the ID", [](const QString& t) { return t + QStringLiteral("-Hug"); },
     [](const QString&) { return QString(); }},
};

// The file of every cell: three pilots (one without an ID, one whose ID has leading zeros), two
// attributes with a value of each held in the competition's slots, two turnpoints, one task.
const Competition kFile = {
    {{"Jürg", "Müller", "CH-7", "früh", 1, 1}, {"Jiří", "Dvořák", "0123", "", 2, -1}, {"Łukasz", "Wróbel", "", "", 3, 0}},
    {{"Grüsch", "GRU", 1}, {"Kobala Šentviška", "KOB", 0}}};

const char* const kAttributes[] = {"Schüler", "Club"};

void FillFile(CDatabase& db)
{
    Fill(db, kFile);
    CDataObjectPtr competition = db.GetDataObject(QStringLiteral("doCompetition"), 1);
    competition->Fields("attName1")->setValue(Variant(QString::fromUtf8(kAttributes[0])));
    competition->Fields("attName2")->setValue(Variant(QString::fromUtf8(kAttributes[1])));
    db.UpdateDataObject(*competition, enumOverwriteRaiseError);
    CDataObjectPtr pilot = db.GetDataObject(QStringLiteral("doPilot"), 1);
    pilot->Fields("avaValue1")->setValue(Variant(QString::fromUtf8("Mädchen")));
    pilot->Fields("avaValue2")->setValue(Variant(QString::fromUtf8("Flugclub Adler")));
    db.UpdateDataObject(*pilot, enumOverwriteRaiseError);
}

class WayScratch : public ExchangeFixture {
public:
    using ExchangeFixture::FilePath;
    using ExchangeFixture::NewFile;
    using ExchangeFixture::Value;
    using ExchangeFixture::WriteFile;
    void TestBody() override {}
};

QString Attribute(const char* name, const QString& value)
{
    return QStringLiteral(" %1=\"%2\"").arg(QLatin1String(name), value.toHtmlEscaped());
}

// The attribute values of an XML document respelled: each attribute named is given the row's
// spelling of its value.
QString Respelled(QString document, const SpellingRow& row, const QStringList& names, const QStringList& ids)
{
    for (const auto& [attributes, spell] :
         {std::pair{names, row.name_}, std::pair{ids, row.id}}) {
        for (const QString& attribute : attributes) {
            const QRegularExpression pattern(QStringLiteral("\\b%1=\"([^\"]*)\"").arg(attribute));
            QString out;
            qsizetype at = 0;
            for (auto match = pattern.globalMatch(document); match.hasNext();) {
                const QRegularExpressionMatch m = match.next();
                out += document.mid(at, m.capturedStart() - at) + attribute + QStringLiteral("=\"")
                       + spell(m.captured(1)).toHtmlEscaped() + QLatin1Char('"');
                at = m.capturedEnd();
            }
            document = out + document.mid(at);
        }
    }
    return document;
}

// The pilots of the file as a source spells them, each a record to bring in.
std::vector<CDataObjectPtr> SpelledPilots(CDatabase& into, const SpellingRow& row)
{
    std::vector<CDataObjectPtr> pilots;
    for (const Pilot& p : kFile.pilots) {
        CDataObjectPtr pilot = into.CreateDataObject(QStringLiteral("doPilot"));
        pilot->Fields("pilFirstName")->setValue(Variant(row.name_(Q(p.first))));
        pilot->Fields("pilLastName")->setValue(Variant(row.name_(Q(p.last))));
        const QString id = row.id(Q(p.id));
        pilot->Fields("pilIDGlobal")->setValue(id.isEmpty() ? Variant::Null() : Variant(id));
        pilot->Fields("pilNumber")->setValue(Variant(int32_t(p.number)));
        pilots.push_back(pilot);
    }
    return pilots;
}

// What of the file no handler would save again, or what of it was lost: the empty text when
// the file is sound.
std::string Unsound(CDatabase& db)
{
    QStringList faults = SoundFiles::Faults(db);
    for (const char* type : {"doAttribute", "doAttributeValue"}) {
        const QString table = QLatin1String(type) == QLatin1String("doAttribute") ? QStringLiteral("tblAttribute")
                                                                                : QStringLiteral("tblAttributeValue");
        Dao::Recordset rs = db.DatabaseObject().OpenRecordset(QStringLiteral("SELECT * FROM ") + table,
                                                             Dao::dbOpenSnapshot);
        QList<int32_t> keys;
        for (; !rs.EOF_(); rs.MoveNext())
            keys << CLng(rs.Fields(0).Value());
        rs.Close();
        for (int32_t key : keys)
            try {
                CDataObjectPtr dobj = db.GetDataObject(QLatin1String(type), key);
                db.UpdateDataObject(*dobj, enumOverwriteRaiseError);
            } catch (const Error& e) {
                faults << QStringLiteral("%1 %2: %3").arg(QLatin1String(type)).arg(key).arg(e.Description());
            }
    }
    return faults.join(QStringLiteral("; ")).toStdString();
}

// Runs one way in, which may refuse: a refusal is the way's own answer, not a fault of the cell.
void Refusable(const std::function<void()>& wayIn)
{
    try {
        wayIn();
    } catch (const Error&) {
    }
}

struct WayIn {
    const char* name;
    // Brings the row's spellings in; answers a fault it finds beyond the file's soundness.
    std::function<std::string(WayScratch&, CDatabase&, const SpellingRow&)> bring;
};

const QStringList kPilotNames{"pilFirstName", "pilLastName", "LastName"};
const QStringList kPilotIDs{"pilIDGlobal"};

const WayIn kWaysIn[] = {
    {"the record form",
     [](WayScratch&, CDatabase& db, const SpellingRow& row) {
         for (const CDataObjectPtr& pilot : SpelledPilots(db, row))
             Refusable([&] { db.AddDataObject(*pilot, enumOverwriteRaiseError); });
         for (const auto& [key, stored] : Turnpoints(db)) {
             CDataObjectPtr turnpoint = db.GetDataObject(QStringLiteral("doTurnpoint"), key);
             turnpoint->Fields("trnName")->setValue(Variant(row.name_(stored.name)));
             const QString id = row.id(stored.id);
             turnpoint->Fields("trnID")->setValue(id.isEmpty() ? Variant::Null() : Variant(id));
             turnpoint->Item(1)->setValue(Variant::Null());
             Refusable([&] { db.AddDataObject(*turnpoint, enumOverwriteRaiseError); });
         }
         return std::string();
     }},
    {"the competition's attribute boxes",
     [](WayScratch&, CDatabase& db, const SpellingRow& row) {
         CDataObjectPtr competition = db.GetDataObject(QStringLiteral("doCompetition"), 1);
         for (int slot = 1; slot <= 2; ++slot)
             competition->Fields(QStringLiteral("attName%1").arg(slot))
                 ->setValue(Variant(row.name_(QString::fromUtf8(kAttributes[slot - 1]))));
         Refusable([&] { db.UpdateDataObject(*competition, enumOverwriteRaiseError); });
         // A pilot saved with values of the attributes as the boxes name them.
         CDataObjectPtr pilot = db.GetDataObject(QStringLiteral("doPilot"), 2);
         pilot->Fields("avaValue1")->setValue(Variant(row.name_(QString::fromUtf8("Mädchen"))));
         Refusable([&] { db.UpdateDataObject(*pilot, enumOverwriteRaiseError); });
         // The boxes naming the attributes as another spelling leave Jürg Müller his values.
         if (QByteArray(row.name).startsWith("renamed"))
             return std::string();
         const Variant held = WayScratch::Value(
             db, QStringLiteral("SELECT count(*) FROM tblPilot WHERE pilPk = 1 AND avaPk1 IS NOT NULL AND avaPk2 IS NOT NULL"));
         return CLng(held) == 1 ? std::string() : std::string("Jürg Müller lost his attribute values");
     }},
    {"the wizard's attribute page and its take-over of the catalogue",
     [](WayScratch& scratch, CDatabase&, const SpellingRow& row) {
         // The catalogue holds the attributes as stored; the new file names them as the row spells.
         {
             std::unique_ptr<CDatabase> catalogue = scratch.NewFile(QStringLiteral("values.mdb"), enumFileCatalog);
             Exec(*catalogue, QStringLiteral("INSERT INTO tblAttribute (attPk, attName) VALUES (1, 'Schüler'), (2, 'Club')"));
             Exec(*catalogue, QStringLiteral("INSERT INTO tblAttributeValue (attPk, avaValue) VALUES (1, 'Mädchen'), "
                                             "(1, 'Bub'), (2, 'Flugclub Adler')"));
             catalogue->CloseDB();
         }
         std::unique_ptr<CDatabase> made = scratch.NewFile(QStringLiteral("wizard.mdb"));
         CDataObjectPtr competition = made->GetDataObject(QStringLiteral("doCompetition"), 1);
         for (int slot = 1; slot <= 2; ++slot)
             competition->Fields(QStringLiteral("attName%1").arg(slot))
                 ->setValue(Variant(row.name_(QString::fromUtf8(kAttributes[slot - 1]))));
         Refusable([&] {
             made->AddDataObject(*competition, enumOverwriteRaiseError);
             made->InsertCatalogFrom(scratch.FilePath(QStringLiteral("values.mdb")));
         });
         const std::string fault = Unsound(*made);
         return fault.empty() ? fault : "the new file: " + fault;
     }},
    {"the wizard's catalogue page",
     [](WayScratch& scratch, CDatabase& db, const SpellingRow& row) {
         std::unique_ptr<CDatabase> catalogue = scratch.NewFile(QStringLiteral("catalogue.mdb"), enumFileCatalog);
         Competition respelled = kFile;
         respelled.pilots.clear();
         for (Turnpoint& t : respelled.turnpoints) {
             t.name = row.name_(Q(t.name)).toStdString();
             t.id = row.id(Q(t.id)).toStdString();
         }
         Fill(*catalogue, respelled);
         const QList<int32_t> keys{1, 2};
         catalogue->CloseDB();
         Refusable([&] {
             db.InsertDataObjectsFrom(QStringLiteral("doTurnpoint"), scratch.FilePath(QStringLiteral("catalogue.mdb")),
                                      keys, nullptr, nullptr, {"number %s %s", "id %s %s", "turnpoint %s %s"});
         });
         return std::string();
     }},
    {"the whole-database import",
     [](WayScratch& scratch, CDatabase& db, const SpellingRow& row) {
         const QString path = scratch.FilePath(QStringLiteral("export.xml"));
         db.ExportDB(path, enumDB4, enumExportXML, nullptr, true);
         const QString document = Respelled(QString::fromUtf8(Contents(path)), row,
                                            kPilotNames + QStringList{"trnName", "attName", "avaValue"},
                                            kPilotIDs + QStringList{"trnID"});
         WayScratch::WriteFile(path, document.toUtf8());
         Refusable([&] { db.ImportDBFromXML(path, nullptr); });
         return std::string();
     }},
    {"the pilot import",
     [](WayScratch& scratch, CDatabase& db, const SpellingRow& row) {
         QString rows;
         int key = 700;
         for (const CDataObjectPtr& pilot : SpelledPilots(db, row)) {
             rows += QStringLiteral("<tblPilot") + Attribute("pilPk", QString::number(++key));
             for (const char* field : {"pilFirstName", "pilLastName", "pilIDGlobal", "pilNumber"})
                 if (!pilot->Fields(field)->Value().IsNull())
                     rows += Attribute(field, CStr(pilot->Fields(field)->Value()));
             rows += QStringLiteral("/>");
         }
         const QString path = scratch.FilePath(QStringLiteral("pilots.xml"));
         WayScratch::WriteFile(path, (QStringLiteral("<VEXAL><tblPilot>") + rows + QStringLiteral("</tblPilot></VEXAL>")).toUtf8());
         Refusable([&] { db.ImportPilotsFromXML(path, nullptr); });
         return std::string();
     }},
    {"the turnpoint import",
     [](WayScratch& scratch, CDatabase& db, const SpellingRow& row) {
         const QString path = scratch.FilePath(QStringLiteral("export.xml"));
         db.ExportDB(path, enumDB4, enumExportXML, nullptr, false);
         // The document's turnpoints and what they name, respelled.
         QString document = QString::fromUtf8(Contents(path));
         document = Respelled(document, row, {"trnName"}, {"trnID"});
         WayScratch::WriteFile(path, document.toUtf8());
         Refusable([&] { db.ImportTurnpointsFromXML(path, nullptr); });
         return std::string();
     }},
    {"the text import",
     [](WayScratch& scratch, CDatabase& db, const SpellingRow& row) {
         QString text = QStringLiteral("[Vexal-Import]\r\nVersion=3\r\n");
         int section = 0;
         for (const CDataObjectPtr& pilot : SpelledPilots(db, row)) {
             text += QStringLiteral("[doPilot-%1]\r\n").arg(++section);
             for (const char* field : {"pilFirstName", "pilLastName", "pilIDGlobal", "pilNumber"})
                 if (!pilot->Fields(field)->Value().IsNull())
                     text += QStringLiteral("%1=%2\r\n").arg(QLatin1String(field), CStr(pilot->Fields(field)->Value()));
         }
         const QString path = scratch.FilePath(QStringLiteral("pilots.txt"));
         WayScratch::WriteFile(path, text.toUtf8());
         ProgressDouble progress;
         Refusable([&] { db.ImportFromIniText(path, scratch.FilePath(QStringLiteral("import.log")), progress); });
         return std::string();
     }},
    {"the waypoint import",
     [](WayScratch& scratch, CDatabase& db, const SpellingRow& row) {
         QByteArray lines;
         int i = 0;
         for (const auto& [key, stored] : Turnpoints(db)) {
             const CDataObjectPtr turnpoint = db.GetDataObject(QStringLiteral("doTurnpoint"), key);
             lines += QStringLiteral("%1,%2,%3,%4,45488.5000000, 0, 1, 3, 0, 65535,, 0, 0, 0,%5, 6, 0,17\r\n")
                          .arg(++i)
                          .arg(row.name_(stored.name))
                          .arg(CDbl(turnpoint->Fields("trnPositionLatitudeDecimal")->Value()), 0, 'f', 6)
                          .arg(CDbl(turnpoint->Fields("trnPositionLongitudeDecimal")->Value()), 0, 'f', 6)
                          .arg(qRound(CDbl(turnpoint->Fields("trnPositionAltitude")->Value()) / 0.3048))
                          .toUtf8();
         }
         const QString path = scratch.FilePath(QStringLiteral("waypoints.wpt"));
         WayScratch::WriteFile(path, "OziExplorer Waypoint File Version 1.1\r\nWGS 84\r\nReserved 2\r\ngarmin\r\n" + lines);
         OverwriteDouble question;
         question.answers = {modWaypoint::Overwrite::Replace};
         Refusable([&] { db.ImportTurnpointsFromWPT(path, nullptr, question.Question()); });
         return std::string();
     }},
    {"the task-result document",
     [](WayScratch& scratch, CDatabase& db, const SpellingRow& row) {
         const QString path = scratch.FilePath(QStringLiteral("results.xml"));
         db.ExportTaskResult(path, 1, enumExportXML, nullptr);
         WayScratch::WriteFile(path, Respelled(QString::fromUtf8(Contents(path)), row, kPilotNames, kPilotIDs).toUtf8());
         Refusable([&] { db.ImportTaskResultFromXML(path, nullptr); });
         return std::string();
     }},
    {"the paste and the drag",
     [](WayScratch& scratch, CDatabase& db, const SpellingRow& row) {
         Competition respelled = kFile;
         for (Pilot& p : respelled.pilots) {
             p.first = row.name_(Q(p.first)).toStdString();
             p.last = row.name_(Q(p.last)).toStdString();
             p.id = row.id(Q(p.id)).toStdString();
         }
         for (Turnpoint& t : respelled.turnpoints) {
             t.name = row.name_(Q(t.name)).toStdString();
             t.id = row.id(Q(t.id)).toStdString();
         }
         {
             std::unique_ptr<CDatabase> source = scratch.NewFile(QStringLiteral("source.mdb"));
             Fill(*source, respelled);
             source->CloseDB();
         }
         const QStringList messages{"number %s %s", "id %s %s", "turnpoint %s %s"};
         const QString source = scratch.FilePath(QStringLiteral("source.mdb"));
         Refusable([&] {
             db.InsertDataObjectsFrom(QStringLiteral("doPilot"), source, {1, 2, 3}, nullptr, nullptr, messages);
         });
         Refusable([&] {
             db.InsertDataObjectsFrom(QStringLiteral("doTurnpoint"), source, {1, 2}, nullptr, nullptr, messages);
         });
         return std::string();
     }},
};

} // namespace

TEST(SameRecordWaysIn, EverySpellingByEveryWayInLeavesASoundFile)
{
    for (const WayIn& way : kWaysIn)
        for (const SpellingRow& row : kRows) {
            SCOPED_TRACE(std::string(way.name) + ", " + row.name);
            WayScratch scratch;
            std::unique_ptr<CDatabase> db = scratch.NewFile(QStringLiteral("c.mdb"));
            FillFile(*db);
            ASSERT_EQ(Unsound(*db), "") << "before";
            try {
                EXPECT_EQ(way.bring(scratch, *db, row), "");
            } catch (const Error& e) {
                ADD_FAILURE() << e.Description().toStdString();
                continue;
            }
            EXPECT_EQ(Unsound(*db), "");
        }
}
