// The calculator that ranks the competition and its teams, as a formula plug-in offers it:
// Init, RoundValue for every total, DoPlacing, then DoTeamPlacing when team rows exist.
#pragma once

#include "VXFormulaTypes.h"

#include <Com/Object.h>

#include <QString>

#include <memory>

class IVXFormulaCompResult : public virtual Com::IObject {
public:
    virtual void Init(const QString& strParamCompetition) = 0;
    virtual double RoundValue(double d, enumRound e) const = 0;
    // One row per pilot of the stored query doPilotCompetitionResult with pilCompetitionScore and
    // pilTaskPlaceSum filled in; the calculator writes pilCompetitionPlace.
    virtual void DoPlacing(const std::shared_ptr<Dao::Recordset>& rsResults) = 0;
    // The rows of tblTeamScoring with temScore and temTaskPlaceSum; the calculator writes temPlace.
    virtual void DoTeamPlacing(const std::shared_ptr<Dao::Recordset>& rsTeams) = 0;
};
