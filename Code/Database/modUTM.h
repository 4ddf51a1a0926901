// Latitude and longitude on WGS 84 into the UTM grid, for the turnpoints a waypoint import stores
// with their grid values. The program's own distance module converts the other way and shares no
// code with this one; the namespace keeps the two apart where both are linked.
#pragma once

#include <QString>

#include <cstdint>

namespace modUTM {

// Latitude and longitude in degrees (north and east positive) into easting and northing in whole
// metres (half to even; 10000000 added south of the equator), zone 1 to 60 with the Norwegian and
// Svalbard exceptions, and the latitude band letter. Any longitude is taken, 180 counting as -180.
// Always true; a latitude or longitude that is no finite number raises error 6.
bool GeographicToUTM(double latitude, double longitude, double& northing, double& easting, int16_t& zone,
                     QString& band);

// "C" to "X" without I and O, 8 degrees each and 12 for "X" (84 included); "Z" beyond them.
QString UTMLatitudeBand(double latitude);

} // namespace modUTM
