// The unit conversions every deliverable shares: the printed and exported results, the formula
// plug-ins, the position control and the program's windows. A header of its own, so that the
// pages that convert include it without the tool routines.
#pragma once

#include "Automation/Variant.h"

#include <QString>

namespace modTools {

// Distances are stored in kilometres; a director who works in miles sees them, and types them, in
// international miles of exactly 1.609344 km. Every page, list, export, window and dialog converts
// through these, so one distance reads the same wherever it is shown.
inline constexpr double kKilometresPerMile = 1.609344;

inline constexpr double KilometresToMiles(double kilometres)
{
    return kilometres / kKilometresPerMile;
}

inline constexpr double MilesToKilometres(double miles)
{
    return miles * kKilometresPerMile;
}

// A stored distance or speed in miles; a value that is Null or Empty stays Null.
inline Automation::Variant KilometresToMiles(const Automation::Variant& kilometres)
{
    if (kilometres.IsNull() || kilometres.IsEmpty())
        return Automation::Variant::Null();
    return Automation::Variant(KilometresToMiles(Automation::CDbl(kilometres)));
}

// The unit of a stored penalty value by its type (resPenaltyType), as the scoring run applies it:
// type 0 takes that per cent of the task's best score, any other type or none that many points.
inline QString PenaltyUnitText(const Automation::Variant& type)
{
    return type.HasNumber() && type.NumberValue() == 0 ? QStringLiteral("%") : QStringLiteral("points");
}

} // namespace modTools
