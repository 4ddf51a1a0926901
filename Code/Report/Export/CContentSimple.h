// The content of "Simple" catalogue entries: the competition and report variables, and every loop
// block, whatever its name, over the rows of the entry's own SQL statement.
#pragma once

#include "IVXReportContent.h"

namespace VXExport {

class CContentSimple : public CReportContent {
public:
    CDictionary VariablesDictionary() override;
    void EvaluateLoop(const CConditionCollection& block, CTextParser& engine) override;
};

} // namespace VXExport
