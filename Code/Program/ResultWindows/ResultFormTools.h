// What the two result forms share: the caption of a result (the task's name and date, a dash and
// the pilot's name) and the task and pilot rows it is made of, and their move buttons.
#pragma once

#include <optional>

#include <QString>

#include <cstdint>
#include <memory>

class CDetailForm;
class IVXFormulaTaskResult;
class QWidget;

namespace Dao {
class Recordset;
}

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

// The competition formula's calculator bound to the task of rsTask (a row of doTask), or none
// when the formula is not installed.
std::shared_ptr<IVXFormulaTaskResult> TaskCalculator(const VXDatabase::CDatabase& database,
                                                     const std::shared_ptr<Dao::Recordset>& rsTask);

// Whether the competition's formula scores speed in the task, so that a pilot at the end of the
// speed section needs his times: as the result form asks for them. Without the formula they are
// asked for. With a settings text of the task, under that text instead of the stored one (a task
// form's save, before it stores the text).
bool FormulaScoresSpeed(const VXDatabase::CDatabase& database, int32_t taskKey,
                        const std::optional<QString>& taskParameter = std::nullopt);
// The same for distance, which needs a landed-out pilot's landing position.
bool FormulaScoresDistance(const VXDatabase::CDatabase& database, int32_t taskKey,
                           const std::optional<QString>& taskParameter = std::nullopt);

} // namespace ResultFormTools
