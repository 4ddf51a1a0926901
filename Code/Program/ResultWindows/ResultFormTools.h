// What the two result forms share: the caption of a result (the task's name and date, a dash and
// the pilot's name) and the task and pilot rows it is made of.
#pragma once

#include <QString>

#include <cstdint>

namespace VXDatabase {
class CDatabase;
}

namespace ResultFormTools {

// "<task name> (<date>) - <first name> <last name>"; an unknown task or pilot leaves its part
// empty.
QString TaskCaption(const VXDatabase::CDatabase& database, int32_t taskKey);
QString PilotName(const VXDatabase::CDatabase& database, int32_t pilotKey);

} // namespace ResultFormTools
