/*
 * Works out distances and positions on a sphere with the Earth's mean radius, in miles. Points
 * come and go in degrees, and the trigonometry in between is done in radians.
 */
#include "geo/GeoPoint.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace vozurive::service {
namespace {

constexpr double earthRadiusMiles = 3958.7613;

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

} // namespace

double distanceMiles(const GeoPoint &from, const GeoPoint &to)
{
    // The haversine formula, which stays accurate for points close together. One degree of
    // latitude comes to about 69.09 miles.
    const double lat1 = radians(from.latitude);
    const double lat2 = radians(to.latitude);
    const double dLat = lat2 - lat1;
    const double dLon = radians(to.longitude - from.longitude);
    const double a = std::sin(dLat / 2) * std::sin(dLat / 2)
        + std::cos(lat1) * std::cos(lat2) * std::sin(dLon / 2) * std::sin(dLon / 2);
    // Rounding can lift the root slightly above 1 for opposite points, where asin would give NaN.
    return 2 * earthRadiusMiles * std::asin(std::min(1.0, std::sqrt(a)));
}

double roundedMiles(double miles)
{
    return std::round(miles * 100.0) / 100.0;
}

GeoPoint offsetPoint(const GeoPoint &from, double miles, double bearingDegrees)
{
    // The distance as an angle at the Earth's centre, in radians.
    const double angular = miles / earthRadiusMiles;
    const double bearing = radians(bearingDegrees);
    const double lat1 = radians(from.latitude);
    const double lon1 = radians(from.longitude);
    const double lat2 = std::asin(std::sin(lat1) * std::cos(angular)
                                  + std::cos(lat1) * std::sin(angular) * std::cos(bearing));
    const double lon2 = lon1
        + std::atan2(std::sin(bearing) * std::sin(angular) * std::cos(lat1),
                     std::cos(angular) - std::sin(lat1) * std::sin(lat2));
    return { lon2 * 180.0 / std::numbers::pi, lat2 * 180.0 / std::numbers::pi };
}

} // namespace vozurive::service
