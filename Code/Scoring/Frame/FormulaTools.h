// The formula plug-ins' own part of modTools: the settings texts of a formula (defaults, writing
// and reading) and the rounding and formatting of values by kind. The program's modTools
// (Code/Tools) holds the routines every deliverable shares; these belong to the plug-ins alone,
// and only the plug-in that wrote a settings text ever looks inside it.
#pragma once

#include "FormulaIdentity.h"

#include <VXFormulaTypes.h>

#include <QString>

#include <cstdint>

namespace modTools {

// The competition settings of the GAP family, in the order of the text.
struct GapCompetitionParameter {
    double MinimumDistance = 0;  // km, given to every pilot who takes off
    double NominalDistance = 0;  // km, the smallest task distance meant to be worth 1000 points
    double NominalGoal = 0;      // per cent of the pilots in goal on a well chosen task
    double NominalTime = 0;      // decimal hours; a faster winner devalues the task
    int32_t PilotsEqualScore = 0; // 1: equal competition scores are ordered by their sum of task places
    int32_t Version = 0;         // edition of the rules: 98, 2000 or 2002
    int32_t GoalPenalty = 0;     // 1: end of speed section without goal loses 20 % of the speed score
};

// The competition settings of PWC and SAHPA.
struct ShortCompetitionParameter {
    double MinimumDistance = 0;
    int32_t PilotsEqualScore = 0;
    int32_t Version = 0;
};

struct GapTaskParameter {
    int32_t ScoreDistanceFlag = 0;
    int32_t ScoreSpeedFlag = 0;
    int32_t ScoreDepartureFlag = 0;
    int32_t ScoreArrivalFlag = 0;
};

struct ShortTaskParameter {
    int32_t ScoreDistanceFlag = 0;
    int32_t ScoreSpeedFlag = 0;
};

// A free or a heading task ("FREE" and "HEADING", exactly) has no speed section: it is scored by
// distance alone, its task settings and dialog have no speed part. Every other type, the empty one
// too, has one. The one rule every formula and its windows ask.
bool HasNoSpeedSection(const QString& taskType);

QString GetDefaultCompetitionParameter(const FormulaIdentity& formula, int32_t lFAIClass);
// "FREE" and "HEADING" are compared exactly; every other type, the empty one too, has a speed section.
QString GetDefaultTaskParameter(const FormulaIdentity& formula, const QString& strTaskType);

// A number as a settings text holds it: locale-independent, a blank in place of the sign of a
// value that is not negative and no zero before the point (" 2.5", " .5", "-3"). The texts were
// always written this way, so stored settings keep reading back alike.
QString ParameterNumberText(double value);

QString JoinCompetitionParameter(const GapCompetitionParameter& p);
QString JoinCompetitionParameter(const ShortCompetitionParameter& p);
QString JoinTaskParameter(const GapTaskParameter& p);
QString JoinTaskParameter(const ShortTaskParameter& p);

// Each item is stored into p as soon as it is read, so a text with too few items (error 9)
// leaves the items before the missing one changed and the rest as they were. A comma counts as a
// decimal point; an integer item beyond 32 bits raises error 6.
void SplitCompetitionParameter(const QString& strParameter, GapCompetitionParameter& p);
void SplitCompetitionParameter(const QString& strParameter, ShortCompetitionParameter& p);
// Never raises: a text that cannot be read gives the type's fallback flags, all of them.
void SplitTaskParameter(const QString& strParameter, const QString& strTaskType, GapTaskParameter& p);
void SplitTaskParameter(const QString& strParameter, const QString& strTaskType, ShortTaskParameter& p);

// d rounded by the rule of its kind; an unknown kind gives 0.
double RoundByKind(double d, enumRound kind);
// Rounds d by its kind and leaves the rounded value in it, then writes it with the kind's format
// under the current regional settings; an unknown kind gives the empty text and leaves 0.
QString FormatByKind(double& d, enumRound kind);

} // namespace modTools
