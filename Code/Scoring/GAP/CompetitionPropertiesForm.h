// The competition settings dialog of the GAP family (GAP, GAP/DHV, OzGap): the seven settings,
// their check, and the editions of the module's formula.
#pragma once

#include <FormulaForms.h>

class CompetitionPropertiesForm : public FormulaForms::CCompetitionProperties {
public:
    using CCompetitionProperties::CCompetitionProperties;

protected:
    std::unique_ptr<FormulaForms::ICompetitionWindow> NewWindow() const override;
};
