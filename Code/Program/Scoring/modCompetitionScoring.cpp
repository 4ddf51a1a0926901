// The competition scoring run: every selected task scored in turn, each pilot's task scores and
// places summed into the pilot's competition result, the pilots placed by the formula.
//
// The totals are gathered by pilPk and written to the row of that pilot. Walking the result rows
// and the pilot rows side by side in step would put every later pilot's total on the wrong row as
// soon as one pilot missed a result row; a pilot without any selected result gets 0 and 0.
#include "modResult.h"

#include "RunTools.h"
#include "modScoringFilter.h"

#include <WriteGroup.h>

#include <QHash>

#include <memory>
#include <optional>

using Automation::CDbl;
using Automation::CLng;
using Automation::Variant;

namespace modResult {

namespace {

struct PilotTotal {
    double score = 0;
    int64_t places = 0;
};

} // namespace

QString BuildWhereClause(const QString& filter1, const QString& filter2)
{
    if (!filter1.isEmpty() && !filter2.isEmpty())
        return QStringLiteral("WHERE (") + filter1 + QStringLiteral(") AND (") + filter2 + QLatin1Char(')');
    if (!filter1.isEmpty())
        return QStringLiteral("WHERE ") + filter1;
    if (!filter2.isEmpty())
        return QStringLiteral("WHERE ") + filter2;
    return QString();
}

QList<int32_t> GetTaskList(VXDatabase::CDatabase& database, QString& taskFilter)
{
    QList<int32_t> keys = modScoringFilter::TaskFilterKeys(taskFilter);
    if (!taskFilter.trimmed().isEmpty()) {
        // Checked before the first task is scored, so that a stale filter changes nothing.
        for (int32_t key : std::as_const(keys))
            CheckTaskExists(database, key);
        return keys;
    }
    Dao::Recordset rs = database.DatabaseObject().OpenRecordset(
        QStringLiteral("SELECT tasPk FROM tblTask ORDER BY tasPk"), Dao::dbOpenSnapshot);
    for (; !rs.EOF_(); rs.MoveNext())
        keys.append(CLng(rs.Fields(0).Value()));
    rs.Close();
    taskFilter = modScoringFilter::TaskFilterText(keys);
    return keys;
}

void ScoreCompetition(const ScoringServices& services, VXDatabase::CDatabase& database, QString& taskFilter,
                      const QString& pilotFilter, bool scoreAllPilots, Automation::IProgress& progress)
{
    try {
        const int32_t formulaID = database.CompetitionFormulaID();
        const std::shared_ptr<IVXFormulaCompResult> calculator =
            services.Formulas.Item(QString::number(formulaID))->CompetitionResultCalculator();
        calculator->Init(database.CompetitionFormulaParameter(formulaID));
        const QString filter = modScoringFilter::PilotFilter(pilotFilter);
        const QList<int32_t> keys = GetTaskList(database, taskFilter);
        const auto text = [&services](const char* key) {
            return services.Language.LoadString(QStringLiteral("ProgressForm"), QLatin1String(key));
        };

        const Dao::Database& db = database.DatabaseObject();
        RecordsetPtr rsResults;
        RecordsetPtr rsPilots;
        // Committed at the end and after a failure, as each task's own transaction is; rolled
        // back when a task cannot be scored.
        std::optional<Dao::Transaction> run(std::in_place, db);
        try {
            progress.SetInfo(0.0, text("lblStatusComputeCompetition"));
            const qsizetype n = keys.size();
            QStringList reasons;
            for (qsizetype i = 1; i <= n; ++i) {
                progress.SetRange(Automation::RoundHalfEven(double(i - 1) * 90 / double(n)),
                                  Automation::RoundHalfEven(double(i) * 90 / double(n)));
                const QString reason =
                    ScoreTaskUnlessUnscorable(services, database, keys[i - 1], filter, scoreAllPilots, progress);
                if (!reason.isEmpty())
                    reasons << reason;
            }
            // A total with a task scored 0 for every pilot would rank the field by the other
            // tasks without a word: no total is written, and the tasks scored are undone with it.
            if (!reasons.isEmpty()) {
                run.reset();
                RaiseCannotScore(services, reasons, QStringLiteral("MessageCompetitionNotScored"));
            }

            rsPilots = std::make_shared<Dao::Recordset>(
                db.OpenRecordset(QStringLiteral("SELECT * FROM doPilotCompetitionResult ") + BuildWhereClause(filter)
                                     + QStringLiteral(" ORDER BY pilPk"),
                                 Dao::dbOpenDynaset));
            if (rsPilots->EOF_()) {
                rsPilots->Close();
                progress.SetRange(0, 100);
                progress.SetInfo(100.0);
                run->Commit();
                return;
            }
            progress.SetRange(0, 100);
            progress.SetInfo(90.0, text("lblStatusComputeAddResults"));

            QHash<int32_t, PilotTotal> totals;
            if (n > 0) {
                rsResults = std::make_shared<Dao::Recordset>(
                    db.OpenRecordset(QStringLiteral("SELECT pilPk, resScore, resPlace FROM doResult ")
                                         + BuildWhereClause(filter, modScoringFilter::TaskFilterText(keys)),
                                     Dao::dbOpenSnapshot));
                const Dao::Field pilot = rsResults->Fields(0);
                const Dao::Field score = rsResults->Fields(1);
                const Dao::Field place = rsResults->Fields(2);
                for (; !rsResults->EOF_(); rsResults->MoveNext()) {
                    const Variant pilPk = pilot.Value();
                    if (IsMissing(pilPk))
                        continue;
                    PilotTotal& total = totals[CLng(pilPk)];
                    const Variant s = score.Value();
                    if (!IsMissing(s))
                        total.score += CDbl(s);
                    const Variant p = place.Value();
                    if (!IsMissing(p))
                        total.places += CLng(p);
                }
                rsResults->Close();
            }

            VXDatabase::WriteGroup group(db);
            const Dao::Field pilot = rsPilots->Fields(QStringLiteral("pilPk"));
            const Dao::Field competitionScore = rsPilots->Fields(QStringLiteral("pilCompetitionScore"));
            const Dao::Field placeSum = rsPilots->Fields(QStringLiteral("pilTaskPlaceSum"));
            for (; !rsPilots->EOF_(); rsPilots->MoveNext()) {
                const PilotTotal total = totals.value(CLng(pilot.Value()));
                rsPilots->Edit();
                competitionScore.setValue(Variant(calculator->RoundValue(total.score, enumRoundCompetitionScore)));
                // As a double, so that a sum beyond 32 bits is refused by the column, not cut short.
                placeSum.setValue(Variant(static_cast<double>(total.places)));
                rsPilots->Update();
            }
            progress.SetInfo(95.0, text("lblStatusComputeDoPlacing"));
            rsPilots->MoveFirst();
            calculator->DoPlacing(rsPilots);
            progress.SetInfo(100.0);
            group.Finish();
            run->Commit();
            run.reset(); // a failing close below must not commit the caller's transaction
            rsPilots->Close();
        } catch (...) {
            CloseIfOpen(rsResults);
            CloseIfOpen(rsPilots);
            if (run)
                KeepFinishedWrites(*run);
            throw;
        }
    } catch (...) {
        Automation::RaiseAsOwnError(QStringLiteral("Vexal.modResult.ScoreCompetition"));
    }
}

} // namespace modResult
