// The placing walk (see modPlacing.h).
#include "modPlacing.h"

#include "modResultFields.h"

#include <Dao/Recordset.h>

using Automation::Variant;

namespace modPlacing {

void PlaceRows(Dao::Recordset& rs, const PlacingColumns& columns)
{
    rs.setSort(columns.sort);
    Dao::Recordset sorted = rs.OpenRecordset();
    const bool bySum = columns.ties == Ties::OnScoreAndSum;
    double previousScore = -1;
    double previousSum = -1;
    int32_t previousPlace = 1;
    int32_t row = 0;
    const Dao::Field score = sorted.Fields(columns.score);
    const Dao::Field place = sorted.Fields(columns.place);
    const Dao::Field placeSum = bySum ? sorted.Fields(columns.placeSum) : Dao::Field();
    while (!sorted.EOF_()) {
        ++row;
        const Variant scoreValue = score.Value();
        int32_t placeValue = 0;
        if (!modResultFields::IsMissing(scoreValue)) {
            const double s = Automation::CDbl(scoreValue);
            double sum = 0;
            if (bySum) {
                const Variant sumValue = placeSum.Value();
                sum = modResultFields::IsMissing(sumValue) ? 0.0 : Automation::CDbl(sumValue);
            }
            const bool tie = columns.ties != Ties::Never && s == previousScore && (!bySum || sum == previousSum);
            if (tie) {
                placeValue = previousPlace;
            } else {
                placeValue = row;
                previousScore = s;
                previousSum = Automation::RoundHalfEven(sum);
                previousPlace = row;
            }
        }
        sorted.Edit();
        place.setValue(Variant(placeValue));
        sorted.Update();
        sorted.MoveNext();
    }
    sorted.Close();
}

} // namespace modPlacing
