#include "RegisterResultForms.h"

#include "PilotResultForm.h"
#include "PilotResultScoreForm.h"

#include <TopicForms.h>

namespace ResultWindows {

void RegisterTopicForms()
{
    // Results of tasks the formula computes, and of tasks scored directly.
    TopicForms::Register(QStringLiteral("Result"), [] { return std::make_unique<PilotResultForm>(); });
    TopicForms::Register(
        QStringLiteral("Result"), [] { return std::make_unique<PilotResultScoreForm>(); }, QStringLiteral("DIRECT"));
}

} // namespace ResultWindows
