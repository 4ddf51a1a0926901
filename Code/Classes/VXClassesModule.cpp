// The creatable classes of this library, by programmatic identifier, and the module's one
// exported creation function that serves them to every other module.
#include "CLanguage.h"
#include "CSettings.h"

#include <Com/ObjectFactory.h>

namespace {

const Com::Registration settings(QStringLiteral("VXClasses.CSettings"), [] { return new CSettings; });
const Com::Registration language(QStringLiteral("VXClasses.CLanguage"), [] { return new CLanguage; });

} // namespace

VX_COM_EXPORT_REGISTERED_CLASSES()
