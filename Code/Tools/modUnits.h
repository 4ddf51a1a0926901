// The unit conversions every deliverable shares: the printed and exported results, the formula
// plug-ins, the position control and the program's windows. A header of its own, so that the
// pages that convert include it without the tool routines.
#pragma once

#include "Automation/Variant.h"
#include "modTools.h"

#include <QString>

#include <cmath>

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

// The unit words of every output: lists, exports, windows and dialogs spell them alike.
inline QString DistanceUnitText(bool miles)
{
    return miles ? QStringLiteral("mi") : QStringLiteral("km");
}

inline QString SpeedUnitText(bool miles)
{
    return miles ? QStringLiteral("mph") : QStringLiteral("km/h");
}

// A stored speed in miles per hour. The stored km/h is rounded as the formula shows it, and that
// rounding converted would put the mph off by up to a hundredth: the speed is taken again from
// the speed section's length (km) and the time over it, as the scoring run computed it, where
// both are known and agree with the stored speed (a speed typed in by hand is converted as it
// is). A value that is Null or Empty stays Null.
inline Automation::Variant SpeedInMiles(const Automation::Variant& kilometresPerHour,
                                        const Automation::Variant& sectionKilometres,
                                        const Automation::Variant& time)
{
    if (kilometresPerHour.IsNull() || kilometresPerHour.IsEmpty())
        return Automation::Variant::Null();
    const double stored = Automation::CDbl(kilometresPerHour);
    if (stored != 0 && sectionKilometres.HasNumber() && time.HasNumber()) {
        const double hours = TimeToHours(time);
        const double section = Automation::CDbl(sectionKilometres);
        if (hours > 0 && section > 0 && std::abs(section / hours - stored) <= 0.5)
            return Automation::Variant(KilometresToMiles(section / hours));
    }
    return Automation::Variant(KilometresToMiles(stored));
}

// The unit of a stored penalty value by its type (resPenaltyType), as the scoring run applies it:
// type 0 takes that per cent of the task's best score, any other type or none that many points.
inline QString PenaltyUnitText(const Automation::Variant& type)
{
    return type.HasNumber() && type.NumberValue() == 0 ? QStringLiteral("%") : QStringLiteral("points");
}

} // namespace modTools
