// The report module's one creatable class, "VXLLReport.CMain", and its exported creation function.
#include "CReportMain.h"

#include <Com/ObjectFactory.h>

namespace {

const Com::Registration mainObject(QStringLiteral("VXLLReport.CMain"), [] { return new CReportMain; });

} // namespace

VX_COM_EXPORT_REGISTERED_CLASSES()
