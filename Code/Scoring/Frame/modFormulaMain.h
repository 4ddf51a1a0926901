// The state one formula module prepares when it starts and every object of the module shares:
// its settings object (read only, for the language and the distance unit), its language texts
// and the zero time. The frame is linked into each plug-in module with hidden symbols, so every
// loaded plug-in has a set of its own.
#pragma once

#include "FormulaIdentity.h"

#include <Automation/Variant.h>

#include <QString>

class CLanguage;
class CSettings;

namespace modMain {

// The start procedure: the first call prepares the state for the formula; later calls keep it.
// A failure leaves nothing prepared and reaches the caller, which is the creation of the main
// object, so that a plug-in that cannot start is refused where it is found.
void Main(const FormulaIdentity& formula);

// Prepared by Main; the module's own folder is the settings object's folder.
CSettings& AppSettings();
CLanguage& AppLanguage();

// A missing value (Null, Empty) and the time 0 both mean "no time" and give the zero time;
// every other value is read as a date and handed back as its day number.
double TimeOrZero(const Automation::Variant& value);

} // namespace modMain
