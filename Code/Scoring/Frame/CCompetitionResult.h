// The competition calculator of a formula plug-in: reads the competition's settings text and
// places the pilots and the pilot teams by their competition totals. All five plug-ins place
// alike; only the layout of the settings text differs between the GAP family and PWC/SAHPA.
#pragma once

#include "FormulaIdentity.h"
#include "FormulaTools.h"

#include <IVXFormulaCompResult.h>

class CCompetitionResult : public IVXFormulaCompResult {
public:
    explicit CCompetitionResult(const FormulaIdentity& formula) : m_formula(formula) {}

    // An empty text means the competition has no settings of this formula yet, and reads as
    // the formula's default, as the dialogs read it. A text with too few items raises error 9
    // with the items before the missing one already taken over.
    void Init(const QString& strParamCompetition) override;
    double RoundValue(double d, enumRound e) const override;
    // Equal totals share a place; with PilotsEqualScore 1 they are first told apart by the
    // smaller sum of task places.
    void DoPlacing(const std::shared_ptr<Dao::Recordset>& rsResults) override;
    void DoTeamPlacing(const std::shared_ptr<Dao::Recordset>& rsTeams) override;

    // The settings as Init last read them, in the layout of the formula's family.
    const modTools::GapCompetitionParameter& GapParameter() const { return m_gap; }
    const modTools::ShortCompetitionParameter& ShortParameter() const { return m_short; }
    int32_t PilotsEqualScore() const;

private:
    const FormulaIdentity& m_formula;
    modTools::GapCompetitionParameter m_gap;
    modTools::ShortCompetitionParameter m_short;
};
