#include "RegisterResultForms.h"

#include "PilotResultForm.h"
#include "PilotResultScoreForm.h"
#include "ResultFormTools.h"

#include <ResultRules.h>

#include <TopicForms.h>

namespace ResultWindows {

void RegisterTopicForms()
{
    // Results of tasks the formula computes, and of tasks scored directly.
    TopicForms::Register(QStringLiteral("Result"), [] { return std::make_unique<PilotResultForm>(); });
    TopicForms::Register(
        QStringLiteral("Result"), [] { return std::make_unique<PilotResultScoreForm>(); }, QStringLiteral("DIRECT"));
    // Every writer of a result holds it to the rules of these forms, the formula's speed setting
    // included, which only the program can ask the formula plug-ins for.
    VXDatabase::ResultRules::SetSpeedReader(&ResultFormTools::FormulaScoresSpeed);
    VXDatabase::ResultRules::SetDistanceReader(&ResultFormTools::FormulaScoresDistance);
}

} // namespace ResultWindows
