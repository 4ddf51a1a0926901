// The placing walk every formula uses for task places, competition places and team places:
// rows in descending score, equal scores sharing the place of the first of them and the next
// score taking its row number (1, 2, 2, 4), optionally with equal scores told apart by a sum of
// task places.
#pragma once

#include <QString>

namespace Dao {
class Recordset;
}

namespace modPlacing {

// When a row shares the previous row's place.
enum class Ties {
    OnScore,       // equal score
    OnScoreAndSum, // equal score and equal sum of task places
    Never,         // a tie rule the settings do not name: every row takes its row number
};

struct PlacingColumns {
    QString sort; // the sort set on the given recordset, which the walk follows
    QString score;
    QString placeSum; // read only when ties need it
    QString place;
    Ties ties = Ties::OnScore;
};

// Sets the sort on rs, opens the sorted rows and writes every row's place. A row without a
// score gets place 0 and leaves the others' places as they would be without it; a row without a
// place sum is placed as if its sum were 0. Stopping at such a row would leave the task half
// placed, with old places beside new ones.
void PlaceRows(Dao::Recordset& rs, const PlacingColumns& columns);

} // namespace modPlacing
