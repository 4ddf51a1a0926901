// The competition file of the run tests (see RunsFixture.h).
#include "RunsFixture.h"

#include <stdexcept>

using Automation::Variant;

namespace RunsTest {

// Records what a scoring run reports to its progress window and creates a scratch competition file
// for the run tests. RecordingProgress stores each percent, text, range and Show, and can simulate
// a Cancel press. CompetitionFixture builds the file from the template in a temporary folder,
// registers the fake formula and selects it. Its Add helpers insert rows and keep lists of pilots
// and tasks, so every pilot–task pair gets one tblResult row whichever is added first. Set and
// Value helpers splice column names into the SQL text and bind values as ?1, ?2 and so on. The
// scoring calls pass the fixture's services, file and recorder to modResult.
void RecordingProgress::SetInfo(std::optional<double> percent, std::optional<QString> text)
{
    // Percent and text are recorded only when given, but a call with neither still counts towards
    // m_calls.
    if (percent)
        percents.append(*percent);
    if (text)
        texts.append(*text);
    // Counting before the check makes the first call number 1, matching the numbering of
    // cancelAtCall.
    ++m_calls;
    // Percent is matched by exact equality, so cancelAtPercent 40 fires only on a call reporting
    // 40.0. Both triggers are reset once either fires, and m_cancelled stays true for every later
    // call.
    if ((cancelAtPercent && percent && *percent == *cancelAtPercent) || (cancelAtCall && *cancelAtCall == m_calls)) {
        m_cancelled = true;
        cancelAtPercent.reset();
        cancelAtCall.reset();
    }
    // The raise comes after the recording, so the percent that caused the cancel is in percents.
    // While raising is on, every later SetInfo raises again; with it off, the caller has to poll
    // CancelPressed.
    if (m_cancelled && m_raise)
        Automation::Raise(Automation::errCancelled);
}

Variant Time(const char* text)
{
    // Precondition: the text has three colon-separated parts; a part that is not a number reads as
    // 0 through toInt.
    const QStringList parts = QString::fromLatin1(text).split(QLatin1Char(':'));
    // Seconds divided by a day: "01:30:00" gives 5400 / 86400 = 0.0625.
    return Variant(Automation::Date{(parts[0].toInt() * 3600 + parts[1].toInt() * 60 + parts[2].toInt()) / 86400.0});
}

Variant Null()
{
    return Variant::Null();
}

// m_fake is created in the initializer list, so it exists before the body registers it in
// m_formulas.
CompetitionFixture::CompetitionFixture() : m_fake(std::make_shared<FakeFormula>())
{
    // Without a scratch folder the constructor throws, so the test fails before it writes
    // anywhere.
    if (!m_dir.isValid())
        throw std::runtime_error("no scratch folder");
    m_db = std::make_unique<VXDatabase::CDatabase>();
    m_db->Create(m_dir.filePath(QStringLiteral("Runs.mdb")), QStringLiteral(VX_APP_DIR "/Templates"),
                 VXDatabase::enumFileCompetition);
    m_db->OpenDB();
    Execute(QStringLiteral("PRAGMA synchronous = OFF"));
    // The formula is registered under its ID written as a decimal string.
    m_formulas.Add(m_fake, QString::number(FakeFormula::ID));
    QString languagePath = QStringLiteral(VX_TEST_DATA_DIR "/VXLang");
    m_language.Init(QStringLiteral("Vexal"), QStringLiteral("eng"), languagePath);
    // Selects the fake formula with a parameter text; UseFormula reopens the file.
    UseFormula(FakeFormula::ID, QStringLiteral("fake competition"));
}

void CompetitionFixture::UseFormula(int32_t formulaID, const QString& parameter)
{
    // With no WHERE clause, this sets the formula on every row of tblCompetition.
    Execute(QStringLiteral("UPDATE tblCompetition SET comFormulaID = ?1"), {Variant(formulaID)});
    // Deleting first leaves at most one parameter row for the formula, and none when the parameter
    // is empty.
    Execute(QStringLiteral("DELETE FROM tblFormulaCompetition WHERE forPk = ?1"), {Variant(formulaID)});
    if (!parameter.isEmpty())
        Execute(QStringLiteral("INSERT INTO tblFormulaCompetition (forPk, forParameter) VALUES (?1, ?2)"),
                {Variant(formulaID), Variant(parameter)});
    // The file is reopened so that the competition record, read on opening, holds the new formula.
    Reopen();
}

void CompetitionFixture::Reopen()
{
    m_db->CloseDB();
    m_db->OpenDB();
    // A scratch file needs no disk sync per statement; the tests write many small rows.
    Execute(QStringLiteral("PRAGMA synchronous = OFF"));
}

int32_t CompetitionFixture::AddNation(const QString& code3)
{
    // ?1 is bound twice, so the name and the three-letter code are both code3.
    Execute(QStringLiteral("INSERT INTO tblNation (natName, natCode3) VALUES (?1, ?1)"), {Variant(code3)});
    // The new key is read back as the column maximum, which relies on the row just inserted having
    // the highest key.
    return Automation::CLng(Stored(QStringLiteral("SELECT max(natPk) FROM tblNation")));
}

int32_t CompetitionFixture::AddOrigin(const Variant& region, int32_t natPk)
{
    // natPk 0 stores NULL, which gives an origin without a nation; region is stored as given, Null
    // included.
    Execute(QStringLiteral("INSERT INTO tblOrigin (natPk, oriRegion) VALUES (?1, ?2)"),
            {natPk ? Variant(natPk) : Variant::Null(), region});
    return Automation::CLng(Stored(QStringLiteral("SELECT max(oriPk) FROM tblOrigin")));
}

int32_t CompetitionFixture::AddAttributeValue(const QString& value)
{
    // Every value goes under attribute 1.
    Execute(QStringLiteral("INSERT INTO tblAttributeValue (attPk, avaValue) VALUES (1, ?1)"), {Variant(value)});
    return Automation::CLng(Stored(QStringLiteral("SELECT max(avaPk) FROM tblAttributeValue")));
}

int32_t CompetitionFixture::AddPilot(const QString& lastName, const Fields& columns)
{
    QString names = QStringLiteral("pilLastName");
    QString marks = QStringLiteral("?1");
    QList<Variant> values{Variant(lastName)};
    for (const auto& [column, value] : columns) {
        // Each placeholder is numbered after its value is appended. Columns {oriPk, pilSex} give
        // "pilLastName,oriPk,pilSex" and "?1,?2,?3".
        names += QLatin1Char(',') + column;
        values.append(value);
        marks += QStringLiteral(",?%1").arg(values.size());
    }
    Execute(QStringLiteral("INSERT INTO tblPilot (%1) VALUES (%2)").arg(names, marks), values);
    const int32_t pilPk = Automation::CLng(Stored(QStringLiteral("SELECT max(pilPk) FROM tblPilot")));
    // One result row for each existing task; AddTask does the converse for existing pilots.
    for (int32_t tasPk : m_tasks)
        Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk) VALUES (?1, ?2)"),
                {Variant(pilPk), Variant(tasPk)});
    m_pilots.append(pilPk);
    return pilPk;
}

int32_t CompetitionFixture::AddTask(const QString& taskType, const QString& resultsType, const Fields& columns)
{
    // The task starts marked for recomputation (-1). The name 'Task' is only a placeholder,
    // because the key is not known before the insert.
    Execute(QStringLiteral("INSERT INTO tblTask (tasName, tasTaskType, tasResultsType, tasNeedsComputing) "
                           "VALUES ('Task', ?1, ?2, -1)"),
            {Variant(taskType), Variant(resultsType)});
    const int32_t tasPk = Automation::CLng(Stored(QStringLiteral("SELECT max(tasPk) FROM tblTask")));
    // The name becomes "Task <pk>", which the progress texts show, for example "Computing task
    // Task 7".
    Execute(QStringLiteral("UPDATE tblTask SET tasName = 'Task ' || tasPk WHERE tasPk = ?1"), {Variant(tasPk)});
    for (int32_t pilPk : m_pilots)
        Execute(QStringLiteral("INSERT INTO tblResult (pilPk, tasPk) VALUES (?1, ?2)"),
                {Variant(pilPk), Variant(tasPk)});
    m_tasks.append(tasPk);
    // Columns are applied after the result rows exist; with empty columns, SetTask does nothing.
    SetTask(tasPk, columns);
    return tasPk;
}

void CompetitionFixture::AddTurnpoint(int32_t tasPk, int32_t nr, const Fields& position, const char* timeGate,
                                      std::optional<double> circle)
{
    QString names = QStringLiteral("trnName");
    QString marks = QStringLiteral("?1");
    // The name "TP <task>.<nr>" (task 4, nr 1 gives "TP 4.1") lets error descriptions name the
    // turnpoint.
    QList<Variant> values{Variant(QStringLiteral("TP %1.%2").arg(tasPk).arg(nr))};
    for (const auto& [column, value] : position) {
        names += QLatin1Char(',') + column;
        values.append(value);
        marks += QStringLiteral(",?%1").arg(values.size());
    }
    Execute(QStringLiteral("INSERT INTO tblTurnpoint (%1) VALUES (%2)").arg(names, marks), values);
    const int32_t trnPk = Automation::CLng(Stored(QStringLiteral("SELECT max(trnPk) FROM tblTurnpoint")));
    // Each call adds a new catalogue turnpoint, even for a repeated position. A null timeGate or
    // an empty circle is stored as NULL.
    Execute(QStringLiteral("INSERT INTO tblTaskTurnpoint (tasPk, trnPk, ttpNr, ttpTimeGateType, ttpCircle) "
                           "VALUES (?1, ?2, ?3, ?4, ?5)"),
            {Variant(tasPk), Variant(trnPk), Variant(nr),
             timeGate ? Variant(QString::fromLatin1(timeGate)) : Variant::Null(),
             circle ? Variant(*circle) : Variant::Null()});
}

void CompetitionFixture::AddPlaneTurnpoint(int32_t tasPk, int32_t nr, double easting, double northing,
                                           const char* timeGate, std::optional<double> circle)
{
    AddTurnpoint(tasPk, nr,
                 {{QStringLiteral("trnPositionType"), Variant(QStringLiteral("SWG"))},
                  {QStringLiteral("trnPositionEastings"), Variant(easting)},
                  {QStringLiteral("trnPositionNorthings"), Variant(northing)}},
                 timeGate, circle);
}

void CompetitionFixture::SetResult(int32_t pilPk, int32_t tasPk, const Fields& columns)
{
    // With no columns there is nothing to SET, so no statement is run.
    if (columns.isEmpty())
        return;
    QStringList sets;
    // ?1 and ?2 hold the keys, so columns start at ?3: {resScore, resPlace} gives "resScore =
    // ?3,resPlace = ?4".
    QList<Variant> values{Variant(pilPk), Variant(tasPk)};
    for (const auto& [column, value] : columns) {
        values.append(value);
        sets.append(QStringLiteral("%1 = ?%2").arg(column).arg(values.size()));
    }
    Execute(QStringLiteral("UPDATE tblResult SET %1 WHERE pilPk = ?1 AND tasPk = ?2").arg(sets.join(u',')), values);
}

void CompetitionFixture::SetTask(int32_t tasPk, const Fields& columns)
{
    if (columns.isEmpty())
        return;
    QStringList sets;
    // ?1 holds the task key, so columns start at ?2.
    QList<Variant> values{Variant(tasPk)};
    for (const auto& [column, value] : columns) {
        values.append(value);
        sets.append(QStringLiteral("%1 = ?%2").arg(column).arg(values.size()));
    }
    Execute(QStringLiteral("UPDATE tblTask SET %1 WHERE tasPk = ?1").arg(sets.join(u',')), values);
}

Variant CompetitionFixture::ResultValue(int32_t pilPk, int32_t tasPk, const QString& column) const
{
    return Stored(QStringLiteral("SELECT %1 FROM tblResult WHERE pilPk = ?1 AND tasPk = ?2").arg(column),
                  {Variant(pilPk), Variant(tasPk)});
}

Variant CompetitionFixture::TaskValue(int32_t tasPk, const QString& column) const
{
    return Stored(QStringLiteral("SELECT %1 FROM tblTask WHERE tasPk = ?1").arg(column), {Variant(tasPk)});
}

Variant CompetitionFixture::PilotValue(int32_t pilPk, const QString& column) const
{
    return Stored(QStringLiteral("SELECT %1 FROM tblPilot WHERE pilPk = ?1").arg(column), {Variant(pilPk)});
}

Variant CompetitionFixture::Stored(const QString& sql, const QList<Variant>& params) const
{
    // Only the first column of the first row is read; with no row the result is Null, so a missing
    // pilot or task reads as Null rather than failing.
    Dao::Recordset rs = m_db->DatabaseObject().OpenRecordset(sql, Dao::dbOpenSnapshot, params);
    const Variant value = rs.EOF_() ? Variant::Null() : rs.Fields(0).Value();
    // The value is taken before the recordset is closed.
    rs.Close();
    return value;
}

void CompetitionFixture::Execute(const QString& sql, const QList<Variant>& params) const
{
    m_db->DatabaseObject().Execute(sql, params);
}

std::shared_ptr<Dao::Recordset> CompetitionFixture::TaskRow(int32_t tasPk) const
{
    // An updatable dynaset, unlike the snapshot Stored uses, opened on the one task row.
    return std::make_shared<Dao::Recordset>(m_db->DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT * FROM tblTask WHERE tasPk = ?1"), Dao::dbOpenDynaset, {Variant(tasPk)}));
}

void CompetitionFixture::ScoreTask(int32_t tasPk, const QString& pilotFilter, bool scoreAllPilots)
{
    // Services() is built at each call from m_formulas and m_language. The fixture's recorder
    // receives the run's reports.
    modResult::ScoreTask(Services(), *m_db, tasPk, pilotFilter, scoreAllPilots, progress);
}

void CompetitionFixture::ScoreCompetition(QString taskFilter, const QString& pilotFilter, bool scoreAllPilots)
{
    modResult::ScoreCompetition(Services(), *m_db, taskFilter, pilotFilter, scoreAllPilots, progress);
}

} // namespace RunsTest
