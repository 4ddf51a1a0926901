// The content of "TaskResult" entries: the result list of one task. Variables: the competition
// and report, the task's fields, its distance in miles and the report fields of the formula's
// task-result calculator, which still holds the task the report command scored just before.
// Loops: "TaskTurnpoint", "Result" (with its line type "ResultGoal", "ResultLO" or "ResultNull"),
// "ResultComment" and "ResultPenalty".
#pragma once

#include "IVXReportContent.h"

namespace VXExport {

class CContentTaskResult : public CReportContent {
public:
    CDictionary VariablesDictionary() override;
    void EvaluateLoop(const CConditionCollection& block, CTextParser& engine) override;

private:
    void AddResultLineKeys(CDictionary& fields) const;
};

} // namespace VXExport
