// The export module VXExport.so: its main object "VXExport.CMain" and its one exported creation
// function.
#include "CMain.h"

#include <Com/Module.h>
#include <Com/ObjectFactory.h>

namespace {

const Com::Registration mainObject(QStringLiteral("VXExport.CMain"),
                                   [] { return new VXExport::CMain(Com::ThisModuleFolder()); });

} // namespace

VX_COM_EXPORT_REGISTERED_CLASSES()
