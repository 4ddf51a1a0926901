// The text import: sections become records, references between sections become keys, unknown
// fields are logged once each.
#include "../File/DatabaseFixture.h"
#include "Doubles.h"

#include <modTextImport.h>

using namespace Automation;
using namespace VXDatabase;

namespace {

using TextImport = DatabaseFixture;

TEST_F(TextImport, ResolvesReferencesAndLogsUnknownFields)
{
    const QString text = FilePath("import.txt");
    auto db = NewFile("c.mdb");
    const QString log = FilePath("import.log");
    // A header section, a task whose value has blanks around it, a comment line, a turnpoint, and
    // a task-turnpoint whose tasPk and trnPk name the other sections in brackets, plus the unknown
    // field ttpShoeSize.
    WriteFile(text, "[Vexal-Import]\r\nVersion=3\r\n[doTask-1]\r\ntasName = Day 1 \r\n; a comment\r\n"
                    "[doTurnpoint-1]\r\ntrnName=Summit\r\ntrnID=S01\r\n"
                    "[doTaskTurnpoint]\r\ntasPk=[doTask-1]\r\ntrnPk=[doTurnpoint-1]\r\nttpNr=1\r\nttpShoeSize=42\r\n");
    FakeProgress second;
    db->ImportFromIniText(text, log, second);
    // CountSectionLines finds 4 section lines, and progress is reported for the three data
    // sections after the header: 25, 50, 75.
    EXPECT_EQ(second.percents, (std::vector<double>{1.0 / 4 * 100, 2.0 / 4 * 100, 3.0 / 4 * 100}));
    Dao::Recordset rs = db->DatabaseObject().OpenRecordset(
        "SELECT t.tasName, p.trnName FROM tblTaskTurnpoint x JOIN tblTask t ON t.tasPk = x.tasPk "
        "JOIN tblTurnpoint p ON p.trnPk = x.trnPk",
        Dao::dbOpenSnapshot);
    ASSERT_FALSE(rs.EOF_());
    // The blanks around " Day 1 " are gone.
    EXPECT_EQ(CStr(rs.Fields(0).Value()), "Day 1");
    EXPECT_EQ(CStr(rs.Fields(1).Value()), "Summit");
    // The unknown field gives exactly one log line.
    const QStringList logLines = QString::fromUtf8(Contents(log)).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(logLines.size(), 1);
    EXPECT_TRUE(logLines[0].endsWith(" : Unknown field 'ttpShoeSize' in data object'doTaskTurnpoint' refered in 'doTaskTurnpoint'."))
        << logLines[0].toStdString();
    EXPECT_EQ(modTools::CountSectionLines(text), 4);
}

} // namespace

// The import is one transaction: a line that fails leaves the file as it was, and the error
// names the line, the field and the value.
TEST_F(TextImport, AFailedLineChangesNothingAndIsNamed)
{
    const QString text = FilePath("import.txt");
    const QString path = FilePath("c.mdb");
    auto db = NewFile("c.mdb");
    const QString log = FilePath("import.log");
    const QByteArray before = "[Vexal-Import]\r\n[doTask-1]\r\ntasName=Day 1\r\n[doTurnpoint-1]\r\ntrnName=Summit\r\n";
    // number is the expected error code and message a text the error must hold, with %1 replaced
    // by the path of the text.
    const struct {
        const char* what;
        QByteArray lines;
        int32_t number;
        const char* message;
    } cases[] = {
        {"a latitude beyond 90", "trnPositionLatitudeDecimal=95.5\r\n", errOverflow,
            "Line 6 of the text '%1': the field 'trnPositionLatitudeDecimal' with the value '95.5'"},
        {"a zone outside 1 to 60", "trnPositionType=UTM\r\ntrnPositionMapZone=0\r\n", errOverflow,
            "The section [doTurnpoint-1] at line 4 of the text '%1': the field 'trnPositionMapZone' holds 0, a UTM "
            "zone outside 1 to 60"},
        {"a number too large for its column", "trnPositionAltitude=99999999999\r\n", enumErrorAddDataObject,
            "trnPositionAltitude"},
        {"a control character", "trnID=S\x01\r\n", errInvalidProcedureCall, "Line 6 of the text"},
        {"a section without its end", "[doGlider\r\n", errInvalidProcedureCall, "Line 6 of the text"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        WriteFile(text, before + c.lines);
        FakeProgress progress;
        // Each bad text must fail with c.number and its message and leave c.mdb as it was before.
        ExpectRefusedUnchanged(*db, path, [&] { db->ImportFromIniText(text, log, progress); }, c.number,
                               QString::fromUtf8(c.message).replace("%1", text));
    }
    // Mended, the same text imports whole; a local grid holds any grid values.
    WriteFile(text, before + "trnPositionLatitudeDecimal=45.5\r\ntrnPositionType=SWG\r\ntrnPositionMapZone=0\r\n"
                             "trnPositionEastings=2600.5\r\n");
    FakeProgress progress;
    // After the five refusals the mended text stores exactly one task and one turnpoint, so the
    // failed imports left nothing behind.
    db->ImportFromIniText(text, log, progress);
    EXPECT_EQ(RowCount(*db, "tblTask"), 1);
    EXPECT_EQ(RowCount(*db, "tblTurnpoint"), 1);
}
