// The unit conversions the printed and exported results share with the program's result form.
// A header of its own, so that the few pages that convert include it without the tool routines.
#pragma once

#include "Automation/Variant.h"

#include <QString>

namespace modTools {

// Miles for kilometres in the printed and exported results and the result form: five miles to
// eight kilometres, the rule of thumb those pages have always shown, not the exact 0.6214 the
// formula dialogs convert their settings with.
inline constexpr double kReportMilesPerKilometre = 5.0 / 8.0;

// The unit of a stored penalty value by its type (resPenaltyType), as the scoring run applies it:
// type 0 takes that per cent of the task's best score, any other type or none that many points.
inline QString PenaltyUnitText(const Automation::Variant& type)
{
    return type.HasNumber() && type.NumberValue() == 0 ? QStringLiteral("%") : QStringLiteral("points");
}

} // namespace modTools
