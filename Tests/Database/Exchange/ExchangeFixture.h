// Files made from the template for the exchange tests, doubles of the progress window and the
// waypoint import's question, a database filled with every record kind, and reading a table back for
// comparison.
#pragma once

#include "../File/DatabaseFixture.h"

#include <Automation/UserInterface.h>
#include <Dao/DaoErrors.h>
#include <Automation/Variant.h>
#include <modWaypoint.h>
#include <ResultRules.h>

#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// Records every percentage it is given.
class ProgressDouble : public Automation::IProgress {
public:
    // Keeps only the parts that are present: a call with a percent but no text adds to values
    // alone, and a call with neither leaves both lists as they were.
    void SetInfo(std::optional<double> percent, std::optional<QString> text) override
    {
        if (percent)
            values.push_back(*percent);
        if (text)
            texts << *text;
    }
    // Ranges are ignored, so the recorded percentages are kept exactly as the caller sent them and
    // are not mapped onto a range.
    void SetRange(double, double) override { }
    void setRaiseErrorIfCanceled(bool) override { }
    // Never reports a cancel, so any code that polls this double runs through to its end.
    bool CancelPressed() const override { return false; }

    // Percentages in the order they were received; a test can check, for example, that they rise
    // or end at a given value.
    std::vector<double> values;
    // Status texts in the order they were received, kept apart from the percentages because either
    // may arrive without the other.
    QStringList texts;
};

// The waypoint import's question: answers with the scripted answers in turn (Keep when none is
// left) and records the turnpoints each question named.
class OverwriteDouble {
public:
    // The returned function captures this, so the double must outlive every call the import makes
    // to it; both the answers and the record of questions live here.
    VXDatabase::modWaypoint::OverwriteQuestion Question()
    {
        return [this](const QStringList& turnpoints) {
            // Recorded before any answer is chosen, so a question asked after the scripted answers
            // run out still shows up in asked.
            asked << turnpoints;
            // With no scripted answer left, every further question is answered Keep; an empty
            // deque therefore means "keep all".
            if (answers.empty())
                return VXDatabase::modWaypoint::Overwrite::Keep;
            // Answers are used first in, first out: with answers {Overwrite, Keep}, the first
            // question gets Overwrite, the second Keep, and every later one Keep again.
            const VXDatabase::modWaypoint::Overwrite answer = answers.front();
            answers.pop_front();
            return answer;
        };
    }

    // Filled by the test before the import; each question consumes one entry from the front.
    std::deque<VXDatabase::modWaypoint::Overwrite> answers;
    // One entry per question, each holding the turnpoint names that question listed.
    QList<QStringList> asked;
};

// The tables of the whole-database document as the format fixes them: attributes in order, and
// those left out when Null. Written out here, apart from the writer's own list, so that a slip
// in either shows.
struct DocumentTable {
    // Table name as it appears as the element name in the document.
    QString name;
    // Every attribute in the order the format fixes.
    QStringList attributes;
    // Attributes that are left out of an element when their value is Null; each one also appears
    // in attributes.
    QStringList omitted;
};

// Built once on first call, as a function-local static; the returned reference stays valid for the
// rest of the run.
inline const std::vector<DocumentTable>& DocumentTables()
{
    // Each space-separated string is split into one attribute per word, so "attPk attName" becomes
    // {"attPk", "attName"}.
    static const std::vector<DocumentTable> tables = {
        {"tblAttribute", QString("attPk attName").split(' '), {}},
        {"tblAttributeValue", QString("avaPk attPk avaValue").split(' '), {}},
        {"tblGeoDate",
            QString("gedPk gedName gedEllipsoid gedDelta gedDelta1f gedDeltaX gedDeltaY gedDeltaZ").split(' '), {}},
        {"tblNation", QString("natPk natName natCode2 natCode3 natNumber").split(' '), {}},
        {"tblOrigin", QString("oriPk natPk oriRegion oriRegionShort").split(' '), {}},
        {"tblTurnpoint",
            QString(
                "trnPk trnName trnID trnPositionType trnPositionLatitudeDecimal trnPositionLatitudeDirection "
                "trnPositionLongitudeDecimal trnPositionLongitudeDirection trnPositionEastings trnPositionNorthings "
                "trnPositionAltitude trnPositionMapZone geoPk oriPk")
                .split(' '),
            QString("trnPositionEastings trnPositionNorthings trnPositionMapZone").split(' ')},
        {"tblManufacturer", QString("manPk manName").split(' '), {}},
        {"tblGlider", QString("gliPk gliName gliFAIClass manPk").split(' '), {}},
        {"tblReportString", QString("rstPk rstCategory rstText").split(' '), {}},
        {"tblFormulaCompetition", QString("forPk forParameter").split(' '), {}},
        {"tblCompetition",
            QString(
                "comPk comName comLocation comDateFrom comDateTo comFAIClass comSponsor comSponsorGraphic comRange "
                "comMeetDirName comMeetDirAddress1 comMeetDirAddress2 comMeetDirCountry comMeetDirZipCity "
                "comMeetDirPhone comMeetDirMobile comMeetDirEMail comComment attPk1 attPk2 attPk3 attPk4 comFinished "
                "comFormulaID comCatalogDatabase comPilotBirthdate comPilotNation comPilotRegion comPilotSign "
                "comPilotGlider comPilotSponsor comPilotRank comPilotID")
                .split(' '),
            QString("comLocation comSponsor comSponsorGraphic comRange comMeetDirName comMeetDirAddress1 "
                    "comMeetDirAddress2 comMeetDirCountry comMeetDirZipCity comMeetDirPhone comMeetDirMobile "
                    "comMeetDirEMail comComment attPk1 attPk2 attPk3 attPk4")
                .split(' ')},
        {"tblPilot",
            QString("pilPk pilIDGlobal pilFirstName pilLastName pilSex pilBirthday pilNumber gliPk oriPk pilSponsor "
                    "pilRank pilAddress1 pilAddress2 pilAddressZIPCity pilAddressCountry pilAddressPhone "
                    "pilAddressEMail pilAddressMobile pilComment avaPk1 avaPk2 avaPk3 avaPk4 pilCompetitionScore "
                    "pilCompetitionPlace pilTaskPlaceSum")
                .split(' '),
            QString("pilBirthday pilNumber gliPk oriPk pilSponsor pilRank avaPk1 avaPk2 avaPk3 avaPk4 "
                    "pilCompetitionScore pilCompetitionPlace pilTaskPlaceSum")
                .split(' ')},
        {"tblPilotAttribute", QString("patPk pilPk avaPk").split(' '), {}},
        {"tblFormulaTask", QString("fotPk fotFormulaID tasPk fotParameter").split(' '), {}},
        {"tblResult",
            QString("resPk pilPk tasPk resStatus resTurnpointsReached resPositionType resPositionLatitudeDecimal "
                    "resPositionLatitudeDirection resPositionLatitudeDegree resPositionLatitudeMinute "
                    "resPositionLatitudeSecond resPositionLongitudeDecimal resPositionLongitudeDirection "
                    "resPositionLongitudeDegree resPositionLongitudeMinute resPositionLongitudeSecond "
                    "resPositionEastings resPositionNorthings resPositionCirceled resPositionAbsolute "
                    "resPositionMapZone geoPk resSSTime resESTime resEstimated resPenaltyValue resPenaltyType "
                    "resPenaltyValueAbsolute resComment resDirectScore resDirectPlace resTime resSpeed resDistance "
                    "resDistanceReal resReachedES resArrivalScore resDepartureScore resSpeedScore resDistanceScore "
                    "resScore resCommentCompute resPlaceES resPlace")
                .split(' '),
            QString("resPositionLatitudeDecimal resPositionLatitudeDirection resPositionLatitudeDegree "
                    "resPositionLatitudeMinute resPositionLatitudeSecond resPositionLongitudeDecimal "
                    "resPositionLongitudeDirection resPositionLongitudeDegree resPositionLongitudeMinute "
                    "resPositionLongitudeSecond resPositionEastings resPositionNorthings resPositionCirceled "
                    "resPositionAbsolute resPositionMapZone geoPk resSSTime resESTime resEstimated resPenaltyValue "
                    "resDirectScore resTime resArrivalScore resDepartureScore resSpeedScore resScore")
                .split(' ')},
        {"tblTask",
            QString("tasPk tasDate tasName tasResultsType tasStartType tasTaskType tasPositionType tasDistance "
                    "tasSSDistance tasSSOpen tasSSClose tasESClose tasNeedsComputing tasLastPilotFilter tasTopScore "
                    "tasTopSpeed tasTopDistance tasPilotsLaunched tasPilotsTotal tasPilotsGoal tasPilotsES tasPilotsLO "
                    "tasRankWeight tasRankInternational")
                .split(' '),
            {"tasPilotsTotal"}},
        {"tblTaskTurnpoint",
            QString("ttpPk tasPk trnPk ttpNr ttpNrText ttpTimeGateType ttpDistanceDiff ttpDistanceTotal ttpCircle")
                .split(' '),
            {"ttpCircle"}},
        {"tblTeamScoring", QString("temPk temWhereClause temName temPlace temScore temTaskPlaceSum").split(' '), {}},
    };
    return tables;
}

using Row = std::vector<Automation::Variant>;

// The formula's speed setting as the program would tell the data store, for one test: whether
// the task scores speed. The data store alone knows no formula and takes every task to score it.
class ScopedSpeedReader {
public:
    // Installs the reader globally in ResultRules; it stays in force until this object is
    // destroyed. The database and the optional text are ignored, and only the task key reaches
    // scores.
    explicit ScopedSpeedReader(std::function<bool(int32_t task)> scores)
    {
        // The function is moved into the lambda, so the lambda owns it for as long as the reader
        // stays installed.
        VXDatabase::ResultRules::SetSpeedReader(
            [scores = std::move(scores)](const VXDatabase::CDatabase&, int32_t task, const std::optional<QString>&) {
                return scores(task);
            });
    }
    // Puts back an empty reader, so the next test starts without this test's rule.
    ~ScopedSpeedReader() { VXDatabase::ResultRules::SetSpeedReader({}); }
    // Copying is deleted because a copy's destructor would clear the reader while the original is
    // still in scope.
    ScopedSpeedReader(const ScopedSpeedReader&) = delete;
    ScopedSpeedReader& operator=(const ScopedSpeedReader&) = delete;
};

class ExchangeFixture : public DatabaseFixture {
protected:
    // VX_TEST_DATA_DIR is joined to the "/" literal at compile time; DataFile("a.xml") gives the
    // data folder followed by "/a.xml".
    static QString DataFile(const QString& name) { return QStringLiteral(VX_TEST_DATA_DIR "/") + name; }

    // Parameters bind in list order, so the first one fills ?1, the second ?2, and so on, as Fill
    // uses them.
    static void Exec(const VXDatabase::CDatabase& db, const QString& sql, const QList<Automation::Variant>& params = {})
    {
        db.DatabaseObject().Execute(sql, params);
    }

    // The named columns of every row of the table, ordered by the first two.
    static std::vector<Row> Rows(const VXDatabase::CDatabase& db, const QString& table, const QStringList& columns)
    {
        // With columns {"attPk", "attName"}, this builds "SELECT attPk, attName FROM tblAttribute
        // ORDER BY 1, 2"; a single column sorts by it alone, because ORDER BY 2 would name a
        // column that is not there.
        Dao::Recordset rs = db.DatabaseObject().OpenRecordset(QStringLiteral("SELECT ")
                + columns.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table
                + (columns.size() > 1 ? QStringLiteral(" ORDER BY 1, 2") : QStringLiteral(" ORDER BY 1")),
            Dao::dbOpenSnapshot);
        std::vector<Row> rows;
        while (!rs.EOF_()) {
            Row row;
            // Fields are read by position, which is the order of columns, so each Row lines up
            // with the names the caller passed.
            for (int i = 0; i < columns.size(); ++i)
                row.push_back(rs.Fields(i).Value());
            rows.push_back(row);
            rs.MoveNext();
        }
        // Closed before returning, so the file is not left with an open recordset when a later
        // step closes or reopens it.
        rs.Close();
        return rows;
    }

    // Returns the first column of the first row; a query with no rows gives a Null variant instead
    // of an error.
    static Automation::Variant Value(
        const VXDatabase::CDatabase& db, const QString& sql, const QList<Automation::Variant>& params = {})
    {
        Dao::Recordset rs = db.DatabaseObject().OpenRecordset(sql, Dao::dbOpenSnapshot, params);
        // The value is copied out before Close so that it stays valid after the recordset is
        // released.
        const Automation::Variant value = rs.EOF_() ? Automation::Variant() : rs.Fields(0).Value();
        rs.Close();
        return value;
    }

    // A document as the writers lay it out, each element on a line of its own, from its text on
    // one line: a refusal of a row read back names the row's line.
    static QByteArray OneElementALine(QByteArray document)
    {
        // The document is taken by value, so the caller's bytes are left untouched. For example,
        // "<a/><b c=\"1\"/>" becomes "<a/>\n<b c=\"1\"/>".
        return document.replace("><", ">\n<");
    }

    // The attribute that gives the last document the file wrote its own ID, as the file keeps it.
    static QByteArray DocumentIDAttribute(const VXDatabase::CDatabase& db)
    {
        // The highest rowid is taken as the last document written; with no row at all the value is
        // Null.
        const Automation::Variant id = Value(db, "SELECT ID FROM sysWrittenDocuments ORDER BY rowid DESC LIMIT 1");
        // A Null ID gives the attribute with empty quotes, DocumentID="", so the result can still
        // be pasted into an expected document.
        return " DocumentID=\"" + (id.IsNull() ? QByteArray() : Automation::CStr(id).toUtf8()) + '"';
    }

    // Each value is written as its type name, a colon and its text, and Null is written as "Null".
    // This means two values with the same text but different types still compare unequal.
    static std::string Text(const Row& row)
    {
        QStringList parts;
        for (const Automation::Variant& v : row)
            parts << (v.IsNull() ? QStringLiteral("Null")
                                 : Automation::TypeName(v) + QLatin1Char(':') + Automation::CStr(v));
        return parts.join(QStringLiteral(" | ")).toStdString();
    }

    // One row of every record kind beside the template's rows, with Nulls, a text with an
    // umlaut and characters XML must escape, a multi-line comment, dates, times and a date with a
    // time.
    static void Fill(const VXDatabase::CDatabase& db)
    {
        using Automation::DateSerial;
        using Automation::TimeSerial;
        using Automation::Variant;
        // Attribute 12 has a Null name, to exercise the Null rule for a column that is not listed
        // as omitted.
        Exec(db, "INSERT INTO tblAttribute (attPk, attName) VALUES (11, 'Club'), (12, NULL)");
        Exec(db,
            "INSERT INTO tblAttributeValue (avaPk, attPk, avaValue) VALUES (21, 11, 'Flugclub Adler'), (22, 11, 'X & "
            "<Y>')");
        // Region 32 has Null in every column except its key, while region 31 points at nation 756.
        Exec(db,
            "INSERT INTO tblOrigin (oriPk, natPk, oriRegion, oriRegionShort) VALUES (31, 756, 'Graubünden', 'GR'), "
            "(32, NULL, NULL, NULL)");
        // Turnpoint 41 is GEO with eastings and northings Null; turnpoint 42 is UTM with latitude
        // and longitude Null. Each is the mirror of the other's omitted columns.
        Exec(db,
            "INSERT INTO tblTurnpoint (trnPk, trnName, trnID, trnPositionType, trnPositionLatitudeDecimal, "
            "trnPositionLatitudeDirection, trnPositionLongitudeDecimal, trnPositionLongitudeDirection, "
            "trnPositionEastings, trnPositionNorthings, trnPositionAltitude, trnPositionMapZone, geoPk, oriPk) "
            "VALUES (41, 'Fiesch Start', 'A01', 'GEO', 46.41, 'N', 8.137, 'E', NULL, NULL, 2200, NULL, 243, 31), "
            "(42, 'Kühboden', 'B02', 'UTM', NULL, NULL, NULL, NULL, 447.125, 5141.75, 1100, 32, 243, NULL)");
        Exec(db, "INSERT INTO tblManufacturer (manPk, manName) VALUES (51, 'Skyworks')");
        Exec(db, "INSERT INTO tblGlider (gliPk, gliName, gliFAIClass, manPk) VALUES (61, 'Falcon 3', 1, 51)");
        Exec(db, "INSERT INTO tblReportString (rstPk, rstCategory, rstText) VALUES (71, 'Footer', 'Thanks \"all\"')");
        Exec(db, "INSERT INTO tblFormulaCompetition (forPk, forParameter) VALUES (2, '10; 70; 30')");
        // The competition row is changed in place (comPk 1) and not inserted; if no such row
        // exists, the statement changes nothing.
        Exec(db,
            "UPDATE tblCompetition SET comName = ?1, comLocation = NULL, comDateFrom = ?2, comDateTo = ?3, "
            "comFAIClass = 1, comSponsor = 'Bäckerei', comComment = ?4, attPk1 = 11, comFinished = -1, "
            "comFormulaID = 2, comPilotNation = -1 WHERE comPk = 1",
            {Variant("Swiss Open 2024"), Variant(DateSerial(2024, 7, 14)), Variant(DateSerial(2024, 7, 20)),
                Variant("Line one\nLine two")});
        // The O''Neill literal is SQL's doubled quote and is stored as O'Neill. Pilot 82 holds
        // Null in every column that tblPilot's omitted list names.
        Exec(db,
            "INSERT INTO tblPilot (pilPk, pilIDGlobal, pilFirstName, pilLastName, pilSex, pilBirthday, pilNumber, "
            "gliPk, oriPk, pilSponsor, pilRank, pilAddress1, pilComment, avaPk1, pilCompetitionScore, "
            "pilCompetitionPlace, pilTaskPlaceSum) VALUES "
            "(81, 'CH-1001', 'Anna', 'Müller', 1, ?1, 7, 61, 31, 'Café Roma', 12, 'Hauptstrasse 1', ?2, 21, "
            "812.5, 3, 9), "
            "(82, NULL, 'Bob', 'O''Neill', 0, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL)",
            {Variant(DateSerial(1985, 3, 15)), Variant("tabs\tand\r\nbreaks")});
        Exec(db, "INSERT INTO tblPilotAttribute (patPk, pilPk, avaPk) VALUES (91, 81, 21)");
        // tasSSClose is midnight, TimeSerial(0, 0, 0), a time whose value is zero. tasESClose adds
        // the date's and the time's serial values to make one date with a time: 15 July 2024 at
        // 18:45:30.
        Exec(db,
            "INSERT INTO tblTask (tasPk, tasDate, tasName, tasResultsType, tasStartType, tasTaskType, "
            "tasPositionType, tasDistance, tasSSDistance, tasSSOpen, tasSSClose, tasESClose, tasNeedsComputing, "
            "tasLastPilotFilter, tasTopScore, tasTopSpeed, tasTopDistance, tasPilotsLaunched, tasPilotsTotal, "
            "tasPilotsGoal, tasPilotsES, tasPilotsLO, tasRankWeight, tasRankInternational) VALUES "
            "(101, ?1, 'Day 1', 'COMPUTED', 'AIR', 'RACE', 'GEO', 87.25, 80.5, ?2, ?3, ?4, -1, NULL, 1000, "
            "38.75, 87.25, 2, NULL, 1, 1, 7, 2, 0.5)",
            {Variant(DateSerial(2024, 7, 15)), Variant(TimeSerial(12, 30, 0)), Variant(TimeSerial(0, 0, 0)),
                Variant(Automation::Date{DateSerial(2024, 7, 15).value + TimeSerial(18, 45, 30).value})});
        Exec(db, "INSERT INTO tblFormulaTask (fotPk, fotFormulaID, tasPk, fotParameter) VALUES (111, 2, 101, '1; 0')");
        // Result 121 fills most position and time columns; result 122 leaves them Null but sets
        // the flags resEstimated and resReachedES to 0, so that zero and Null both appear.
        Exec(db,
            "INSERT INTO tblResult (resPk, pilPk, tasPk, resStatus, resTurnpointsReached, resPositionType, "
            "resPositionLatitudeDecimal, resPositionLatitudeDirection, resPositionLatitudeDegree, "
            "resPositionLatitudeMinute, resPositionLatitudeSecond, resPositionLongitudeDecimal, "
            "resPositionLongitudeDirection, resPositionLongitudeDegree, resPositionLongitudeMinute, "
            "resPositionLongitudeSecond, resPositionMapZone, geoPk, resSSTime, resESTime, resEstimated, "
            "resPenaltyValue, resPenaltyType, resComment, resTime, resSpeed, resDistance, resReachedES, "
            "resScore, resPlace) VALUES "
            "(121, 81, 101, 'GOAL', 2, 'GEO', 46.5, 'N', 46, 30, 0, 8.25, 'E', 8, 15, 0, 32, 243, ?1, ?2, -1, 5.5, "
            "1, 'früh gelandet', ?3, 38.75, 87.25, -1, 1000, 1), "
            "(122, 82, 101, 'NYP', NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, "
            "NULL, NULL, NULL, 0, NULL, 0, NULL, NULL, NULL, NULL, 0, NULL, NULL)",
            {Variant(TimeSerial(12, 30, 0)), Variant(TimeSerial(14, 45, 10)), Variant(TimeSerial(2, 15, 10))});
        // Turnpoint 132 has ttpCircle Null, the one omitted column of tblTaskTurnpoint, while 131
        // has 0.4.
        Exec(db,
            "INSERT INTO tblTaskTurnpoint (ttpPk, tasPk, trnPk, ttpNr, ttpNrText, ttpTimeGateType, "
            "ttpDistanceDiff, ttpDistanceTotal, ttpCircle) VALUES "
            "(131, 101, 41, 1, 'TO', 'SS', 0, 0, 0.4), (132, 101, 42, 2, 'ES', 'ES', 87.25, 87.25, NULL)");
        Exec(db,
            "INSERT INTO tblTeamScoring (temPk, temWhereClause, temName, temPlace, temScore, temTaskPlaceSum) "
            "VALUES (141, 'natPk=756', 'Switzerland', 1, 1812.5, 4)");
    }
};

// A test on the filled file (pilots 81 and 82 with their results in task 101), opened again as
// the program opens a file, since the competition record is read when the file opens.
class FilledFileFixture : public ExchangeFixture {
protected:
    void SetUp() override
    {
        // The file is created from the template under the name c.mdb and filled while it is still
        // open.
        m_db = NewFile("c.mdb");
        Fill(*m_db);
        // Fill must come before this close, so that the reopened file reads the updated
        // competition record.
        m_db->CloseDB();
        m_db->OpenDB();
    }

    // A document of these bytes in the test's folder: its path.
    QString Document(const QByteArray& bytes)
    {
        // The path is always in.xml, so a second call in one test overwrites the first document.
        const QString path = FilePath("in.xml");
        WriteFile(path, bytes);
        return path;
    }

    // Owned by the fixture; set in SetUp and used by every test that derives from it.
    std::unique_ptr<VXDatabase::CDatabase> m_db;
};
