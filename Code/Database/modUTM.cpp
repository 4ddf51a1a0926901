// The forward transverse Mercator series on WGS 84 (meridian arc to e^6, terms to A^6). The
// constants are written as stored positions were computed with them: pi to 14 decimals and the
// eccentricity products as fixed numbers, so a re-import gives the same metres as before.
#include "modUTM.h"

#include <Automation/Error.h>
#include <Automation/Variant.h>

#include <cmath>
#include <limits>

namespace modUTM {

namespace {

constexpr double Pi = 3.14159265358979;
constexpr double DegreesToRadians = Pi / 180.0;
constexpr double A = 6378137.0;
constexpr double E2 = 0.00669437999013;
constexpr double OneMinusE2 = 0.99330562000987;
constexpr double EPrime2 = E2 / OneMinusE2;
constexpr double K0 = 0.9996;
constexpr double FalseEasting = 500000.0;
constexpr double FalseNorthingSouth = 10000000.0;

constexpr double ThreeE2 = 0.02008313997039;
constexpr double ThreeE4 = 0.0001344441703567588;
constexpr double FifteenE4 = 0.0006722208517837941;
constexpr double FiveE6 = 1.5000339397098585e-06;
constexpr double FortyFiveE6 = 1.3500305457388727e-05;
constexpr double ThirtyFiveE6 = 1.050023757796901e-05;

constexpr double C1 = 1.0 - E2 / 4.0 - ThreeE4 / 64.0 - FiveE6 / 256.0;
constexpr double C2 = ThreeE2 / 8.0 + ThreeE4 / 32.0 + FortyFiveE6 / 1024.0;
constexpr double C3 = FifteenE4 / 256.0 + FortyFiveE6 / 1024.0;
constexpr double C4 = ThirtyFiveE6 / 3072.0;

// The runtime raised its overflow where IEEE arithmetic goes on with infinities or NaN, and a
// NaN converted to a zone number would be undefined.
void RequireFinite(double value)
{
    if (!std::isfinite(value))
        Automation::Raise(Automation::errOverflow);
}

int16_t ZoneNumber(double zone)
{
    if (zone < std::numeric_limits<int16_t>::min() || zone > std::numeric_limits<int16_t>::max())
        Automation::Raise(Automation::errOverflow);
    return static_cast<int16_t>(zone);
}

} // namespace

bool GeographicToUTM(double latitude, double longitude, double& northing, double& easting, int16_t& zone,
                     QString& band)
{
    RequireFinite(latitude);
    RequireFinite(longitude);
    const double l = (longitude + 180.0) - std::floor((longitude + 180.0) / 360.0) * 360.0 - 180.0;
    int16_t z = ZoneNumber(std::floor((l + 180.0) / 6.0) + 1.0);
    if (latitude >= 56.0 && latitude < 64.0 && l >= 3.0 && l < 12.0)
        z = 32;
    if (latitude >= 72.0 && latitude < 84.0) {
        if (l >= 0.0 && l < 9.0)
            z = 31;
        else if (l >= 9.0 && l < 21.0)
            z = 33;
        else if (l >= 21.0 && l < 33.0)
            z = 35;
        else if (l >= 33.0 && l < 42.0)
            z = 37;
    }
    const int32_t centralMeridian = (int32_t(z) - 1) * 6 - 180 + 3;
    ZoneNumber(centralMeridian);

    const double phi = latitude * DegreesToRadians;
    const double lambda = l * DegreesToRadians;
    const double lambda0 = centralMeridian * DegreesToRadians;
    const double sinPhi = std::sin(phi), cosPhi = std::cos(phi), tanPhi = std::tan(phi);

    const double n = A / std::sqrt(1.0 - E2 * sinPhi * sinPhi);
    const double t = tanPhi * tanPhi;
    const double c = EPrime2 * cosPhi * cosPhi;
    const double a = cosPhi * (lambda - lambda0);
    const double a2 = a * a, a3 = a2 * a, a4 = a3 * a, a5 = a4 * a, a6 = a5 * a;
    const double m = A * (C1 * phi - C2 * std::sin(2.0 * phi) + C3 * std::sin(4.0 * phi) - C4 * std::sin(6.0 * phi));

    const double e =
        K0 * n * (a + (1.0 - t + c) * a3 / 6.0 + (5.0 - 18.0 * t + t * t + 72.0 * c - 58.0 * EPrime2) * a5 / 120.0)
        + FalseEasting;
    const double nn = K0
        * (m + n * tanPhi
               * (a2 / 2.0 + (5.0 - t + 9.0 * c + 4.0 * c * c) * a4 / 24.0
                  + (61.0 - 58.0 * t + t * t + 600.0 * c - 330.0 * EPrime2) * a6 / 720.0));
    RequireFinite(e);
    RequireFinite(nn);

    easting = Automation::RoundHalfEven(e);
    northing = Automation::RoundHalfEven(nn);
    // Added after rounding, so a point a hair south of the equator lands on 10000000, not 9999999.
    if (latitude < 0.0)
        northing += FalseNorthingSouth;
    band = UTMLatitudeBand(latitude);
    zone = z;
    return true;
}

QString UTMLatitudeBand(double latitude)
{
    if (latitude > 84.0 || latitude < -80.0 || std::isnan(latitude))
        return QStringLiteral("Z");
    if (latitude >= 72.0)
        return QStringLiteral("X");
    // From "C" at -80 up in steps of 8 degrees, skipping I and O; the bounds are whole numbers, so
    // comparing with them is exact where a division would round a latitude into the next band.
    static const char Bands[] = "CDEFGHJKLMNPQRSTUVW";
    int index = 0;
    while (latitude >= -80.0 + 8.0 * (index + 1))
        ++index;
    return QString(QLatin1Char(Bands[index]));
}

} // namespace modUTM
