// The walk's exchange of records between files: pilots copied through the clipboard into a second
// file, the whole database written as an XML document and read into new files, and a waypoint file
// of another program read into the catalogue.
#include "CompetitionWalk.h"

#include "CompetitionMDIForm.h"
#include "MainForm.h"

#include <CDatabase.h>
#include <CIntelliListView.h>

#include <Dao/Recordset.h>

#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>
#include <QTreeWidget>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>

namespace EndToEnd {

using Automation::Variant;

namespace {

QString Quoted(QString text)
{
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The pilots copied: the names with apostrophes and letters beyond ASCII among them.
const QList<int>& CopiedPilots()
{
    static const QList<int> pilots = {0, 1, 2, 3, 5, 11};
    return pilots;
}

// Makes the window the active one of the workspace, as a click on its title does.
void Activate(MainForm& frame, CompetitionMDIForm& window)
{
    auto* sub = qobject_cast<QMdiSubWindow*>(window.parentWidget());
    ASSERT_TRUE(sub);
    frame.Workspace()->setActiveSubWindow(sub);
    Settle();
    ASSERT_EQ(frame.ActiveCompetitionWindow(), &window);
}

// A click on the list's row, with Ctrl held for every row after the first, as the user picks
// several records.
void ClickRow(QTreeWidget* list, QTreeWidgetItem* item, bool add)
{
    list->scrollToItem(item);
    const QRect rect = list->visualItemRect(item);
    ASSERT_TRUE(rect.isValid());
    QTest::mouseClick(list->viewport(), Qt::LeftButton, add ? Qt::ControlModifier : Qt::NoModifier, rect.center());
}

QTreeWidgetItem* RowOf(QTreeWidget* list, const QString& text)
{
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = list->topLevelItem(i);
        for (int column = 0; column < list->columnCount(); ++column) {
            if (item->text(column) == text)
                return item;
        }
    }
    return nullptr;
}

bool Enabled(MainForm& frame, const char* command)
{
    QAction* item = frame.findChild<QAction*>(QLatin1String(command));
    return item && item->isEnabled();
}

// One of the main window's imports through its dialog: the source and the target typed, OK; a
// target that exists is asked about (the conversion replaces it, the imports add to it), and
// Yes goes on.
void RunImport(ModalScript& script, MainForm& frame, const char* command, const char* dialog, const QString& source,
               const QString& target, const QString& told = QString())
{
    script.Expect(QLatin1String(dialog), [source, target](QWidget* form) {
        Type(form, "txtImportPath", source);
        Type(form, "txtOutputPath", target);
        Click(form, "cmdOK");
    });
    if (QFileInfo::exists(target))
        script.ExpectMessage(QStringLiteral("Yes"), QStringLiteral("database file"));
    // What the import added to the file, told at its end.
    if (!told.isEmpty())
        script.ExpectMessage(QStringLiteral("OK"), told);
    ASSERT_TRUE(Enabled(frame, command)) << command;
    frame.RunMenuCommand(QLatin1String(command));
    Settle();
}

// The exchange document spells the German letters out, so that any reader of the document can
// take them; the import gets them spelled out.
QString SpelledOut(QString text)
{
    static const std::pair<QChar, const char*> letters[] = {
        {QChar(0x00E4), "ae"}, {QChar(0x00C4), "Ae"}, {QChar(0x00F6), "oe"}, {QChar(0x00D6), "Oe"},
        {QChar(0x00FC), "ue"}, {QChar(0x00DC), "Ue"}, {QChar(0x00DF), "ss"},
    };
    for (const auto& [letter, spelling] : letters)
        text.replace(letter, QLatin1String(spelling));
    return text;
}

// A value as the document carries it: texts with the letters spelled out, numbers to the
// fifteen digits their text keeps. The document writes Null as the empty text and reads the
// empty text back as Null, so the two are one value here.
QString Carried(const Variant& value)
{
    if (value.IsNull() || (value.Type() == Automation::VarType::String && value.StringValue().isEmpty()))
        return QStringLiteral("<Null>");
    if (value.Type() == Automation::VarType::String)
        return QStringLiteral("'") + SpelledOut(Automation::CStr(value)) + QLatin1Char('\'');
    return Automation::CStr(value);
}

// Every row of the table by its key (the first column), each a line of column=value.
std::map<QString, QString> Rows(const Dao::Database& db, const QString& table, const QStringList& notCarried)
{
    std::map<QString, QString> rows;
    Dao::Recordset rs = db.OpenRecordset(QStringLiteral("SELECT * FROM ") + table, Dao::dbOpenSnapshot);
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList line;
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const Dao::Field field = rs.Fields(i);
            if (notCarried.contains(field.Name()))
                continue;
            // A result read from the document starts with latitude 0, which the document's row
            // leaves as it is when the result has no landing.
            const bool startsAtZero = table == QLatin1String("tblResult") && field.Value().IsNull() &&
                                      field.Name() == QLatin1String("resPositionLatitudeDecimal");
            line << field.Name() + QLatin1Char('=') + (startsAtZero ? QStringLiteral("0") : Carried(field.Value()));
        }
        rows[Automation::CStr(rs.Fields(0).Value())] = line.join(QStringLiteral(", "));
    }
    rs.Close();
    return rows;
}

// The tables of the exchange document. A few columns stay behind: the degrees, minutes and
// seconds of a turnpoint (the decimal position is carried, and the forms derive them from it),
// the region of an origin and the angle of a task turnpoint, and the file's own type and version
// (tblDatabaseInfo), which the new file has from its template.
const QStringList kExchangeTables = {
    "tblAttribute", "tblAttributeValue", "tblGeoDate", "tblNation", "tblOrigin", "tblTurnpoint",
    "tblManufacturer", "tblGlider", "tblReportString", "tblFormulaCompetition", "tblCompetition", "tblPilot",
    "tblPilotAttribute", "tblFormulaTask", "tblResult", "tblTask", "tblTaskTurnpoint", "tblTeamScoring"};
const QStringList kNotCarried = {"trnPositionLatitudeDegree", "trnPositionLatitudeMinute", "trnPositionLatitudeSecond",
                                 "trnPositionLongitudeDegree", "trnPositionLongitudeMinute",
                                 "trnPositionLongitudeSecond", "oriRegion", "oriRegionShort", "ttpAngle"};

// Each table of `tables` holds in `copy` the rows it holds in `original`, value by value as the
// document carries them.
void ExpectTablesEqual(const Dao::Database& original, const Dao::Database& copy, const QStringList& tables)
{
    for (const QString& table : tables) {
        SCOPED_TRACE(table.toStdString());
        const auto expected = Rows(original, table, kNotCarried);
        const auto found = Rows(copy, table, kNotCarried);
        EXPECT_EQ(found.size(), expected.size());
        for (const auto& [key, row] : expected) {
            const auto it = found.find(key);
            if (it == found.end()) {
                ADD_FAILURE() << "row " << key.toStdString() << " is missing: " << row.toStdString();
                continue;
            }
            EXPECT_EQ(it->second.toStdString(), row.toStdString());
        }
    }
}

} // namespace

void CompetitionWalk::CloseFile(CompetitionMDIForm* window)
{
    const QString path = window->DatabasePath();
    ASSERT_NO_FATAL_FAILURE(Activate(m_program.Frame(), *window));
    m_program.Frame().RunMenuCommand(QStringLiteral("mnuFileClose"));
    Settle(50);
    ExpectNoFaults("closing a file");
    EXPECT_FALSE(m_program.Window(path)) << "the window closed";
}

void CompetitionWalk::CopyPilotsIntoSecondFile()
{
    MainForm& frame = m_program.Frame();
    ASSERT_NO_FATAL_FAILURE(Activate(frame, *m_competition));
    ASSERT_TRUE(m_competition->SelectNode(QStringLiteral("Pilot"), true));
    QTreeWidget* list = m_competition->TopicListView(QStringLiteral("Pilot"))->ListView();
    QList<int32_t> keys;
    for (int i = 0; i < CopiedPilots().size(); ++i) {
        const PilotEntry& p = CatalogPilots()[CopiedPilots()[i]];
        QTreeWidgetItem* row = RowOf(list, p.lastName);
        ASSERT_TRUE(row) << "no row for " << p.lastName.toStdString();
        ClickRow(list, row, i > 0);
        keys << PilotKey(p);
    }
    ASSERT_EQ(list->selectedItems().size(), CopiedPilots().size());
    m_competition->UpdateEditMenus();
    ASSERT_TRUE(Enabled(frame, "mnuEditCopy"));
    frame.RunMenuCommand(QStringLiteral("mnuEditCopy"));
    ExpectNoFaults("copy");
    const QStringList parts = QGuiApplication::clipboard()->text().split(QLatin1Char(';'));
    ASSERT_GE(parts.size(), 2) << QGuiApplication::clipboard()->text().toStdString();
    EXPECT_EQ(QFileInfo(parts[1]), QFileInfo(m_competitionPath));
    QList<int32_t> copied;
    for (const QString& part : parts.mid(2))
        copied << part.toInt();
    std::sort(copied.begin(), copied.end());
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(copied, keys) << "the clipboard names the pilots selected";

    CompetitionMDIForm* second = NewFile(QStringLiteral("Alpine Open Finals.mdb"), false);
    ASSERT_TRUE(second);
    ExpectNoFaults("the second file");
    ASSERT_TRUE(second->SelectNode(QStringLiteral("Pilot"), true));
    ASSERT_TRUE(Enabled(frame, "mnuEditPaste")) << "Paste is offered for pilots of another file";
    frame.RunMenuCommand(QStringLiteral("mnuEditPaste"));
    Settle();
    ExpectNoFaults("paste");

    EXPECT_EQ(Count(*second, QStringLiteral("tblPilot")), CopiedPilots().size());
    EXPECT_EQ(second->TopicListView(QStringLiteral("Pilot"))->ListView()->topLevelItemCount(), CopiedPilots().size())
        << "the list shows the pilots pasted";
    for (int index : CopiedPilots()) {
        const PilotEntry& p = CatalogPilots()[index];
        SCOPED_TRACE(p.lastName.toStdString());
        const QString pilot = QStringLiteral("SELECT pilFirstName || '|' || pilSex || '|' || pilNumber || '|' || "
                                             "natCode3 || '|' || gliName || '|' || manName FROM doPilot "
                                             "WHERE pilLastName = %1")
                                  .arg(Quoted(p.lastName));
        EXPECT_EQ(Automation::CStr(Value(*second, pilot)),
                  QStringLiteral("%1|%2|%3|%4|%5|%6")
                      .arg(p.firstName)
                      .arg(p.sex)
                      .arg(p.number)
                      .arg(p.nation, Gliders()[p.glider].model, Gliders()[p.glider].manufacturer));
    }
    ASSERT_NO_FATAL_FAILURE(CloseFile(second));
    ASSERT_NO_FATAL_FAILURE(Activate(frame, *m_competition));
}

void CompetitionWalk::ExportAndImportXml()
{
    MainForm& frame = m_program.Frame();
    ASSERT_NO_FATAL_FAILURE(Activate(frame, *m_competition));
    m_competition->SelectNode(QStringLiteral("Competition"));
    const QString document = m_program.DataFolder() + QStringLiteral("/Alpine Open 2026.xml");
    m_script.Expect(QStringLiteral("QFileDialog"), [document](QWidget* dialog) { AnswerFileDialog(dialog, document); });
    ASSERT_TRUE(Enabled(frame, "mnuFileExportDB"));
    frame.RunMenuCommand(QStringLiteral("mnuFileExportDB"));
    Settle();
    ExpectNoFaults("the database export");
    {
        QFile file(document);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "the document is written under the name chosen";
        QXmlStreamReader reader(&file);
        ASSERT_TRUE(reader.readNextStartElement());
        EXPECT_EQ(reader.name().toString(), QStringLiteral("VEXAL"));
        QStringList containers;
        while (reader.readNextStartElement()) {
            containers << reader.name().toString();
            reader.skipCurrentElement();
        }
        EXPECT_EQ(containers, kExchangeTables);
    }
    const Dao::Database& original = m_competition->DatabaseObject()->DatabaseObject();

    // The pilots of the document, with the turnpoints, gliders and attributes they come with,
    // into a new file through the pilot import.
    CompetitionMDIForm* pilots = NewFile(QStringLiteral("Pilots from XML.mdb"), false);
    ASSERT_TRUE(pilots);
    ASSERT_NO_FATAL_FAILURE(
        RunImport(m_script, frame, "mnuFileImportPilot", "ImportPilotForm", document, pilots->DatabasePath(),
                  QStringLiteral("Pilots: 12 added, 0 updated, 0 unchanged; 0 of them under another key than in "
                                 "the import file.")));
    ExpectNoFaults("the pilot import");
    ExpectTablesEqual(original, pilots->DatabaseObject()->DatabaseObject(),
                      {"tblAttribute", "tblAttributeValue", "tblTurnpoint", "tblManufacturer", "tblGlider", "tblPilot",
                       "tblPilotAttribute"});
    ASSERT_NO_FATAL_FAILURE(CloseFile(pilots));

    // The whole file through the document into a new one: the conversion of a file, which
    // writes the document and reads every table of it back.
    const QString converted = m_program.DataFolder() + QStringLiteral("/Alpine Open 2026 converted.mdb");
    ASSERT_NO_FATAL_FAILURE(RunImport(m_script, frame, "mnuFileImport", "ImportForm", m_competitionPath, converted));
    ExpectNoFaults("the conversion");
    CompetitionMDIForm* copy = OpenThroughFileDialog(converted);
    ASSERT_TRUE(copy) << "the new file opens";
    ExpectNoFaults("opening the new file");
    ExpectTablesEqual(original, copy->DatabaseObject()->DatabaseObject(), kExchangeTables);
    ASSERT_NO_FATAL_FAILURE(CloseFile(copy));
    ASSERT_NO_FATAL_FAILURE(Activate(frame, *m_competition));
}

void CompetitionWalk::ImportWaypoints()
{
    // A real OziExplorer file: eleven waypoints near 59° N 42° E, altitudes in feet, -777 for
    // none. What each must give is read from its own line.
    const QString wpt = QStringLiteral(VX_WALK_TESTDATA "/mapsoft2_ozi1.wpt");
    struct Waypoint {
        QString name;
        double latitude;
        double longitude;
        int altitude;
    };
    QList<Waypoint> expected;
    {
        QFile file(wpt);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text)) << wpt.toStdString();
        const QList<QByteArray> lines = file.readAll().split('\n');
        for (const QByteArray& line : lines.mid(4)) {
            const QList<QByteArray> f = line.split(',');
            if (f.size() < 15)
                continue;
            const double feet = f[14].trimmed().toDouble();
            expected.append({QString::fromLatin1(f[1]), f[2].trimmed().toDouble(), f[3].trimmed().toDouble(),
                             feet == -777 ? 0 : int(std::lround(feet * 0.3048))});
        }
    }
    ASSERT_EQ(expected.size(), 11);
    const int before = Count(*m_catalog, QStringLiteral("tblTurnpoint"));

    MainForm& frame = m_program.Frame();
    ASSERT_NO_FATAL_FAILURE(
        RunImport(m_script, frame, "mnuFileImportTurnpoint", "ImportTurnpointForm", wpt, m_catalogPath,
                  QStringLiteral("Turnpoints: 11 added, 0 replaced, 0 kept as they were.")));
    ExpectNoFaults("the waypoint import");

    EXPECT_EQ(Count(*m_catalog, QStringLiteral("tblTurnpoint")), before + expected.size());
    for (const Waypoint& w : expected) {
        SCOPED_TRACE(w.name.toStdString());
        const QString where = QStringLiteral(" FROM tblTurnpoint WHERE trnName = %1").arg(Quoted(w.name));
        EXPECT_EQ(Automation::CStr(Value(*m_catalog, "SELECT trnID || ' ' || trnPositionType || ' ' || "
                                                     "trnPositionLatitudeDirection || trnPositionLongitudeDirection" +
                                                         where)),
                  w.name + QStringLiteral(" GEO NE"));
        EXPECT_NEAR(Automation::CDbl(Value(*m_catalog, "SELECT trnPositionLatitudeDecimal" + where)), w.latitude, 1e-9);
        EXPECT_NEAR(Automation::CDbl(Value(*m_catalog, "SELECT trnPositionLongitudeDecimal" + where)), w.longitude,
                    1e-9);
        EXPECT_EQ(Automation::CLng(Value(*m_catalog, "SELECT trnPositionAltitude" + where)), w.altitude);
        EXPECT_EQ(Automation::CLng(Value(*m_catalog, "SELECT trnPositionMapZone" + where)), 38);
    }
    ASSERT_TRUE(m_catalog->SelectNode(QStringLiteral("Turnpoint")));
    EXPECT_TRUE(RowOf(m_catalog->TopicListView(QStringLiteral("Turnpoint"))->ListView(), expected.first().name))
        << "the catalogue's turnpoint list shows the waypoints imported";
    ASSERT_NO_FATAL_FAILURE(Activate(frame, *m_competition));
}

} // namespace EndToEnd
