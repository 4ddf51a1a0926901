// The rule of the same record as properties over generated competitions: the file's own export
// read back changes nothing; a new file made from the export holds the same records; a day-2
// pilot list, a paste from another file and a waypoint file, each spelling the file's records
// with other letter case, blanks or the export's umlauts, take every record as the one the file
// holds, keep its stored spelling and leave every result with the person who flew it; and after
// each of them every record can be saved again through its handler.
//
// Each operation is one function of a competition and the choices the operation makes, so that
// a failure the generator shrank to its smallest form is kept as a row of the table of cases
// below, and stays fixed.
#include "Competitions.h"
#include "SameRecordOperations.h"

#include <rapidcheck/gtest.h>

#include <QFileInfo>

#include <cstdlib>

using namespace Competitions;

namespace {

// A modest number of generated cases a property, so that the whole suite stays quick; set
// RC_PARAMS to search longer (for example RC_PARAMS="max_success=2000").
[[maybe_unused]] const bool kModestSearch = [] {
    setenv("RC_PARAMS", "max_success=30", 0);
    return true;
}();

// Every case makes a few files and syncs each write: in a memory file system, where the system
// has one, a case costs a few milliseconds instead of a few hundred on a busy disk.
[[maybe_unused]] const bool kScratchInMemory = [] {
    const QFileInfo memory(QStringLiteral("/dev/shm"));
    if (memory.isDir() && memory.isWritable())
        qputenv("TMPDIR", memory.filePath().toLocal8Bit());
    return true;
}();

rc::Gen<std::vector<int>> Spellings(int count, bool renamed = false)
{
    return rc::gen::container<std::vector<int>>(std::size_t(count),
                                                rc::gen::inRange(0, int(kSpellings) + (renamed ? 1 : 0)));
}

// Sort keys: the rows or numbers in the order of their keys, which shrink to the order they had.
rc::Gen<std::vector<int>> Order(int count)
{
    return rc::gen::container<std::vector<int>>(std::size_t(count), rc::gen::inRange(0, 8));
}

// A day-2 list of the competition's pilots; renamed: it may rename a pilot whose ID it gives.
rc::Gen<DayTwoList> ADayTwoList(const Competition& competition, bool renamed)
{
    const int n = int(competition.pilots.size());
    return rc::gen::build<DayTwoList>(rc::gen::set(&DayTwoList::first, Spellings(n)),
                                      rc::gen::set(&DayTwoList::last, Spellings(n, renamed)),
                                      rc::gen::set(&DayTwoList::id, Spellings(n)),
                                      rc::gen::set(&DayTwoList::comment, Spellings(n)),
                                      rc::gen::set(&DayTwoList::order, Order(n)),
                                      rc::gen::set(&DayTwoList::numbers, Order(n)));
}

} // namespace

RC_GTEST_PROP(SameRecordProperty, TheFilesOwnExportReadBackChangesNothing, ())
{
    const Competition competition = *ACompetition();
    const bool asStored = *rc::gen::arbitrary<bool>();
    RC_ASSERT(OwnExportReadBack(competition, asStored) == std::string());
}

RC_GTEST_PROP(SameRecordProperty, ANewFileFromTheExportHoldsTheSameRecords, ())
{
    const Competition competition = *ACompetition();
    const bool asStored = *rc::gen::arbitrary<bool>();
    RC_ASSERT(NewFileFromExport(competition, asStored) == std::string());
}

RC_GTEST_PROP(SameRecordProperty, ACataloguesExportKeepsThePilotsACompetitionTookOver, ())
{
    RC_ASSERT(CatalogueExportIntoCompetition(*ACompetition()) == std::string());
}

RC_GTEST_PROP(SameRecordProperty, ADayTwoListTakesEveryPilotAsStored, ())
{
    const Competition competition = *ACompetition();
    RC_ASSERT(ImportDayTwoList(competition, *ADayTwoList(competition, true)) == std::string());
}

RC_GTEST_PROP(SameRecordProperty, ADayTwoTextFindsEveryPilotAsStored, ())
{
    const Competition competition = *ACompetition();
    RC_ASSERT(ImportDayTwoText(competition, *ADayTwoList(competition, true)) == std::string());
}

RC_GTEST_PROP(SameRecordProperty, APasteKeepsEveryRecordAsStored, ())
{
    const Competition competition = *ACompetition();
    const int n = int(competition.pilots.size());
    const int t = int(competition.turnpoints.size());
    Paste paste;
    paste.others = *ACompetition();
    paste.pilots = *Spellings(n);
    paste.turnpoints = *Spellings(t);
    RC_ASSERT(PasteFromAnotherFile(competition, paste) == std::string());
}

RC_GTEST_PROP(SameRecordProperty, AWaypointFileKeepsEveryTurnpointAsStored, ())
{
    const Competition competition = *ACompetition();
    const int t = int(competition.turnpoints.size());
    WaypointFile file;
    file.names = *Spellings(t);
    file.moved = *rc::gen::container<std::vector<bool>>(std::size_t(t), rc::gen::arbitrary<bool>());
    file.replace = *rc::gen::arbitrary<bool>();
    RC_ASSERT(ImportWaypointFile(competition, file) == std::string());
}

namespace {

// One operation of the properties on one competition, as a row of a table.
enum class Operation { ReadBack, NewFile, Catalogue, DayTwo, DayTwoText, Waypoints };

struct Case {
    const char* name;
    Operation operation;
    Competition competition;
    bool asStored = false;
    DayTwoList list = {};
    WaypointFile waypoints = {};
};

std::string Run(const Case& c)
{
    switch (c.operation) {
    case Operation::ReadBack: return OwnExportReadBack(c.competition, c.asStored);
    case Operation::NewFile: return NewFileFromExport(c.competition, c.asStored);
    case Operation::Catalogue: return CatalogueExportIntoCompetition(c.competition);
    case Operation::DayTwo: return ImportDayTwoList(c.competition, c.list);
    case Operation::DayTwoText: return ImportDayTwoText(c.competition, c.list);
    case Operation::Waypoints: return ImportWaypointFile(c.competition, c.waypoints);
    }
    return "no such operation";
}

void RunCases(const std::vector<Case>& cases)
{
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Run(c), "");
    }
}

// A list as the file holds it, but for the one choice of its first row.
DayTwoList ListOfOne(int first, int last, int comment)
{
    return {{first}, {last}, {AsStored}, {comment}, {0}, {0}};
}

// A competition of every record kind beside the generated ones: umlauts, characters XML escapes,
// Nulls, a multi-line comment and address, and a glider of class 0, which is no class.
void EveryRecordKind(VXDatabase::CDatabase& db)
{
    Fill(db, {{{"Jürg", "Müller", "CH-7", "früh", 3, 1}, {"Anna", "Öhler", "", "", 0, -1}}, {{"Kühboden", "K01", 1}}});
    Exec(db, QStringLiteral("INSERT INTO tblManufacturer (manPk, manName) VALUES (51, 'Skyworks')"));
    Exec(db, QStringLiteral("INSERT INTO tblGlider (gliPk, gliName, gliFAIClass, manPk) VALUES (61, 'Falcon', 0, 51)"));
    Exec(db, QStringLiteral("UPDATE tblPilot SET gliPk = 61, pilSponsor = 'Café \"Roma\" & <Söhne>', "
                            "pilAddress1 = 'Hauptstraße 1' || char(13, 10) || 'Zürich'"));
    Exec(db, QStringLiteral("UPDATE tblCompetition SET comName = 'Alpen-Liga Grüsch', comComment = 'Tag 1' || "
                            "char(10) || 'Föhn', comFAIClass = 3"));
}

QString PeerFile(const char* name)
{
    return QStringLiteral(VX_PEER_FILES_DIR "/") + QLatin1String(name);
}

} // namespace

// What the rule always got right: the files the program makes and the peers' files read back.
TEST(SameRecordCases, TheRuleHoldsForTheFilesItAlwaysRead)
{
    for (const bool asStored : {false, true}) {
        SCOPED_TRACE(asStored ? "as stored" : "as the export spells it");
        EXPECT_EQ(OwnExportReadBack(EveryRecordKind, asStored), "") << "read back";
        EXPECT_EQ(NewFileFromExport(EveryRecordKind, asStored), "") << "into a new file";
    }
    RunCases({
        {"a catalogue's export into a competition that took its pilots over", Operation::Catalogue,
         {{{"Jürg", "Müller", "CH-7", "früh", 3, 1}, {"Anna", "Öhler", "", "", 0, -1}}, {}}},
    });
    for (const char* shipped : {"Templates/Template.mdb", "Data/Standard Catalog.mdb"}) {
        SCOPED_TRACE(shipped);
        EXPECT_EQ(ShippedFileReadBack(QStringLiteral(VX_APP_DIR "/") + QLatin1String(shipped)), "");
    }
    for (const char* file : {"waypoints_ozi.wpt", "mapsoft2_ozi1.wpt", "hg1euro-hg5worlds-2026_OZI.wpt",
                             "euregio9_ozi.wpt", "gpsbabel_ozi.wpt"}) {
        SCOPED_TRACE(file);
        EXPECT_EQ(PeerWaypointFileTwice(PeerFile(file)), "");
    }
}

// The failures the properties found, each as the generator shrank it: an older file's origins
// taken under other keys by the conversion; IDs read as numbers, blanks at the ends, a stored
// spelling overwritten and numbers handed round refused by the rule of the same record; two
// places of one name in two regions taken for one by a waypoint file.
TEST(SameRecordCases, FoundByTheProperties)
{
    RunCases({
        {"an older file's pilot in the region under the waypoint import's key, into a new file",
         Operation::NewFile, {{{"Jürg", "Jürg", "", "", 0, 0}}, {}, true}, true},
        {"an older file's turnpoint in the region under the waypoint import's key, into a new file",
         Operation::NewFile, {{}, {{"Jürg", "", 0}}, true}},
        {"00123 and 123, two IDs, read back", Operation::ReadBack,
         {{{"Hans", "Meier", "00123", "Straße gesperrt", 0}, {"Hans", "Mueller", "123", " spät ", 0}}, {}}},
        {"00123 and 123, two IDs, into a new file", Operation::NewFile,
         {{{"José ", " Jürg", "123", "FRÜH", 0}, {"Straße", "Hans", "00123", "früh", 0}}, {}}},
        {"001 and 1, two turnpoint IDs, into a new file", Operation::NewFile,
         {{{"Ærø", "BERG", "AUT-1", "FRÜH", 0}}, {{"Hans", "1", 0}, {"Berg", "001", 0}}}},
        {"045 and 45, two IDs, through a catalogue's export", Operation::Catalogue,
         {{{"Grüsch", "José ", "045", "frueh", 0}, {"Berg", " José", "45", "frueh", 0}}, {}}},
        {"a comment in capitals on the day-2 list", Operation::DayTwo,
         {{{"Éric", "Jose", "AUT-1", "Café", 0}}, {}}, false, ListOfOne(AsStored, AsStored, Capitals)},
        {"a comment in capitals on the day-2 list, a blank before the first name", Operation::DayTwo,
         {{{"Müller", " JÜRG", "", "früh", 0}}, {}}, false, ListOfOne(AsStored, AsStored, Capitals)},
        {"a last name in capitals on the day-2 list", Operation::DayTwo,
         {{{"Müller ", "Öhler", "CH-7", "Straße gesperrt", 0}}, {}}, false, ListOfOne(AsStored, Capitals, AsStored)},
        {"a blank after the first name on the day-2 list", Operation::DayTwo,
         {{{"Anna", "Berg", "CH-7", "", 1}}, {}}, false, ListOfOne(BlankAfter, AsStored, AsStored)},
        {"a pilot stored with a blank before his last name, on a day-2 text", Operation::DayTwoText,
         {{{"Müller", " Öhler", "CH-7", "", 0}}, {}}, false, ListOfOne(AsStored, AsStored, AsStored)},
        {"a pilot stored with a blank after his last name, on a day-2 text", Operation::DayTwoText,
         {{{"Jose", "Señor ", "45", "Straße gesperrt", 0}}, {}}, false, ListOfOne(AsStored, AsStored, AsStored)},
        {"two numbers swapped on the day-2 list", Operation::DayTwo,
         {{{"Anna", "Berg", "", "", 1}, {"Hans", "Meier", "", "", 2}}, {}}, false,
         {{0, 0}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {1, 0}}},
        {"a waypoint in capitals replacing its turnpoint", Operation::Waypoints,
         {{{"José ", " BERG", " CH-9", "Café", 0}}, {{"Jürg", "A01", 0}}}, false, {}, {{Capitals}, {false}, true}},
        {"a waypoint of a turnpoint stored with a blank before its name", Operation::Waypoints,
         {{{"Jose", "Jürg ", "045", "frueh", 0}}, {{" Grüsch", "T 2", 0}}}, false, {}, {{AsStored}, {false}, false}},
        {"a waypoint of a turnpoint stored with a blank after its name", Operation::Waypoints,
         {{{"Meier", "Berg", "", " spät ", 0}}, {{"Zürcher ", "A01", 0}}}, false, {}, {{AsStored}, {false}, false}},
        {"one name in two regions, both on the waypoint file, replaced", Operation::Waypoints,
         {{}, {{"Zürcher ", "1", 0}, {"Zürcher", "", 1}}}, false, {}, {{AsStored, AsStored}, {false, false}, true}},
        {"a waypoint spelled with combining accents, of a place of another region", Operation::Waypoints,
         {{}, {{"Meier", "", -1}, {" Señor", "001", 0}}}, false, {}, {{AsStored, Decomposed}, {false, false}, false}},
    });
}
