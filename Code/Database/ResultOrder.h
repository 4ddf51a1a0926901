// The order of the task result lists: a pilot without a result stands after every pilot with a
// place. Files made before kept the pilots without a place first (a place of 0 sorted above the
// winner); this mends their stored result query when they are opened.
#pragma once

#include <functional>

namespace Dao {
class Database;
}

namespace VXDatabase::ResultOrder {

// Gives the file's result query the order of the template's, when the file holds the older one
// and the open may bring the file up to this version (asked only then). Only the order
// of the rows changes: no row, column or key. A file that cannot be mended is read as before: an
// order is never worth refusing a file for.
void MendResultOrder(const Dao::Database& db, const std::function<bool()>& mayUpgrade);

// The same for the query of the penalties and comments of the task result lists: a file made
// before listed the bonus or penalty a pilot without a flight keeps as one taken, which the
// scoring gives him none of, and so a penalty in a task scored directly.
void MendPenaltyList(const Dao::Database& db, const std::function<bool()>& mayUpgrade);

} // namespace VXDatabase::ResultOrder
