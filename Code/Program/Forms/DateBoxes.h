// The date boxes of the forms, made to work as a director types a date: the regional short date
// with the month as a number, years from 1900 to 2100 only, Tab leaving the box instead of walking
// its day, month and year, and a whole date typed over the selected text taken as typed (Qt alone
// moves on by itself after a full day or month and then skips a section at the separator).
#pragma once

class QWidget;

namespace DateBoxes {

// Prepares every date box of the form once; a box prepared before is left as it is.
void Prepare(QWidget* form);

} // namespace DateBoxes
