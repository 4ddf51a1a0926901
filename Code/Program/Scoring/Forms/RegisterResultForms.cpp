#include "RegisterResultForms.h"

#include "PilotResultScoreForm.h"

#include <TopicForms.h>

namespace ScoringForms {

void RegisterTopicForms()
{
    // Results of directly scored tasks. The result entry form of computed tasks is not
    // registered yet: the window leaves the properties of such a result disabled.
    TopicForms::Register(
        QStringLiteral("Result"), [] { return std::make_unique<PilotResultScoreForm>(); }, QStringLiteral("DIRECT"));
}

} // namespace ScoringForms
