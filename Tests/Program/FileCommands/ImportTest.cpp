// The main window's three imports: the workers on real files, the offer of the import log, the
// warnings, and the menu entries that show their dialogs.
#include "FileCommandsFixture.h"

#include <ImportCommands.h>

#include <QCryptographicHash>

namespace {

const QString kOziFile = QStringLiteral(VX_REAL_WAYPOINTS_DIR "/waypoints_ozi.wpt");
// The turnpoints of waypoints_ozi.wpt.
constexpr int kOziTurnpoints = 5;

class ImportTest : public FileCommandsFixture {
protected:
    // A competition with pilots and the turnpoints of the real waypoint file, closed, and its
    // export as an XML exchange file.
    void MakeSource()
    {
        m_source = NewCompetition(QStringLiteral("source.mdb"), 1);
        AddPilot(m_source, QStringLiteral("Anna"), QStringLiteral("Berg"), 7);
        AddPilot(m_source, QStringLiteral("Jonas"), QStringLiteral("Weiss"), 12);
        AddPilot(m_source, QStringLiteral("Lea"), QStringLiteral("Moser"), 31);
        // Weiss comes from a region of the source's own; Moser from one every file has.
        Change(m_source, QStringLiteral("INSERT INTO tblOrigin (oriPk, natPk, oriRegion, oriRegionShort) VALUES "
                                        "(7, 756, 'Wallis', 'VS'), (8, 40, 'Tirol', 'T')"));
        Change(m_source, QStringLiteral("UPDATE tblPilot SET oriPk = 7 WHERE pilNumber = 12"));
        Change(m_source, QStringLiteral("UPDATE tblPilot SET oriPk = 8 WHERE pilNumber = 31"));
        VXDatabase::CDatabase db;
        db.setPath(m_source);
        db.OpenDB();
        db.ImportTurnpointsFromWPT(kOziFile, nullptr);
        m_sourceXml = m_app + "/source export.xml";
        db.ExportDB(m_sourceXml, 0, 1, nullptr);
        db.CloseDB();
        ASSERT_EQ(Count(m_source, "tblTurnpoint"), kOziTurnpoints);
    }

    static QByteArray Hash(const QString& path)
    {
        return QCryptographicHash::hash(Bytes(path), QCryptographicHash::Sha256);
    }

    // Files of the conversion's own that a run left in the folder.
    QStringList Leftovers(const QString& folder) const
    {
        return QDir(folder).entryList({QStringLiteral("*converting*"), QStringLiteral("*.new-*")},
                                      QDir::Files | QDir::Hidden);
    }

    QString m_source, m_sourceXml;
};

TEST_F(ImportTest, PilotsOfAnExportedDocumentArriveInTheTargetFile)
{
    MakeSource();
    const QString target = NewCompetition(QStringLiteral("target.mdb"));
    Commands::ImportPilots(target, m_sourceXml);
    EXPECT_EQ(Count(target, "tblPilot"), 3);
    EXPECT_EQ(Automation::CStr(Read(target, "SELECT pilLastName FROM tblPilot WHERE pilNumber = 12")), "Weiss");
    EXPECT_TRUE(TestProgram::Messages().isEmpty()) << TestProgram::Messages().join("\n").toStdString();
    EXPECT_FALSE(m_cursor.m_busy);
    EXPECT_EQ(OpenProgressWindows(), 0);

    // Into a catalogue whose own origins hold the source's keys for others: every pilot keeps his
    // nation and region.
    const QString catalogue = NewCatalog(QStringLiteral("club.mdb"));
    Change(catalogue, QStringLiteral("INSERT INTO tblOrigin (oriPk, natPk, oriRegion) VALUES (7, 276, 'Bayern'), "
                                     "(8, 40, 'Tirol')"));
    Commands::ImportPilots(catalogue, m_sourceXml);
    const QString origins = QStringLiteral(
        "SELECT group_concat(p.pilLastName || ':' || IFNULL(n.natCode3 || ' ' || o.oriRegion, '-'), ', ') FROM "
        "(SELECT * FROM tblPilot ORDER BY pilNumber) AS p LEFT JOIN tblOrigin AS o ON o.oriPk = p.oriPk "
        "LEFT JOIN tblNation AS n ON n.natPk = o.natPk");
    EXPECT_EQ(Automation::CStr(Read(catalogue, origins)), "Berg:-, Weiss:CHE Wallis, Moser:AUT Tirol");
    EXPECT_EQ(Count(catalogue, "tblOrigin"), 4) << "the template's, Bayern, Tirol and the new Wallis";
    EXPECT_TRUE(TestProgram::Messages().isEmpty()) << TestProgram::Messages().join("\n").toStdString();
}

// The reader follows the extension of the file name alone: "XML" in any letter case is an XML
// exchange file, anything else, or no extension, a waypoint file. Each file is put under the
// case's name with the content of its kind, so a wrong choice of reader fails the import.
TEST_F(ImportTest, TurnpointFilesAreReadByTheExtensionOfTheirName)
{
    MakeSource();
    struct Case {
        const char* name;
        bool xml;
    };
    const Case cases[] = {
        {"points.xml", true},          {"points.XML", true},          {"points.Xml", true},
        {"v1.2.old/points.xml", true}, {"points.wpt", false},         {"points", false},
        {"v1.2.xml/points", false},    {"points.xml.wpt", false},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = m_app + "/in/" + QLatin1String(c.name);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(file).absolutePath()));
        QFile::remove(file);
        ASSERT_TRUE(QFile::copy(c.xml ? m_sourceXml : kOziFile, file));
        const QString target = NewCompetition(QStringLiteral("target%1.mdb").arg(++i));
        TestProgram::Messages().clear();
        Commands::ImportTurnpoint(target, file);
        EXPECT_EQ(Count(target, "tblTurnpoint"), kOziTurnpoints) << TestProgram::Messages().join("\n").toStdString();
    }
}

TEST_F(ImportTest, ConversionGoesThroughTheScratchFileAndReplacesItsTarget)
{
    MakeSource();
    AddPilot(m_source, QStringLiteral("Jörg"), QStringLiteral("Müßig"), 44);
    // The target exists, of another kind and with other records: it is replaced as a whole.
    const QString target = NewCatalog(QStringLiteral("old catalogue.mdb"));
    AddPilot(target, QStringLiteral("Other"), QStringLiteral("Pilot"), 99);
    const QString scratch = m_app + "/VexalDB.xml";
    WriteText(scratch, "left from an earlier conversion");

    WatchProgress();
    Commands::ImportVexal4(m_source, target);
    // A progress window for each phase, neither with Cancel.
    EXPECT_EQ(m_progressSeen, (QStringList{"Exporting ...", "Importing ..."}));
    EXPECT_TRUE(TestProgram::Messages().isEmpty()) << TestProgram::Messages().join("\n").toStdString();
    EXPECT_EQ(Count(target, "tblPilot"), 4);
    EXPECT_EQ(Count(target, "tblTurnpoint"), kOziTurnpoints);
    // Every letter as it was: the scratch file is no exchange document for other programs.
    EXPECT_EQ(Automation::CStr(Read(target, "SELECT pilFirstName || ' ' || pilLastName FROM tblPilot WHERE pilNumber = 44")),
              QStringLiteral("Jörg Müßig"));
    EXPECT_EQ(Automation::CLng(Read(target, "SELECT dbiType FROM tblDatabaseInfo")), VXDatabase::enumFileCompetition);
    EXPECT_EQ(Automation::CStr(Read(target, "SELECT comName FROM tblCompetition")), "Alpine Open");
    // The scratch file stays in the working folder, written anew.
    EXPECT_TRUE(Bytes(scratch).contains("Weiss"));
    EXPECT_TRUE(Leftovers(m_app + "/Data").isEmpty()) << Leftovers(m_app + "/Data").join(" ").toStdString();
    EXPECT_FALSE(m_cursor.m_busy);
    EXPECT_EQ(OpenProgressWindows(), 0);
}

// The source's second pilot has a name longer than its field: the export writes it, the import
// into the new file refuses it after the first pilot is in. Converting the file into itself
// must leave it as it was.
TEST_F(ImportTest, ConversionFailingPartWayLeavesTheTargetIntact)
{
    MakeSource();
    AddPilot(m_source, QStringLiteral("Maximilian"), QString(80, QLatin1Char('x')), 40);
    const QByteArray before = Hash(m_source);

    Commands::ImportVexal4(m_source, m_source);
    EXPECT_EQ(Hash(m_source), before);
    EXPECT_EQ(Count(m_source, "tblPilot"), 4);
    EXPECT_TRUE(Leftovers(m_app + "/Data").isEmpty()) << Leftovers(m_app + "/Data").join(" ").toStdString();
    // It failed in the import into the new file, after the old one had been read whole: the
    // program's own message names the record's field, no error box.
    ASSERT_EQ(TestProgram::Messages().size(), 1) << TestProgram::Messages().join("\n").toStdString();
    ASSERT_EQ(MessagesOf("MessageConversionRefused").size(), 1) << TestProgram::Messages()[0].toStdString();
    EXPECT_TRUE(TestProgram::Messages()[0].contains(m_source));
    EXPECT_TRUE(TestProgram::Messages()[0].contains("pilLastName")) << TestProgram::Messages()[0].toStdString();
    EXPECT_FALSE(TestProgram::Messages()[0].contains("Vexal.MainForm.ImportVexal4"));
    EXPECT_EQ(TestProgram::EndRequests(), 0);
    EXPECT_FALSE(m_cursor.m_busy);
    EXPECT_EQ(OpenProgressWindows(), 0);
}

// A record that breaks the file's rules, stored by another program or an old version: each import
// names the record and the rule in the program's own message, takes nothing, and leaves the
// program running.
TEST_F(ImportTest, ARecordBreakingTheFilesRulesIsNamedAndNothingIsTaken)
{
    MakeSource();
    Change(m_source, QStringLiteral("UPDATE tblTurnpoint SET trnPositionLongitudeDecimal = 265 WHERE trnPk = "
                                    "(SELECT MIN(trnPk) FROM tblTurnpoint)"));
    VXDatabase::CDatabase db;
    db.setPath(m_source);
    db.OpenDB();
    const QString brokenXml = m_app + "/broken export.xml";
    db.ExportDB(brokenXml, 0, 1, nullptr);
    db.CloseDB();

    struct Case {
        const char* what;
        const char* message;
        std::function<void(const QString& target)> run;
        QString source;
    };
    const Case cases[] = {
        {"conversion", "MessageConversionRefused", [&](const QString& t) { Commands::ImportVexal4(m_source, t); },
         m_source},
        {"pilot import", "MessageImportRefused", [&](const QString& t) { Commands::ImportPilots(t, brokenXml); },
         brokenXml},
        {"turnpoint import", "MessageImportRefused",
         [&](const QString& t) { Commands::ImportTurnpoint(t, brokenXml); }, brokenXml},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString target = NewCompetition(QStringLiteral("target%1.mdb").arg(++i));
        const QByteArray before = Hash(target);
        TestProgram::Messages().clear();
        c.run(target);
        ASSERT_EQ(TestProgram::Messages().size(), 1) << TestProgram::Messages().join("\n").toStdString();
        const QString told = TestProgram::Messages()[0];
        EXPECT_EQ(MessagesOf(c.message).size(), 1) << told.toStdString();
        EXPECT_TRUE(told.contains(c.source)) << told.toStdString();
        EXPECT_TRUE(told.contains("tblTurnpoint") && told.contains("trnPositionLongitudeDecimal")
                    && told.contains("265"))
            << told.toStdString();
        EXPECT_FALSE(told.contains("<Error/")) << told.toStdString();
        EXPECT_EQ(Hash(target), before);
        EXPECT_EQ(TestProgram::EndRequests(), 0);
        EXPECT_FALSE(m_cursor.m_busy);
        EXPECT_EQ(OpenProgressWindows(), 0);
    }
}

TEST_F(ImportTest, WarningsNameTheFileThatIsNoDatabaseAndTheTargetThatCannotBeCreated)
{
    MakeSource();
    const QString target = NewCompetition(QStringLiteral("target.mdb"));
    const QByteArray targetBefore = Hash(target);

    // A file that is no database of the program (as every database of the old Windows versions).
    const QString text = m_app + "/old.mdb";
    WriteText(text, "Standard Jet DB");
    Commands::ImportVexal4(text, target);
    QStringList told = MessagesOf("MessageImportVexal3InvalidFile");
    ASSERT_EQ(told.size(), 1) << TestProgram::Messages().join("\n").toStdString();
    EXPECT_TRUE(told[0].contains(text));
    EXPECT_EQ(Hash(target), targetBefore);

    // A target below a plain file cannot be created, whoever runs the program.
    TestProgram::Messages().clear();
    const QString blocked = text + "/new.mdb";
    Commands::ImportVexal4(m_source, blocked);
    told = MessagesOf("MessageImportFileLocked");
    ASSERT_EQ(told.size(), 1) << TestProgram::Messages().join("\n").toStdString();
    EXPECT_TRUE(told[0].contains(blocked));
    EXPECT_FALSE(told[0].contains(m_source));
    EXPECT_EQ(TestProgram::Messages().size(), 1);
    EXPECT_FALSE(m_cursor.m_busy);
}

TEST_F(ImportTest, ConversionIntoAFileOpenInAWindowIsRefused)
{
    MakeSource();
    const QString target = NewCompetition(QStringLiteral("target.mdb"));
    ASSERT_NE(Open(target), nullptr);
    const QByteArray before = Hash(target);
    // Another spelling of the same file.
    Commands::ImportVexal4(m_source, m_app + "/Data/../Data/target.mdb");
    ASSERT_EQ(MessagesOf("MessageImportTargetOpen").size(), 1) << TestProgram::Messages().join("\n").toStdString();
    EXPECT_EQ(Hash(target), before);
    EXPECT_FALSE(QFileInfo::exists(m_app + "/VexalDB.xml"));
}

// After every import that ended without error the log is offered while it exists; Yes opens it
// with the desktop's viewer, No leaves it alone. A failing import does not offer it.
TEST_F(ImportTest, ImportLogIsOfferedAfterEachSuccessfulImportOnly)
{
    MakeSource();
    WriteText(modMain::ImportLogPath, "line 3: unknown nation");
    const QString target = NewCompetition(QStringLiteral("target.mdb"));

    TestProgram::SetAnswer(Automation::vbNo);
    Commands::ImportTurnpoint(target, kOziFile);
    QStringList asked = MessagesOf("MessageImportError");
    ASSERT_EQ(asked.size(), 1) << TestProgram::Messages().join("\n").toStdString();
    EXPECT_TRUE(asked[0].contains(kOziFile));
    EXPECT_TRUE(m_desktop.opened.isEmpty());

    TestProgram::Messages().clear();
    TestProgram::SetAnswer(Automation::vbYes);
    Commands::ImportPilots(target, m_sourceXml);
    ASSERT_EQ(MessagesOf("MessageImportError").size(), 1);
    ASSERT_EQ(m_desktop.opened.size(), 1);
    EXPECT_EQ(m_desktop.opened[0], QUrl::fromLocalFile(modMain::ImportLogPath));
    EXPECT_EQ(Bytes(modMain::ImportLogPath), "line 3: unknown nation");

    // An exchange file that is no XML: the import fails, the log is not offered.
    TestProgram::Messages().clear();
    TestProgram::SetAnswer(Automation::vbYes);
    const QString notXml = m_app + "/notes.xml";
    WriteText(notXml, "no turnpoints here\n");
    Commands::ImportTurnpoint(target, notXml);
    EXPECT_TRUE(MessagesOf("MessageImportError").isEmpty());
    const QStringList refused = MessagesOf("MessageImportRefused");
    ASSERT_EQ(refused.size(), 1) << TestProgram::Messages().join("\n").toStdString();
    EXPECT_TRUE(refused[0].contains(notXml)) << refused[0].toStdString();
    EXPECT_EQ(m_desktop.opened.size(), 1);
    EXPECT_EQ(Bytes(modMain::ImportLogPath), "line 3: unknown nation");
}

// Each entry of the File menu is enabled exactly when its dialog is registered; a cancelled
// dialog runs nothing, an answered one runs its worker on the dialog's paths.
TEST_F(ImportTest, MenuEntriesShowTheirDialogsAndRunTheWorkersOnTheirPaths)
{
    MakeSource();
    ImportDialogs::Registry::Register(ImportDialogs::Kind::Database, nullptr);
    Restart();
    EXPECT_FALSE(Item("mnuFileImport")->isEnabled());
    EXPECT_TRUE(Item("mnuFileImportPilot")->isEnabled());
    EXPECT_TRUE(Item("mnuFileImportTurnpoint")->isEnabled());

    const QString target = NewCompetition(QStringLiteral("target.mdb"));
    m_pilotDialog = DialogScript{true, m_sourceXml, target, 0};
    Frame().RunMenuCommand(QStringLiteral("mnuFileImportPilot"));
    EXPECT_EQ(m_pilotDialog.shown, 1);
    EXPECT_EQ(Count(target, "tblPilot"), 0);

    m_pilotDialog.canceled = false;
    Frame().RunMenuCommand(QStringLiteral("mnuFileImportPilot"));
    EXPECT_EQ(m_pilotDialog.shown, 2);
    EXPECT_EQ(Count(target, "tblPilot"), 3);

    m_turnpointDialog = DialogScript{false, kOziFile, target, 0};
    Frame().RunMenuCommand(QStringLiteral("mnuFileImportTurnpoint"));
    EXPECT_EQ(Count(target, "tblTurnpoint"), kOziTurnpoints);
    // The waypoint import's own question whether old waypoints are overwritten, nothing else.
    EXPECT_EQ(TestProgram::Messages().size(), 1) << TestProgram::Messages().join("\n").toStdString();

    ImportDialogs::Registry::Register(ImportDialogs::Kind::Database,
                                      [this](QWidget*) { return std::make_unique<ImportDialogDouble>(m_databaseDialog); });
    Restart();
    EXPECT_TRUE(Item("mnuFileImport")->isEnabled());
    const QString converted = m_app + "/Data/converted.mdb";
    m_databaseDialog = DialogScript{false, m_source, converted, 0};
    Frame().RunMenuCommand(QStringLiteral("mnuFileImport"));
    EXPECT_EQ(Count(converted, "tblPilot"), 3);
    // No window is opened for an imported file.
    EXPECT_EQ(OpenWindows(), 0);
}

// A director's turnpoint holds as its ID the name of a waypoint of the file: File > Import
// Turnpoint File asks the one question about old waypoints, No ends the import there, Yes makes
// the waypoint that turnpoint; never is a second turnpoint of the ID stored.
TEST_F(ImportTest, AWaypointWhoseIDATurnpointHoldsFollowsTheOverwriteQuestion)
{
    struct Case {
        const char* name;
        int answer;
        int turnpoints;
        const char* heldBy; // name and latitude of the turnpoint holding the ID afterwards
    };
    const Case cases[] = {
        {"No", Automation::vbNo, 2, "Startplatz Nord 50.0"},
        {"Yes", Automation::vbYes, kOziTurnpoints, "Bergneustadt 51.05195"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString target = NewCompetition(QStringLiteral("ids %1.mdb").arg(QLatin1String(c.name)));
        Change(target, QStringLiteral("INSERT INTO tblTurnpoint (trnPk, trnName, trnID, trnPositionType, "
                                      "trnPositionLatitudeDecimal) VALUES (7, 'Startplatz Nord', 'Bergneustadt', "
                                      "'GEO', 50)"));
        TestProgram::Messages().clear();
        TestProgram::SetAnswer(c.answer);
        m_turnpointDialog = DialogScript{false, kOziFile, target, 0};
        Frame().RunMenuCommand(QStringLiteral("mnuFileImportTurnpoint"));
        EXPECT_EQ(TestProgram::Messages(), QStringList({"Overwrite old waypoints"}));
        EXPECT_EQ(Count(target, "tblTurnpoint"), c.turnpoints);
        EXPECT_EQ(Count(target, "tblTurnpoint WHERE trnID = 'Bergneustadt'"), 1);
        EXPECT_EQ(Automation::CStr(Read(target, QStringLiteral("SELECT trnName || ' ' || trnPositionLatitudeDecimal "
                                                               "FROM tblTurnpoint WHERE trnPk = 7"))),
                  QLatin1String(c.heldBy));
    }
    TestProgram::SetAnswer(Automation::vbYes);
}

} // namespace
