// The competition calculator (see CCompetitionResult.h).
#include "CCompetitionResult.h"

#include "modPlacing.h"
#include "modResultFields.h"

#include <Dao/Recordset.h>

namespace {

// Turns the PilotsEqualScore setting into a tie rule: 0 gives OnScore, 1 gives OnScoreAndSum, and
// any other value, such as 2 or -1, gives Never.
modPlacing::Ties TiesFor(int32_t pilotsEqualScore)
{
    switch (pilotsEqualScore) {
    case 0: return modPlacing::Ties::OnScore;
    case 1: return modPlacing::Ties::OnScoreAndSum;
    default: return modPlacing::Ties::Never;
    }
}

} // namespace

void CCompetitionResult::Init(const QString& strParamCompetition)
{
    try {
        // An empty text is read as the formula's default with 0 as the FAI class, the same text
        // FormulaVersion falls back to.
        const QString text = strParamCompetition.isEmpty() ? modTools::GetDefaultCompetitionParameter(m_formula, 0)
                                                           : strParamCompetition;
        // Only the member matching the family is filled; the other keeps whatever it held before,
        // so the accessors and PilotsEqualScore must read the one of this family.
        if (m_formula.Family == ParameterFamily::Gap)
            modTools::SplitCompetitionParameter(text, m_gap);
        else
            modTools::SplitCompetitionParameter(text, m_short);
    } catch (...) {
        // Any failure, including error 9 for too few items, is raised again under this class and
        // method name.
        Automation::RaiseAsOwnError(modResultFields::ErrorSource(m_formula, "CCompetitionResult", "Init"));
    }
}

int32_t CCompetitionResult::PilotsEqualScore() const
{
    return m_formula.Family == ParameterFamily::Gap ? m_gap.PilotsEqualScore : m_short.PilotsEqualScore;
}

double CCompetitionResult::RoundValue(double d, enumRound e) const
{
    return modTools::RoundByKind(d, e);
}

void CCompetitionResult::DoPlacing(const std::shared_ptr<Dao::Recordset>& rsResults)
{
    try {
        // The place sum joins the sort for any nonzero setting, while the tie rule comes
        // separately from TiesFor.
        const bool bySum = PilotsEqualScore() != 0;
        // The placing takes the sort text, then the score, sum and place column names, then the
        // tie rule; the rows are placed on the recordset as it stands.
        modPlacing::PlaceRows(*rsResults,
                              {bySum ? QStringLiteral("pilCompetitionScore DESC,pilTaskPlaceSum ASC")
                                     : QStringLiteral("pilCompetitionScore DESC"),
                               QStringLiteral("pilCompetitionScore"), QStringLiteral("pilTaskPlaceSum"),
                               QStringLiteral("pilCompetitionPlace"), TiesFor(PilotsEqualScore())});
    } catch (...) {
        Automation::RaiseAsOwnError(modResultFields::ErrorSource(m_formula, "CCompetitionResult", "DoPlacing"));
    }
}

void CCompetitionResult::DoTeamPlacing(const std::shared_ptr<Dao::Recordset>& rsTeams)
{
    try {
        const bool bySum = PilotsEqualScore() != 0;
        // The same placing as for pilots, over the team columns.
        modPlacing::PlaceRows(*rsTeams, {bySum ? QStringLiteral("temScore DESC, temTaskPlaceSum ASC")
                                               : QStringLiteral("temScore DESC"),
                                         QStringLiteral("temScore"), QStringLiteral("temTaskPlaceSum"),
                                         QStringLiteral("temPlace"), TiesFor(PilotsEqualScore())});
    } catch (...) {
        Automation::RaiseAsOwnError(modResultFields::ErrorSource(m_formula, "CCompetitionResult", "DoTeamPlacing"));
    }
}
