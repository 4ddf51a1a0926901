// Task turnpoint rows written from every field of their data object.
#include "CTaskTurnpoint.h"

using namespace Automation;

namespace VXDatabase {

HandlerResult CTaskTurnpoint::Update(EnumUpdate mode, CDataObject& dobj, EnumOverwriteMode lOverwriteMode)
{
    if (mode != enumUpdateModify)
        dobj.Item(1)->setValue(Variant::Null());
    return CTableHandler::Update(mode, dobj, lOverwriteMode);
}

} // namespace VXDatabase
