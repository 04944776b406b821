#pragma once

#include <QString>

namespace vozurive {

// The described point every search, typeahead and detail request is made around when the user has
// chosen no place (decimal degrees).
inline constexpr double kSearchOriginLongitude = -118.18131;
inline constexpr double kSearchOriginLatitude = 33.78091;

// Where searches are made from: a point and, for a place the user chose, its name ("Inglewood, CA
// 90301"). The default is the described point without a name. A value handed to the parameters of
// each request; nothing reads it from anywhere else.
struct SearchOrigin
{
    double longitude = kSearchOriginLongitude;
    double latitude = kSearchOriginLatitude;
    // Empty for the default point.
    QString label;

    // The longest place name kept; a longer stored or received one is refused.
    static constexpr int maxLabelLength = 120;

    static bool isLongitude(double value) { return value >= -180.0 && value <= 180.0; }
    static bool isLatitude(double value) { return value >= -90.0 && value <= 90.0; }

    // Whether the point lies on the globe (no NaN or infinity) and the name is within its length.
    bool isValid() const
    {
        return isLongitude(longitude) && isLatitude(latitude) && label.size() <= maxLabelLength;
    }
    // Whether this is the described point, with no place chosen.
    bool isDefault() const { return *this == SearchOrigin(); }

    bool operator==(const SearchOrigin &other) const = default;
};

} // namespace vozurive
