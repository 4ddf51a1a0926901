// The last touch to a task's scores before the pilots are placed: penalties off the computed
// scores, or the scores entered directly for a task scored by hand. An empty score counts as 0:
// a task whose best pilot has no score yet, or a direct score not entered, must not stop the run
// half-way with some rows penalised and others not. A pilot without a flight scores nothing, in
// either kind of task: the bonus or score his greyed boxes keep waits for the status set back.
#include "modResult.h"

#include <ResultRules.h>

using Automation::CDbl;
using Automation::CLng;
using Automation::Variant;

namespace modResult {

namespace {

double NumberOrZero(const Variant& v)
{
    return v.IsNull() || v.IsEmpty() ? 0.0 : CDbl(v);
}

} // namespace

void ApplyPenalties(Dao::Recordset& rsResults, IVXFormulaTaskResult& calculator)
{
    if (rsResults.BOF() && rsResults.EOF_())
        return;
    const Dao::Field score = rsResults.Fields(QStringLiteral("resScore"));
    const Dao::Field penaltyType = rsResults.Fields(QStringLiteral("resPenaltyType"));
    const Dao::Field penaltyValue = rsResults.Fields(QStringLiteral("resPenaltyValue"));
    const Dao::Field penaltyAbsolute = rsResults.Fields(QStringLiteral("resPenaltyValueAbsolute"));
    const Dao::Field status = rsResults.Fields(QStringLiteral("resStatus"));

    // The best score of the rows given, before any penalty.
    bool anyScore = false;
    double best = 0;
    for (rsResults.MoveFirst(); !rsResults.EOF_(); rsResults.MoveNext()) {
        const Variant s = score.Value();
        if (s.IsNull() || s.IsEmpty() || VXDatabase::ResultRules::HasNoFlight(status.Value()))
            continue;
        const double value = CDbl(s);
        if (!anyScore || value > best)
            best = value;
        anyScore = true;
    }

    for (rsResults.MoveFirst(); !rsResults.EOF_(); rsResults.MoveNext()) {
        const Variant value = penaltyValue.Value();
        const bool penalised = !value.IsNull() && !value.IsEmpty() && CDbl(value) != 0;
        if (VXDatabase::ResultRules::HasNoFlight(status.Value())) {
            // Nothing is taken off a score of nothing, and no bonus is added to it.
            if (NumberOrZero(score.Value()) != 0 || penalised) {
                rsResults.Edit();
                score.setValue(Variant(0.0));
                if (penalised)
                    penaltyAbsolute.setValue(Variant(0.0));
                rsResults.Update();
            }
            continue;
        }
        if (!penalised)
            continue;
        const Variant type = penaltyType.Value();
        const bool percent = !type.IsNull() && !type.IsEmpty() && CLng(type) == 0;
        const double points = percent ? calculator.RoundValue(best * CDbl(value) / 100, enumRoundTaskScoreTotal)
                                      : calculator.RoundValue(CDbl(value), enumRoundTaskScoreTotal);
        double newScore = NumberOrZero(score.Value()) - points;
        if (newScore < 0)
            newScore = 0;
        rsResults.Edit();
        penaltyAbsolute.setValue(Variant(points));
        score.setValue(Variant(newScore));
        rsResults.Update();
    }
}

void ApplyDirectScores(Dao::Recordset& rsResults, IVXFormulaTaskResult& calculator)
{
    if (rsResults.BOF() && rsResults.EOF_())
        return;
    const Dao::Field score = rsResults.Fields(QStringLiteral("resScore"));
    const Dao::Field direct = rsResults.Fields(QStringLiteral("resDirectScore"));
    const Dao::Field status = rsResults.Fields(QStringLiteral("resStatus"));
    for (rsResults.MoveFirst(); !rsResults.EOF_(); rsResults.MoveNext()) {
        const double entered =
            VXDatabase::ResultRules::HasNoFlight(status.Value()) ? 0.0 : NumberOrZero(direct.Value());
        rsResults.Edit();
        score.setValue(Variant(calculator.RoundValue(entered, enumRoundTaskScoreTotal)));
        rsResults.Update();
    }
}

bool ScoreWithoutFlight(Dao::Recordset& rsResults)
{
    if (rsResults.BOF() && rsResults.EOF_())
        return false;
    const Dao::Field score = rsResults.Fields(QStringLiteral("resScore"));
    const Dao::Field status = rsResults.Fields(QStringLiteral("resStatus"));
    bool found = false;
    for (rsResults.MoveFirst(); !rsResults.EOF_() && !found; rsResults.MoveNext())
        found = NumberOrZero(score.Value()) != 0 && VXDatabase::ResultRules::HasNoFlight(status.Value());
    rsResults.MoveFirst();
    return found;
}

} // namespace modResult
