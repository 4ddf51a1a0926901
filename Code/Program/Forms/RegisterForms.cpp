#include "RegisterForms.h"

#include "AttributeForm.h"
#include "AttributeValueForm.h"
#include "CatalogForm.h"
#include "CompetitionForm.h"
#include "GliderForm.h"
#include "OriginForm.h"
#include "PilotForm.h"
#include "ReportStringForm.h"
#include "TaskForm.h"
#include "TurnpointForm.h"

#include <TopicForms.h>

namespace Forms {

namespace {
template <typename Form>
void Register(const char* topic)
{
    TopicForms::Register(QLatin1String(topic), [] { return std::unique_ptr<IRecordForm>(new Form()); });
}
} // namespace

void RegisterTopicForms()
{
    Register<AttributeForm>("Attribute");
    Register<AttributeValueForm>("AttributeValue");
    Register<ReportStringForm>("ReportString");
    Register<GliderForm>("Glider");
    Register<OriginForm>("Origin");
    Register<CatalogForm>("Catalog");
    Register<CompetitionForm>("Competition");
    Register<PilotForm>("Pilot");
    Register<TurnpointForm>("Turnpoint");
    Register<TaskForm>("Task");
}

} // namespace Forms
