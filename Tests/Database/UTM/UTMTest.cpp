// The grid values of the waypoint import: the known examples, well-known places whose grid values
// an exact (Krüger series) transverse Mercator gives, rounded to whole metres, the zone exceptions
// of Norway and Svalbard, the longitude wrap and the latitude bands.
#include "modUTM.h"

#include "VBAssert.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <vector>

using modUTM::GeographicToUTM;
using modUTM::UTMLatitudeBand;

namespace {

struct Grid {
    double northing = -1;
    double easting = -1;
    int16_t zone = -1;
    QString band;
};

Grid Convert(double latitude, double longitude)
{
    Grid g;
    EXPECT_TRUE(GeographicToUTM(latitude, longitude, g.northing, g.easting, g.zone, g.band));
    return g;
}

} // namespace

TEST(GeographicToUTMTest, KnownPositions)
{
    struct Case {
        const char* name;
        double latitude, longitude;
        int16_t zone;
        double easting, northing;
        const char* band;
    };
    const std::vector<Case> cases = {
        {"equator on a central meridian", 0, 3, 31, 500000, 0, "N"},
        {"47 N 8 E", 47, 8, 32, 423975, 5205649, "T"},
        {"south and west", -33.75, -0.5, 30, 731572, 6262755, "H"},
        {"waypoint 46.5 N 8.25 E", 46.5, 8.25, 32, 442451, 5149877, "T"},
        {"Eiffel Tower", 48.858222, 2.2945, 31, 448252, 5411935, "U"},
        {"Westminster", 51.500729, -0.124625, 30, 699566, 5709431, "U"},
        {"Empire State Building", 40.748817, -73.985428, 18, 585651, 4511369, "T"},
        {"Tokyo Tower", 35.658581, 139.745433, 54, 386441, 3946806, "S"},
        {"Ushuaia", -54.8019, -68.3030, 19, 544805, 3927030, "F"},
        {"Reykjavik", 64.1466, -21.9426, 27, 454138, 7113690, "W"},
        {"Mont Blanc", 45.8326, 6.8652, 32, 334201, 5077665, "T"},
        {"near the equator, west", 0.5, -78.5, 17, 778266, 55318, "N"},
        {"just south of the equator", -0.0001, 37, 37, 277405, 9999989, "M"},
        {"Bergen, in the widened zone 32", 60.3913, 5.3221, 32, 297354, 6700648, "V"},
        {"56.5 N 5 E, in the widened zone 32", 56.5, 5, 32, 253837, 6268901, "V"},
        {"75 N 5 E, zone 31 of Svalbard", 75, 5, 31, 557771, 8324581, "X"},
        {"75 N 10 E, zone 33 not 32", 75, 10, 33, 355707, 8329693, "X"},
        {"75 N 22 E, zone 35 not 34", 75, 22, 35, 355707, 8329693, "X"},
        {"75 N 34 E, zone 37 not 36", 75, 34, 37, 355707, 8329693, "X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Grid g = Convert(c.latitude, c.longitude);
        EXPECT_EQ(g.zone, c.zone);
        EXPECT_EQ(g.easting, c.easting);
        EXPECT_EQ(g.northing, c.northing);
        EXPECT_EQ(g.band, QString::fromLatin1(c.band));
    }
}

TEST(GeographicToUTMTest, ZonesOutsideTheExceptions)
{
    struct Case {
        const char* name;
        double latitude, longitude;
        int16_t zone;
        const char* band;
    };
    const std::vector<Case> cases = {
        {"above Svalbard's bands", 85, 10, 32, "Z"},
        {"below Norway's widened zone", 55.9, 5, 31, "U"},
        {"west of Norway's widened zone", 60, 2.9, 31, "V"},
        {"east of Svalbard's zones", 75, 42, 38, "X"},
        {"longitude 180 counts as -180", 10, 180, 1, "P"},
        {"last degree before the date line", 10, 179.5, 60, "P"},
        {"longitude -180", 10, -180, 1, "P"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Grid g = Convert(c.latitude, c.longitude);
        EXPECT_EQ(g.zone, c.zone);
        EXPECT_EQ(g.band, QString::fromLatin1(c.band));
    }
}

// The exceptions hold from their south and west edges included to their north and east edges
// excluded: a point a hair outside belongs to the regular zone.
TEST(GeographicToUTMTest, TheExceptionsOfNorwayAndSvalbardAtTheirEdges)
{
    struct Case {
        double latitude, longitude;
        int16_t zone;
    };
    const double hair = 1e-9;
    const std::vector<Case> cases = {
        // Norway's widened zone 32: 56 to 64 N, 3 to 12 E.
        {56, 3, 32}, {56 - hair, 3, 31}, {64 - hair, 3, 32}, {64, 3, 31},
        {60, 3 - hair, 31}, {60, 12 - hair, 32}, {60, 12, 33},
        // Svalbard: 72 to 84 N, zones 31, 33, 35 and 37 split at 9, 21 and 33 E, up to 42 E.
        {72, 9, 33}, {72 - hair, 9, 32}, {84 - hair, 9, 33}, {84, 9, 32},
        {75, 0, 31}, {75, -hair, 30}, {75, 9 - hair, 31},
        {75, 21 - hair, 33}, {75, 21, 35}, {75, 33 - hair, 35}, {75, 33, 37},
        {75, 42 - hair, 37}, {75, 42, 38},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << std::setprecision(12) << c.latitude << " " << c.longitude);
        EXPECT_EQ(Convert(c.latitude, c.longitude).zone, c.zone);
    }
}

TEST(GeographicToUTMTest, LongitudesWrapAround)
{
    for (double longitude : {540.0, -180.0, 900.0, -540.0}) {
        SCOPED_TRACE(longitude);
        const Grid wrapped = Convert(47, longitude);
        const Grid plain = Convert(47, 180);
        EXPECT_EQ(wrapped.zone, plain.zone);
        EXPECT_EQ(wrapped.easting, plain.easting);
        EXPECT_EQ(wrapped.northing, plain.northing);
    }
    const Grid east = Convert(47, 368);
    const Grid known = Convert(47, 8);
    EXPECT_EQ(east.zone, known.zone);
    EXPECT_EQ(east.easting, known.easting);
    EXPECT_EQ(east.northing, known.northing);
}

TEST(GeographicToUTMTest, FalseNorthingIsAddedAfterRounding)
{
    // Unrounded, this northing is about a millimetre below zero; rounded first, it is 0.
    const Grid g = Convert(-1e-8, 3);
    EXPECT_EQ(g.northing, 10000000);
    EXPECT_EQ(g.easting, 500000);
    EXPECT_EQ(g.band, QStringLiteral("M"));
    EXPECT_EQ(Convert(0, 3).northing, 0) << "the equator itself is northern";
}

TEST(GeographicToUTMTest, NoNumberIsAnOverflow)
{
    double northing = 0, easting = 0;
    int16_t zone = 0;
    QString band;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_VB_ERROR(GeographicToUTM(nan, 8, northing, easting, zone, band), Automation::errOverflow);
    EXPECT_VB_ERROR(GeographicToUTM(47, inf, northing, easting, zone, band), Automation::errOverflow);
}

TEST(UTMLatitudeBandTest, BandsAndTheirBounds)
{
    struct Case {
        double latitude;
        const char* band;
    };
    const std::vector<Case> cases = {
        {84.0001, "Z"}, {84, "X"}, {72, "X"}, {71.9999999, "W"}, {64, "W"}, {63.9, "V"}, {56, "V"},
        {55.9, "U"}, {48, "U"}, {47.99999999999999, "T"}, {40, "T"}, {32, "S"}, {24, "R"}, {16, "Q"},
        {8, "P"}, {7.9, "N"}, {0, "N"}, {-0.0001, "M"}, {-8, "M"}, {-8.1, "L"}, {-16, "L"}, {-24, "K"},
        {-32, "J"}, {-40, "H"}, {-48, "G"}, {-56, "F"}, {-64, "E"}, {-72, "D"}, {-72.1, "C"}, {-80, "C"},
        {-80.5, "Z"}, {90, "Z"}, {-90, "Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.latitude);
        EXPECT_EQ(UTMLatitudeBand(c.latitude), QString::fromLatin1(c.band));
    }
}
