#include "RegisterForms.h"

#include "AttributeForm.h"
#include "AttributeValueForm.h"
#include "GliderForm.h"
#include "OriginForm.h"
#include "ReportStringForm.h"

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
}

} // namespace Forms
