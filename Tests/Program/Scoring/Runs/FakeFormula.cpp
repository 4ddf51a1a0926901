// The formula of the run tests (see FakeFormula.h).
#include "FakeFormula.h"

#include <stdexcept>

#include <Dao/Recordset.h>
#include <modPlacing.h>

#include <cmath>

using Automation::Variant;

namespace {

double RoundTo(double d, int decimals)
{
    const double scale = std::pow(10.0, decimals);
    return Automation::RoundHalfEven(d * scale) / scale;
}

int RowCount(Dao::Recordset& rs)
{
    if (rs.BOF() && rs.EOF_())
        return 0;
    rs.MoveLast();
    const int n = rs.RecordCount();
    rs.MoveFirst();
    return n;
}

double NumberOrZero(const Variant& v)
{
    return v.IsNull() || v.IsEmpty() ? 0.0 : Automation::CDbl(v);
}

} // namespace

double RoundByKind(double d, enumRound kind)
{
    switch (kind) {
    case enumRoundTaskDistance:
    case enumRoundTaskTurnpointDistance:
    case enumRoundPilotDistance:
        return RoundTo(d, 1);
    case enumRoundPilotTime:
        return d;
    case enumRoundPilotSpeed:
        return RoundTo(d, 2);
    case enumRoundCompetitionScore:
    case enumRoundTaskScoreTotal:
        return RoundTo(d, 0);
    case enumRoundTaskScore:
        return RoundTo(d, 3);
    }
    return 0;
}

void FakeTaskResult::Init(const std::shared_ptr<Dao::Recordset>& rsTask, const QString& strParamCompetition,
                          const QString& strParamTask)
{
    // As the real formulas do: the task type is read from the task row, which must be there.
    rsTask->Fields(QStringLiteral("tasTaskType")).Value();
    m_task = Automation::CLng(rsTask->Fields(QStringLiteral("tasPk")).Value());
    log.append(QStringLiteral("Init %1|%2").arg(strParamCompetition, strParamTask));
    attributeValues.clear();
}

void FakeTaskResult::setAttributeValues(const std::shared_ptr<Dao::Recordset>& rsValues)
{
    if (rsValues->BOF() && rsValues->EOF_())
        return;
    for (rsValues->MoveFirst(); !rsValues->EOF_(); rsValues->MoveNext()) {
        QStringList row;
        for (const char* field : {"avaPk", "attName", "avaValue"}) {
            const Automation::Variant value = rsValues->Fields(QLatin1String(field)).Value();
            row << (value.IsNull() ? QString() : Automation::CStr(value));
        }
        attributeValues << row.join(QLatin1Char(' '));
    }
}

double FakeTaskResult::RoundValue(double d, enumRound e) const
{
    return RoundByKind(d, e);
}

void FakeTaskResult::ComputeTask(const std::shared_ptr<Dao::Recordset>& rsTask,
                                 const std::shared_ptr<Dao::Recordset>& rsResults)
{
    log.append(QStringLiteral("ComputeTask %1").arg(RowCount(*rsResults)));
    if (failForeignInComputeTask)
        throw std::length_error("vector::reserve");
    if (failInComputeTask)
        Automation::Raise(Automation::vbObjectError + 999, QStringLiteral("Fake.ComputeTask"),
                          QStringLiteral("the formula failed"));
    double top = 0;
    for (rsResults->MoveFirst(); !rsResults->EOF_(); rsResults->MoveNext()) {
        const Variant status = rsResults->Fields(QStringLiteral("resStatus")).Value();
        const bool flew =
            status.IsString()
            && (status.StringValue() == QLatin1String("LO") || status.StringValue() == QLatin1String("GOAL"));
        double score = 0;
        if (flew)
            score = NumberOrZero(rsResults->Fields(QStringLiteral("resDistance")).Value()) * 10
                    + (Automation::CBool(rsResults->Fields(QStringLiteral("resReachedES")).Value()) ? 100 : 0);
        score = RoundByKind(score, enumRoundTaskScoreTotal);
        top = std::max(top, score);
        rsResults->Edit();
        rsResults->Fields(QStringLiteral("resScore")).setValue(Variant(score));
        rsResults->Update();
    }
    rsTask->Edit();
    rsTask->Fields(QStringLiteral("tasTopScore")).setValue(Variant(top));
    rsTask->Update();
}

void FakeTaskResult::DoPlacing(const std::shared_ptr<Dao::Recordset>&, const std::shared_ptr<Dao::Recordset>& rsResults)
{
    log.append(QStringLiteral("DoPlacing %1").arg(RowCount(*rsResults)));
    modPlacing::PlaceRows(*rsResults, {QStringLiteral("resScore DESC"), QStringLiteral("resScore"), QString(),
                                       QStringLiteral("resPlace"), modPlacing::Ties::OnScore});
}

void FakeTaskResult::ComputePreValues(const std::shared_ptr<Dao::Recordset>&,
                                      const std::shared_ptr<Dao::Recordset>& rsResults)
{
    log.append(QStringLiteral("ComputePreValues %1").arg(RowCount(*rsResults)));
}

double FakeCompResult::RoundValue(double d, enumRound e) const
{
    return RoundByKind(d, e);
}

void FakeCompResult::DoPlacing(const std::shared_ptr<Dao::Recordset>& rsResults)
{
    modPlacing::PlaceRows(*rsResults, {m_split ? QStringLiteral("pilCompetitionScore DESC, pilTaskPlaceSum ASC")
                                               : QStringLiteral("pilCompetitionScore DESC"),
                                       QStringLiteral("pilCompetitionScore"), QStringLiteral("pilTaskPlaceSum"),
                                       QStringLiteral("pilCompetitionPlace"),
                                       m_split ? modPlacing::Ties::OnScoreAndSum : modPlacing::Ties::OnScore});
}

void FakeCompResult::DoTeamPlacing(const std::shared_ptr<Dao::Recordset>& rsTeams)
{
    modPlacing::PlaceRows(
        *rsTeams, {m_split ? QStringLiteral("temScore DESC, temTaskPlaceSum ASC") : QStringLiteral("temScore DESC"),
                   QStringLiteral("temScore"), QStringLiteral("temTaskPlaceSum"), QStringLiteral("temPlace"),
                   m_split ? modPlacing::Ties::OnScoreAndSum : modPlacing::Ties::OnScore});
}

double FakeFormula::RoundValue(double d, enumRound t) const
{
    return RoundByKind(d, t);
}
