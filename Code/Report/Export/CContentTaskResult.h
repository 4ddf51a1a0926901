// The content of "TaskResult" entries: the result list of one task. Variables: the competition
// and report, the task's fields, its distance in miles, the numbers of turnpoint, penalty and
// comment lines ("Report.Turnpoints", "Report.Penalties", "Report.Comments"), whether the
// formula's statistics are the task's ("Report.Statistics") and the report fields of the formula's task-result
// calculator, which still holds the task the report command scored just before.
// Loops: "TaskTurnpoint", "Result" (with its line type "ResultGoal", "ResultLO" or "ResultNull",
// and, as the printed list has them, the calculator's fields of the line's pilot under "Formula.",
// SAHPA's category and licence grade), "ResultComment" and "ResultPenalty".
#pragma once

#include "IVXReportContent.h"

#include <optional>

namespace VXExport {

class CContentTaskResult : public CReportContent {
public:
    CDictionary VariablesDictionary() override;
    void EvaluateLoop(const CConditionCollection& block, CTextParser& engine) override;

private:
    // The texts and the unit of the result lines, read once for the export: the language file is
    // read from disk on every look-up.
    struct LineTexts {
        QString outOfTime;
        QString minimumDistance;
        bool miles = false;
    };
    const LineTexts& Texts();
    void AddResultLineKeys(CDictionary& fields);
    void AddPilotFormulaKeys(CDictionary& fields, const Automation::Variant& resPk);

    std::optional<LineTexts> m_texts;
    bool m_direct = false; // the task's scores were entered directly
    Automation::Variant m_ssDistance; // the length of the task's speed section, km
    Automation::Variant m_taskType; // RACE: the start is every pilot's
};

} // namespace VXExport
