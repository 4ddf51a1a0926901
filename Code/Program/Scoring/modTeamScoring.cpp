// Team scoring: the selected pilots grouped by a team criterion (nation, origin or one of the
// competition's attributes), each team scored by its best N pilots, per competition or task by
// task, into tblTeamScoring.
//
// Rules kept on purpose beyond the plain walk:
// - A pilot without a team value (empty or 0) is in no team: he never counts and his results are
//   never negated.
// - Within a team, equal scores at the cut-off at N are decided by the better place, then by pilPk,
//   so a run counts the same pilots every time (modTools::CountsBefore, the rule the team lists
//   mark by): over the competition by the competition place, task by task by the task place.
// - In the per-task method a task is marked for recomputation before any of its results is
//   negated; a negated result behind an unmarked task would be taken as a current score by the
//   next run. A result that did not count has its score and its place negated: the place marks
//   it where the score is 0.
// - A team's row is found by its where clause: two teams may share a name (two origins with one
//   region), never a where clause.
#include "modResult.h"

#include "RunTools.h"
#include "modScoringFilter.h"
#include "modTeamCount.h"

#include <WriteGroup.h>

#include <QHash>

#include <memory>
#include <vector>

using Automation::CDbl;
using Automation::CLng;
using Automation::CStr;
using Automation::Variant;

namespace modResult {

namespace {

// A task's results within each team in the order of modTools::CountsBefore: of equal scores the
// better place first, a result without a place after those with one.
const QString kCountingOrder = QStringLiteral("resScore DESC, COALESCE(resPlace, 0) <= 0, resPlace, pilPk");

double NumberOrZero(const Variant& v)
{
    return IsMissing(v) ? 0.0 : CDbl(v);
}

// The team of a row: its criterion value, 0 for none.
int32_t TeamValue(const Dao::Field& field)
{
    const Variant v = field.Value();
    return IsMissing(v) ? 0 : CLng(v);
}

std::shared_ptr<IVXFormulaCompResult> CompetitionCalculator(const ScoringServices& services,
                                                            VXDatabase::CDatabase& database)
{
    const int32_t formulaID = database.CompetitionFormulaID();
    const std::shared_ptr<IVXFormulaCompResult> calculator =
        services.Formulas.Item(QString::number(formulaID))->CompetitionResultCalculator();
    calculator->Init(database.CompetitionFormulaParameter(formulaID));
    return calculator;
}

// The team rows of the selected pilots, each with score 0, by where clause -> temPk.
QHash<QString, int32_t> InitTeams(VXDatabase::CDatabase& database, const QString& whereClause, const QString& criterion)
{
    const Dao::Database& db = database.DatabaseObject();
    db.Execute(QStringLiteral("DELETE FROM tblTeamScoring"));
    QHash<QString, int32_t> rows;
    Dao::Recordset pilots = db.OpenRecordset(QStringLiteral("SELECT DISTINCT ") + criterion
                                                 + QStringLiteral(" FROM doPilotCompetitionResult ") + whereClause
                                                 + QStringLiteral(" ORDER BY ") + criterion,
                                             Dao::dbOpenSnapshot);
    Dao::Recordset teams = db.OpenRecordset(QStringLiteral("SELECT * FROM tblTeamScoring"), Dao::dbOpenDynaset);
    try {
        const Dao::Field value = pilots.Fields(0);
        for (; !pilots.EOF_(); pilots.MoveNext()) {
            const int32_t team = TeamValue(value);
            if (team == 0)
                continue;
            const QString clause = modScoringFilter::TeamWhereClause(criterion, team);
            const QString name = GetTeamName(database, clause);
            if (name.isEmpty())
                continue;
            teams.AddNew();
            teams.Fields(QStringLiteral("temWhereClause")).setValue(Variant(clause));
            teams.Fields(QStringLiteral("temName")).setValue(Variant(name));
            teams.Fields(QStringLiteral("temScore")).setValue(Variant(0.0));
            teams.Fields(QStringLiteral("temTaskPlaceSum")).setValue(Variant(int32_t(0)));
            teams.Update();
            teams.setBookmark(teams.LastModified());
            rows.insert(clause, CLng(teams.Fields(QStringLiteral("temPk")).Value()));
        }
    } catch (...) {
        pilots.Close();
        teams.Close();
        throw;
    }
    pilots.Close();
    teams.Close();
    return rows;
}

void PlaceTeams(const Dao::Database& db, IVXFormulaCompResult& calculator)
{
    const auto teams = std::make_shared<Dao::Recordset>(
        db.OpenRecordset(QStringLiteral("SELECT * FROM tblTeamScoring"), Dao::dbOpenDynaset));
    try {
        if (!teams->EOF_())
            calculator.DoTeamPlacing(teams);
    } catch (...) {
        CloseIfOpen(teams);
        throw;
    }
    teams->Close();
}

} // namespace

QString GetTeamName(VXDatabase::CDatabase& database, const QString& teamWhereClause)
{
    const modScoringFilter::TeamClause team = modScoringFilter::ParseTeamWhereClause(teamWhereClause);
    const QString prefix = team.column.left(3);
    QString sql;
    bool nullIsNoName = false;
    if (prefix == QLatin1String("nat")) {
        sql = QStringLiteral("SELECT natCode3 FROM tblNation WHERE natPk = ?1");
    } else if (prefix == QLatin1String("ori")) {
        sql = QStringLiteral("SELECT oriRegion FROM tblOrigin WHERE oriPk = ?1");
        nullIsNoName = true;
    } else if (prefix == QLatin1String("ava")) {
        sql = QStringLiteral("SELECT avaValue FROM tblAttributeValue WHERE avaPk = ?1");
    } else {
        sql = QStringLiteral("SELECT manName FROM tblManufacturer WHERE manPk = ?1");
    }
    const QString source = QStringLiteral("Vexal.modResult.GetTeamName");
    Dao::Recordset rs = database.DatabaseObject().OpenRecordset(sql, Dao::dbOpenSnapshot, {Variant(team.key)});
    if (rs.EOF_()) {
        rs.Close();
        Automation::Raise(enumErrorTeamNotFound, source,
                          QStringLiteral("The team %1 names no row of its table.").arg(teamWhereClause));
    }
    const Variant name = rs.Fields(0).Value();
    rs.Close();
    if (IsMissing(name)) {
        if (nullIsNoName)
            return QString();
        Automation::Raise(Automation::errInvalidUseOfNull, source,
                          QStringLiteral("The team %1 has no name.").arg(teamWhereClause));
    }
    return CStr(name);
}

void InitTeamScoring(VXDatabase::CDatabase& database, const QString& pilotFilter, const QString& teamCriteria)
{
    try {
        InitTeams(database, BuildWhereClause(modScoringFilter::PilotFilter(pilotFilter)),
                  modScoringFilter::TeamCriterion(teamCriteria));
    } catch (...) {
        Automation::RaiseAsOwnError(QStringLiteral("Vexal.modResult.InitTeamScoring"));
    }
}

void ScoreTeams(const ScoringServices& services, VXDatabase::CDatabase& database, QString& taskFilter,
                const QString& pilotFilter, const QString& teamCriteria, int32_t teamSize, bool scoreAllPilots,
                Automation::IProgress& progress)
{
    try {
        const QString criterion = modScoringFilter::TeamCriterion(teamCriteria);
        const QString filter = modScoringFilter::PilotFilter(pilotFilter);
        const int32_t n = teamSize < 0 ? 0 : teamSize;
        const std::shared_ptr<IVXFormulaCompResult> calculator = CompetitionCalculator(services, database);
        ScoreCompetition(services, database, taskFilter, filter, scoreAllPilots, progress);

        const Dao::Database& db = database.DatabaseObject();
        RecordsetPtr rsTeams;
        RecordsetPtr rsPilots;
        try {
            VXDatabase::WriteGroup group(db);
            db.Execute(QStringLiteral("DELETE FROM tblTeamScoring"));
            rsTeams = std::make_shared<Dao::Recordset>(
                db.OpenRecordset(QStringLiteral("SELECT * FROM tblTeamScoring"), Dao::dbOpenDynaset));
            rsPilots = std::make_shared<Dao::Recordset>(db.OpenRecordset(
                QStringLiteral("SELECT pilPk, %1, pilCompetitionScore, pilTaskPlaceSum, pilCompetitionPlace "
                               "FROM doPilotCompetitionResult ")
                        .arg(criterion)
                    + BuildWhereClause(filter) + QStringLiteral(" ORDER BY %1, pilPk").arg(criterion),
                Dao::dbOpenSnapshot));
            const Dao::Field pilot = rsPilots->Fields(0);
            const Dao::Field value = rsPilots->Fields(1);
            const Dao::Field score = rsPilots->Fields(2);
            const Dao::Field places = rsPilots->Fields(3);
            const Dao::Field competitionPlace = rsPilots->Fields(4);

            bool anyTeam = false;
            int32_t current = 0;
            std::vector<modTools::TeamMember> members;
            QHash<int32_t, int64_t> placeSums; // by pilot
            const auto closeTeam = [&]() {
                if (current == 0)
                    return;
                const QString clause = modScoringFilter::TeamWhereClause(criterion, current);
                const QString name = GetTeamName(database, clause);
                if (name.isEmpty())
                    return;
                // The team lists mark the members who did not count by this same rule.
                double scoreSum = 0;
                int64_t placeSum = 0;
                for (const modTools::TeamMember& member : modTools::CountingMembers(members, n)) {
                    scoreSum += member.score;
                    placeSum += placeSums.value(member.pilot);
                }
                rsTeams->AddNew();
                rsTeams->Fields(QStringLiteral("temWhereClause")).setValue(Variant(clause));
                rsTeams->Fields(QStringLiteral("temName")).setValue(Variant(name));
                rsTeams->Fields(QStringLiteral("temScore"))
                    .setValue(Variant(calculator->RoundValue(scoreSum, enumRoundCompetitionScore)));
                rsTeams->Fields(QStringLiteral("temTaskPlaceSum")).setValue(Variant(static_cast<double>(placeSum)));
                rsTeams->Update();
                anyTeam = true;
            };
            for (; !rsPilots->EOF_(); rsPilots->MoveNext()) {
                const int32_t team = TeamValue(value);
                if (team == 0)
                    continue;
                if (team != current) {
                    closeTeam();
                    current = team;
                    members.clear();
                    placeSums.clear();
                }
                const int32_t key = CLng(pilot.Value());
                members.push_back({key, NumberOrZero(score.Value()), static_cast<int64_t>(NumberOrZero(competitionPlace.Value()))});
                const Variant p = places.Value();
                placeSums.insert(key, IsMissing(p) ? 0 : CLng(p));
            }
            closeTeam();
            rsPilots->Close();
            if (anyTeam) {
                rsTeams->MoveFirst();
                calculator->DoTeamPlacing(rsTeams);
            }
            group.Finish();
            rsTeams->Close();
        } catch (...) {
            CloseIfOpen(rsPilots);
            CloseIfOpen(rsTeams);
            throw;
        }
    } catch (...) {
        Automation::RaiseAsOwnError(QStringLiteral("Vexal.modResult.ScoreTeams"));
    }
}

void ScoreTeamsPerTask(const ScoringServices& services, VXDatabase::CDatabase& database, QString& taskFilter,
                       const QString& pilotFilter, const QString& teamCriteria, int32_t teamSize, bool scoreAllPilots,
                       Automation::IProgress& progress, const std::function<void()>& beforeMarks)
{
    try {
        const QString criterion = modScoringFilter::TeamCriterion(teamCriteria);
        const QString filter = modScoringFilter::PilotFilter(pilotFilter);
        const int32_t n = teamSize < 0 ? 0 : teamSize;
        const std::shared_ptr<IVXFormulaCompResult> calculator = CompetitionCalculator(services, database);
        ScoreCompetition(services, database, taskFilter, filter, scoreAllPilots, progress);
        if (beforeMarks)
            beforeMarks();

        const Dao::Database& db = database.DatabaseObject();
        RecordsetPtr rsResults;
        try {
            VXDatabase::WriteGroup group(db);
            const QHash<QString, int32_t> teams = InitTeams(database, BuildWhereClause(filter), criterion);
            for (const int32_t task : GetTaskList(database, taskFilter)) {
                if (n > 0)
                    db.Execute(QStringLiteral("UPDATE tblTask SET tasNeedsComputing = ?1 WHERE tasPk = ?2"),
                               {Variant(true), Variant(task)});
                rsResults = std::make_shared<Dao::Recordset>(
                    db.OpenRecordset(QStringLiteral("SELECT * FROM doResult ")
                                         + BuildWhereClause(filter, QStringLiteral("tasPk=") + QString::number(task))
                                         + QStringLiteral(" ORDER BY %1, ").arg(criterion) + kCountingOrder,
                                     Dao::dbOpenDynaset));
                const Dao::Field value = rsResults->Fields(criterion);
                const Dao::Field score = rsResults->Fields(QStringLiteral("resScore"));
                const Dao::Field place = rsResults->Fields(QStringLiteral("resPlace"));

                int32_t current = 0;
                int32_t teamRow = 0; // temPk of the current team, 0 when it has no row
                int32_t rank = 0;
                double scoreSum = 0;
                int64_t placeSum = 0;
                const auto closeTeam = [&]() {
                    if (teamRow == 0)
                        return;
                    db.Execute(QStringLiteral("UPDATE tblTeamScoring SET temTaskPlaceSum = temTaskPlaceSum + ?1, "
                                              "temScore = temScore + ?2 WHERE temPk = ?3"),
                               {Variant(static_cast<double>(placeSum)),
                                Variant(calculator->RoundValue(scoreSum, enumRoundCompetitionScore)),
                                Variant(teamRow)});
                };
                for (; !rsResults->EOF_(); rsResults->MoveNext()) {
                    const int32_t team = TeamValue(value);
                    if (team == 0)
                        continue;
                    if (team != current) {
                        closeTeam();
                        current = team;
                        teamRow = teams.value(modScoringFilter::TeamWhereClause(criterion, team), 0);
                        rank = 0;
                        scoreSum = 0;
                        placeSum = 0;
                    }
                    // The pilots of a team without a row (an origin without region) form no team.
                    if (teamRow == 0)
                        continue;
                    ++rank;
                    const Variant s = score.Value();
                    const Variant p = place.Value();
                    if (n == 0 || rank <= n) {
                        scoreSum += NumberOrZero(s);
                        if (!IsMissing(p))
                            placeSum += CLng(p);
                    } else if (!IsMissing(s) || !IsMissing(p)) {
                        // The place too: a score of 0 (an absent pilot) reads the same negated.
                        rsResults->Edit();
                        if (!IsMissing(s))
                            score.setValue(Variant(-CDbl(s)));
                        if (!IsMissing(p))
                            place.setValue(Variant(-CLng(p)));
                        rsResults->Update();
                    }
                }
                rsResults->Close();
                closeTeam();
            }
            PlaceTeams(db, *calculator);
            group.Finish();
        } catch (...) {
            CloseIfOpen(rsResults);
            throw;
        }
    } catch (...) {
        Automation::RaiseAsOwnError(QStringLiteral("Vexal.modResult.ScoreTeamsPerTask"));
    }
}

TeamTable ReadTeamTable(VXDatabase::CDatabase& database)
{
    TeamTable table;
    Dao::Recordset rs =
        database.DatabaseObject().OpenRecordset(QStringLiteral("SELECT * FROM tblTeamScoring ORDER BY temPk"),
                                                Dao::dbOpenSnapshot);
    for (int i = 0; i < rs.FieldCount(); ++i)
        table.columns << rs.Fields(i).Name();
    for (; !rs.EOF_(); rs.MoveNext()) {
        QList<Variant> row;
        for (int i = 0; i < rs.FieldCount(); ++i)
            row << rs.Fields(i).Value();
        table.rows << row;
    }
    rs.Close();
    return table;
}

void WriteTeamTable(VXDatabase::CDatabase& database, const TeamTable& table)
{
    const Dao::Database& db = database.DatabaseObject();
    // All or nothing: a table cut by a failure part-way would rank the teams that were written
    // as if they were all; rolled back, the table stays as it was.
    Dao::Transaction write(db);
    db.Execute(QStringLiteral("DELETE FROM tblTeamScoring"));
    // The column names are the table's own, read from it; the values go in as parameters.
    QStringList marks;
    for (qsizetype i = 0; i < table.columns.size(); ++i)
        marks << QLatin1Char('?') + QString::number(i + 1);
    const QString sql = QStringLiteral("INSERT INTO tblTeamScoring (%1) VALUES (%2)")
                            .arg(table.columns.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    for (const QList<Variant>& row : table.rows)
        db.Execute(sql, row);
    write.Commit();
}

} // namespace modResult
