// What the two result forms share: the caption of a result (the task's name and date, a dash and
// the pilot's name) and the task and pilot rows it is made of, and their move buttons.
#pragma once

#include <QString>

#include <cstdint>

class CDetailForm;
class QWidget;

namespace VXDatabase {
class CDatabase;
}

namespace ResultFormTools {

// "<task name> (<date>) - <first name> <last name>"; an unknown task or pilot leaves its part
// empty.
QString TaskCaption(const VXDatabase::CDatabase& database, int32_t taskKey);
QString PilotName(const VXDatabase::CDatabase& database, int32_t pilotKey);

// The move buttons of a stored result offer no move past an end of the window's result list:
// on the first pilot "first" and "previous" are disabled, on the last "next" and "last"; a form
// that offers no moves (offered false) keeps them all disabled.
void EnableListMoves(const CDetailForm& detail, QWidget* form, bool offered);

} // namespace ResultFormTools
