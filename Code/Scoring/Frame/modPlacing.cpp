// The placing walk (see modPlacing.h).
#include "modPlacing.h"

#include "modResultFields.h"

#include <Dao/Recordset.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using Automation::Variant;
using Automation::VarType;

namespace modPlacing {

namespace {

// With ties on the score alone, a scored row's place is one more than the number of rows that
// score higher, and a row without a score gets 0, whatever the order of equal scores: the walk in
// descending score gives just that. So when the recordset holds every row of its source, the
// places are counted on its rows as they stand, sparing the second reading and sorting of every
// row. Only for scores that are numbers or missing: SQLite sorts other values apart from the
// numbers, and the sorted walk stays the judge of those. False, with nothing written, when the
// sorted walk must place the rows.
bool PlaceInOwnOrder(Dao::Recordset& rs, const PlacingColumns& columns)
{
    if (columns.ties != Ties::OnScore || !rs.Filter().trimmed().isEmpty()
        || columns.sort.compare(columns.score + QStringLiteral(" DESC"), Qt::CaseInsensitive) != 0
        || !rs.HoldsSourceRows())
        return false;
    if (rs.BOF() && rs.EOF_())
        return true;
    const Dao::Bookmark start = rs.BOF() || rs.EOF_() ? Dao::Bookmark() : rs.Bookmark();
    const bool atStart = rs.BOF();
    const Dao::Field score = rs.Fields(columns.score);
    const Dao::Field place = rs.Fields(columns.place);

    std::vector<double> scores; // per row; NaN: no score
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        const Variant value = score.Value();
        switch (value.Type()) {
        case VarType::Null:
        case VarType::Empty:
            scores.push_back(std::numeric_limits<double>::quiet_NaN());
            break;
        case VarType::Byte:
        case VarType::Integer:
        case VarType::Long:
        case VarType::Single:
        case VarType::Double:
            scores.push_back(Automation::CDbl(value));
            break;
        default:
            return false;
        }
    }
    std::vector<double> ascending;
    ascending.reserve(scores.size());
    for (const double s : scores)
        if (!std::isnan(s))
            ascending.push_back(s);
    std::sort(ascending.begin(), ascending.end());

    size_t row = 0;
    for (rs.MoveFirst(); !rs.EOF_(); rs.MoveNext()) {
        const double s = scores[row++];
        int32_t placeValue = 0;
        if (!std::isnan(s)) {
            const auto higher = ascending.end() - std::upper_bound(ascending.begin(), ascending.end(), s);
            placeValue = static_cast<int32_t>(higher) + 1;
        }
        rs.Edit();
        place.setValue(Variant(placeValue));
        rs.Update();
    }
    if (start.IsValid()) {
        rs.setBookmark(start);
    } else if (atStart) {
        rs.MoveFirst();
        rs.MovePrevious();
    }
    return true;
}

} // namespace

void PlaceRows(Dao::Recordset& rs, const PlacingColumns& columns)
{
    rs.setSort(columns.sort);
    if (PlaceInOwnOrder(rs, columns))
        return;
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
