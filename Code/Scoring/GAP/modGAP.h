// The GAP scoring of one task: the statistics pass over the results and the points available,
// the distance difficulty table, and the pilots' scores with the task weight.
//
// The task values are one set per loaded module, shared by every calculator of the module: each
// statistics pass overwrites them, and the report of a task reads what the last pass left. The
// code is compiled into each module of the GAP family for that reason, never shared as a library.
#pragma once

#include <FormulaTools.h>

#include <QString>

#include <cstdint>
#include <vector>

namespace Dao {
class Recordset;
}

namespace modGAP {

// The members of the GAP family share this code and differ only here. GAP/DHV scores by the
// editions 98 and 2000 alone: no rules of 2002 (a stored 2002 is scored as 2000), no leading
// coefficient, and the task's departure and arrival flags never take points from the others.
// OzGap is GAP/DHV with a departure score of its own.
enum class GapRules { Gap, GapDhv, OzGap };

// Each module sets its rules once, as its main object is made, before any calculator exists;
// like the task values they are one setting per loaded module.
void SetRules(GapRules rules);
GapRules Rules();

struct GapTaskValues {
    int32_t PilotsTotal = 0;
    int32_t PilotsLaunched = 0; // "LO" and "GOAL"
    int32_t PilotsGoal = 0;
    int32_t PilotsES = 0; // launched and at the end of the speed section
    int32_t PilotsLO = 0;
    int32_t PilotsABS = 0;
    int32_t PilotsDNF = 0;
    int32_t PilotsPresentAtStart = 0; // "DNF", "LO" and "GOAL"
    int32_t PilotsMinimumDistanceAssigned = 0;
    int32_t PilotsWithSpeedScore = 0; // launched with a flight time below the speed limit
    double TopSpeed = 0;    // the speed of the shortest time, not the highest speed
    double TopSpeedMiles = 0; // that speed in mph, from the speed section and the time
    double TopDistance = 0;
    double TopTime = 0;     // times are day fractions; 0 is no time
    double BestESTime = 0;
    double BestTakeoffTimeWithESReached = 0;
    double ReferenceLeadingCoefficient = 0; // hours
    bool LeadingCoefficientsFromResults = false;
    double SumAllDistances = 0;
    double SumDistancesAboveNominal = 0;
    double SumDistancesAboveMinimum = 0;
    double AverageDistancePilotsLaunched = 0;
    double CLaunch = 0;
    double CDistance = 0;
    double CTime = 0;
    double CDayQuality = 0;
    double CDistanceWeight = 0;
    double AvailableScoreForDistance = 0;
    double AvailableScoreForTime = 0;
    double AvailableScoreForDeparture = 0;
    double AvailableScoreForArrival = 0;
    double AvailableScoreTotal = 0;
    double TaskWeight = 0;   // filled by the pilot scores, or from the scores they stored
    double MaxScoreTotal = 0; // highest total before rounding, likewise
    QString PilotWithTopSpeed;
    QString PilotFirstInES;
    QString PilotWithBestTakeoffTimeReachedES;
};

// The module's one set of task values.
GapTaskValues& TaskValues();
void ResetGAPValues();

// Fills the task values from the result rows; writes nothing into any record. A result whose
// status, end-of-speed-section flag or distance is empty is read as not flown, not at the end of
// the speed section, or 0 km, so that one incomplete row does not stop the whole task.
void ComputeGAPPreValues(Dao::Recordset& rsTask, Dao::Recordset& rsResults, double MinimumDistance,
                         double NominalDistance, double NominalTime, double NominalGoal,
                         const modTools::GapTaskParameter& flags, int32_t Version);

// Slot n stands for the distance from n × 0.1 km.
struct DifficultySlot {
    int32_t PilotCount = 0;
    int32_t LookAheadCount = 0;
    double RelativeDifficulty = 0;
    double CumulativeDifficulty = 0; // the only field the pilot scores read
};

// From the task values TopDistance, PilotsLaunched, PilotsGoal and PilotsLO, in whole km.
int32_t LookAheadDistance();
// The table from the landing distances of the landed-out pilots; empty when TopDistance is 0.
std::vector<DifficultySlot> BuildDifficultyTable(const std::vector<double>& landedOutDistances,
                                                 double MinimumDistance);
std::vector<DifficultySlot> BuildDifficultyTable(Dao::Recordset& rsResults, double MinimumDistance);

// Every row's place at the end of the speed section, in the order of the rows from the first:
// by end time, equal times sharing a place (1, 2, 2, 4), 0 for a row without one. The pilot
// scores write them into resPlaceES with the scores, so that each row is written once.
std::vector<int32_t> AssignESPlaces(Dao::Recordset& rsResults);

// MaxScoreTotal and TaskWeight again from the component scores the pilot scores stored, for a task
// scored before whose statistics pass ran again: a penalty changes resScore alone, so they come out
// as the pilot scores left them. Writes nothing.
void RestoreGAPScoreValues(Dao::Recordset& rsResults);

// Writes every row's component scores and resScore and sets MaxScoreTotal and TaskWeight.
void ComputeGAPPilotScores(Dao::Recordset& rsTask, Dao::Recordset& rsResults,
                           const std::vector<DifficultySlot>& difficulty, double NominalTime,
                           const modTools::GapTaskParameter& flags, int32_t Version, int32_t GoalPenalty);

} // namespace modGAP
