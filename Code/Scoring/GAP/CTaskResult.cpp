// The GAP task calculator (see CTaskResult.h).
#include "CTaskResult.h"

#include "FormulaDiagram.h"

#include "modGAP.h"

#include <Dao/Recordset.h>
#include <modFormulaMain.h>
#include <modPlacing.h>
#include <modResultFields.h>
#include <modTools.h>
#include <modUnits.h>

#include <QPainter>

#include <cmath>
#include <limits>

using Automation::Date;
using Automation::Variant;

bool CTaskResult::DistanceEnabled() const
{
    return m_task.ScoreDistanceFlag == 1;
}

bool CTaskResult::SpeedEnabled() const
{
    return m_task.ScoreSpeedFlag == 1;
}

double CTaskResult::MinimumDistance() const
{
    return m_competition.MinimumDistance;
}

double CTaskResult::MaxPossibleScore() const
{
    return 1000;
}

const QStringList& CTaskResult::ReportFieldKeys()
{
    static const QStringList keys = {
        QStringLiteral("Version"),
        QStringLiteral("MinimumDistance"),
        QStringLiteral("NominalDistance"),
        QStringLiteral("MinimumDistanceMiles"),
        QStringLiteral("NominalDistanceMiles"),
        QStringLiteral("NominalTime"),
        QStringLiteral("NominalGoal"),
        QStringLiteral("ScoreDistanceFlag"),
        QStringLiteral("ScoreSpeedFlag"),
        QStringLiteral("ScoreDepartureFlag"),
        QStringLiteral("ScoreArrivalFlag"),
        QStringLiteral("PilotsTotal"),
        QStringLiteral("PilotsLaunched"),
        QStringLiteral("PilotsGoal"),
        QStringLiteral("PilotsES"),
        QStringLiteral("PilotsLO"),
        QStringLiteral("PilotsABS"),
        QStringLiteral("PilotsDNF"),
        QStringLiteral("PilotsPresentAtStart"),
        QStringLiteral("PilotsMinimumDistanceAssigned"),
        QStringLiteral("PilotsWithSpeedScore"),
        QStringLiteral("TopSpeed"),
        QStringLiteral("TopDistance"),
        QStringLiteral("TopSpeedMiles"),
        QStringLiteral("TopDistanceMiles"),
        QStringLiteral("TopTime"),
        QStringLiteral("BestESTime"),
        QStringLiteral("BestTakeoffTimeWithESReached"),
        QStringLiteral("SumAllDistances"),
        QStringLiteral("SumDistancesAboveNominal"),
        QStringLiteral("SumDistancesAboveMinimum"),
        QStringLiteral("AverageDistancePilotsLaunched"),
        QStringLiteral("SumAllDistancesMiles"),
        QStringLiteral("SumDistancesAboveNominalMiles"),
        QStringLiteral("SumDistancesAboveMinimumMiles"),
        QStringLiteral("AverageDistancePilotsLaunchedMiles"),
        QStringLiteral("CDistance"),
        QStringLiteral("CLaunch"),
        QStringLiteral("CTime"),
        QStringLiteral("CDayQuality"),
        QStringLiteral("CDistanceWeight"),
        QStringLiteral("TaskWeight"),
        QStringLiteral("AvailableScoreForDistance"),
        QStringLiteral("AvailableScoreForTime"),
        QStringLiteral("AvailableScoreForDeparture"),
        QStringLiteral("AvailableScoreForArrival"),
        QStringLiteral("AvailableScoreTotal"),
        QStringLiteral("MaxScoreTotal"),
        QStringLiteral("PilotWithTopSpeed"),
        QStringLiteral("PilotFirstInES"),
        QStringLiteral("PilotWithBestTakeoffTimeReachedES"),
    };
    return keys;
}

ReportFieldDictionary CTaskResult::ReportFields() const
{
    try {
        const modGAP::GapTaskValues& v = modGAP::TaskValues();
        const auto miles = [](double km) { return modTools::KilometresToMiles(km); };
        const auto time = [](double t) { return Variant(Date{t}); };
        const Variant values[] = {
            Variant(m_competition.Version),
            Variant(m_competition.MinimumDistance),
            Variant(m_competition.NominalDistance),
            Variant(miles(m_competition.MinimumDistance)),
            Variant(miles(m_competition.NominalDistance)),
            Variant(m_competition.NominalTime),
            Variant(m_competition.NominalGoal),
            Variant(m_task.ScoreDistanceFlag != 0),
            Variant(m_task.ScoreSpeedFlag != 0),
            Variant(m_task.ScoreDepartureFlag != 0),
            Variant(m_task.ScoreArrivalFlag != 0),
            Variant(v.PilotsTotal),
            Variant(v.PilotsLaunched),
            Variant(v.PilotsGoal),
            Variant(v.PilotsES),
            Variant(v.PilotsLO),
            Variant(v.PilotsABS),
            Variant(v.PilotsDNF),
            Variant(v.PilotsPresentAtStart),
            Variant(v.PilotsMinimumDistanceAssigned),
            Variant(v.PilotsWithSpeedScore),
            Variant(v.TopSpeed),
            Variant(v.TopDistance),
            Variant(v.TopSpeedMiles),
            Variant(miles(v.TopDistance)),
            time(v.TopTime),
            time(v.BestESTime),
            time(v.BestTakeoffTimeWithESReached),
            Variant(v.SumAllDistances),
            Variant(v.SumDistancesAboveNominal),
            Variant(v.SumDistancesAboveMinimum),
            Variant(v.AverageDistancePilotsLaunched),
            Variant(miles(v.SumAllDistances)),
            Variant(miles(v.SumDistancesAboveNominal)),
            Variant(miles(v.SumDistancesAboveMinimum)),
            Variant(miles(v.AverageDistancePilotsLaunched)),
            Variant(v.CDistance),
            Variant(v.CLaunch),
            Variant(v.CTime),
            Variant(v.CDayQuality),
            Variant(v.CDistanceWeight),
            Variant(v.TaskWeight),
            Variant(v.AvailableScoreForDistance),
            Variant(v.AvailableScoreForTime),
            Variant(v.AvailableScoreForDeparture),
            Variant(v.AvailableScoreForArrival),
            Variant(v.AvailableScoreTotal),
            Variant(v.MaxScoreTotal),
            Variant(v.PilotWithTopSpeed),
            Variant(v.PilotFirstInES),
            Variant(v.PilotWithBestTakeoffTimeReachedES),
        };
        const QStringList& keys = ReportFieldKeys();
        static_assert(std::size(values) == 51);
        ReportFieldDictionary fields;
        for (qsizetype i = 0; i < keys.size(); ++i)
            fields.insert(keys[i], values[i]);
        return fields;
    } catch (...) {
        Automation::RaiseAsOwnError(modResultFields::ErrorSource(m_formula, "CTaskResult", "ReportFields"));
    }
}

void CTaskResult::Init(const std::shared_ptr<Dao::Recordset>& rsTask, const QString& strParamCompetition,
                       const QString& strParamTask)
{
    try {
        modTools::SplitCompetitionParameter(
            strParamCompetition.isEmpty() ? modTools::GetDefaultCompetitionParameter(m_formula, 0)
                                          : strParamCompetition,
            m_competition);
        modTools::SplitTaskParameter(strParamTask, modResultFields::TextOf(rsTask->Fields(QStringLiteral("tasTaskType"))),
                                     m_task);
        // A run that ends before placing (a task without results) leaves no other task's pilots,
        // and one that computes nothing (scores entered directly) no other task's values.
        m_diagram.clear();
        modGAP::ResetGAPValues();
    } catch (...) {
        Automation::RaiseAsOwnError(modResultFields::ErrorSource(m_formula, "CTaskResult", "Init"));
    }
}

QString CTaskResult::FormatValue(double& d, enumRound e) const
{
    try {
        if ((e == enumRoundPilotDistance && m_task.ScoreDistanceFlag == 0)
            || ((e == enumRoundPilotTime || e == enumRoundPilotSpeed) && m_task.ScoreSpeedFlag == 0))
            return QStringLiteral("-");
        return modTools::FormatByKind(d, e);
    } catch (...) {
        Automation::RaiseAsOwnError(modResultFields::ErrorSource(m_formula, "CTaskResult", "FormatValue"));
    }
}

double CTaskResult::RoundValue(double d, enumRound e) const
{
    if ((e == enumRoundPilotDistance && m_task.ScoreDistanceFlag == 0)
        || (e == enumRoundPilotSpeed && m_task.ScoreSpeedFlag == 0))
        return 0;
    if (e == enumRoundPilotTime && m_task.ScoreSpeedFlag == 0)
        return modTools::ZeroTime.value;
    return modTools::RoundByKind(d, e);
}

void CTaskResult::ComputeTask(const std::shared_ptr<Dao::Recordset>& rsTask,
                              const std::shared_ptr<Dao::Recordset>& rsResults)
{
    try {
        ComputePreValuesOnly(*rsTask, *rsResults);
        const std::vector<modGAP::DifficultySlot> difficulty =
            modGAP::BuildDifficultyTable(*rsResults, m_competition.MinimumDistance);
        modGAP::ComputeGAPPilotScores(*rsTask, *rsResults, difficulty, m_competition.NominalTime, m_task,
                                      m_competition.Version, m_competition.GoalPenalty);

        const modGAP::GapTaskValues& v = modGAP::TaskValues();
        Dao::Recordset& task = *rsTask;
        task.Edit();
        task.Fields(QStringLiteral("tasTopScore")).setValue(Variant(v.MaxScoreTotal));
        task.Fields(QStringLiteral("tasTopDistance")).setValue(Variant(v.TopDistance));
        task.Fields(QStringLiteral("tasTopSpeed")).setValue(Variant(v.TopSpeed));
        task.Fields(QStringLiteral("tasPilotsLaunched")).setValue(Variant(v.PilotsLaunched));
        task.Fields(QStringLiteral("tasPilotsTotal")).setValue(Variant(v.PilotsTotal));
        task.Fields(QStringLiteral("tasPilotsGoal")).setValue(Variant(v.PilotsGoal));
        task.Fields(QStringLiteral("tasPilotsES")).setValue(Variant(v.PilotsES));
        task.Fields(QStringLiteral("tasPilotsLO")).setValue(Variant(v.PilotsLO));
        task.Update();
    } catch (...) {
        Automation::RaiseAsOwnError(modResultFields::ErrorSource(m_formula, "CTaskResult", "ComputeTask"));
    }
}

void CTaskResult::DoPlacing(const std::shared_ptr<Dao::Recordset>& rsTask,
                            const std::shared_ptr<Dao::Recordset>& rsResults)
{
    try {
        modPlacing::PlaceRows(*rsResults, {QStringLiteral("resScore DESC"), QStringLiteral("resScore"), QString(),
                                           QStringLiteral("resPlace"), modPlacing::Ties::OnScore});
        // Placing is the last step of every scoring run: its rows are the pilots the report lists.
        m_diagram = modDiagram::ReadPoints(*rsResults);
    } catch (...) {
        Automation::RaiseAsOwnError(modResultFields::ErrorSource(m_formula, "CTaskResult", "DoPlacing"));
    }
}

void CTaskResult::DrawReportDiagram(QString sName, QPainter* painter, QRect rect, int32_t nPaintMode)
{
    try {
        modDiagram::DrawFormulaDiagram(sName, painter, rect, nPaintMode, m_diagram, modDiagram::ModuleDiagramTexts());
    } catch (...) {
        Automation::RaiseAsOwnError(modResultFields::ErrorSource(m_formula, "CTaskResult", "DrawReportDiagram"));
    }
}

void CTaskResult::ComputePreValues(const std::shared_ptr<Dao::Recordset>& rsTask,
                                   const std::shared_ptr<Dao::Recordset>& rsResults)
{
    try {
        ComputePreValuesOnly(*rsTask, *rsResults);
        // The run that scored the task stored its scores: the report of an unchanged task shows the
        // task weight and highest total of that run, not the zeros of a statistics pass alone.
        modGAP::RestoreGAPScoreValues(*rsResults);
    } catch (...) {
        Automation::RaiseAsOwnError(modResultFields::ErrorSource(m_formula, "CTaskResult", "ComputePreValues"));
    }
}

void CTaskResult::ComputePreValuesOnly(Dao::Recordset& rsTask, Dao::Recordset& rsResults)
{
    modGAP::ComputeGAPPreValues(rsTask, rsResults, m_competition.MinimumDistance, m_competition.NominalDistance,
                                m_competition.NominalTime, m_competition.NominalGoal, m_task, m_competition.Version);
}
