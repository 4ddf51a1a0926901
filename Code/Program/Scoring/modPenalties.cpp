// The last touch to a task's scores before the pilots are placed: penalties off the computed
// scores, or the scores entered directly for a task scored by hand. An empty score counts as 0:
// a task whose best pilot has no score yet, or a direct score not entered, must not stop the run
// half-way with some rows penalised and others not.
#include "modResult.h"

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

    // The best score of the rows given, before any penalty.
    bool anyScore = false;
    double best = 0;
    for (rsResults.MoveFirst(); !rsResults.EOF_(); rsResults.MoveNext()) {
        const Variant s = score.Value();
        if (s.IsNull() || s.IsEmpty())
            continue;
        const double value = CDbl(s);
        if (!anyScore || value > best)
            best = value;
        anyScore = true;
    }

    for (rsResults.MoveFirst(); !rsResults.EOF_(); rsResults.MoveNext()) {
        const Variant value = penaltyValue.Value();
        if (value.IsNull() || value.IsEmpty() || CDbl(value) == 0)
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
    for (rsResults.MoveFirst(); !rsResults.EOF_(); rsResults.MoveNext()) {
        rsResults.Edit();
        score.setValue(Variant(calculator.RoundValue(NumberOrZero(direct.Value()), enumRoundTaskScoreTotal)));
        rsResults.Update();
    }
}

} // namespace modResult
