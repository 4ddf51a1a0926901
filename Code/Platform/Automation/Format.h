// The runtime's Format: a value written by a named format ("Fixed", "Short Date", ...) or by a
// pattern of its own, with sections for positive, negative and zero values. Lists, reports and
// the formula plug-ins show every number and date through it, so its texts are the ones users
// have always seen: the decimal and date separators and the short date of the current regional
// settings, halves rounded away from zero on the value's decimal digits.
#pragma once

#include "Variant.h"

#include <QString>

namespace Automation {

// Null gives the empty text and an empty pattern gives CStr. A text that reads as a number or a
// date is formatted as one; any other text comes back unchanged. A date pattern applied to a
// number outside the date range fails with error 6.
QString Format(const Variant& value, const QString& pattern = {});

} // namespace Automation
