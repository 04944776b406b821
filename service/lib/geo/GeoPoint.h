#pragma once

namespace vozurive::service {

// A point in decimal degrees.
struct GeoPoint
{
    double longitude = 0;
    double latitude = 0;
};

// The fixed point that the client searches around.
inline constexpr GeoPoint searchOrigin { -118.18131, 33.78091 };

// Great-circle distance in statute miles.
double distanceMiles(const GeoPoint &from, const GeoPoint &to);

// Distance rounded to hundredths of a mile, as shown to users.
double roundedMiles(double miles);

// The point at the given distance (miles) and bearing (degrees clockwise from north).
GeoPoint offsetPoint(const GeoPoint &from, double miles, double bearingDegrees);

} // namespace vozurive::service
