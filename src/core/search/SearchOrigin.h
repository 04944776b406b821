#pragma once

namespace vozurive {

// The fixed point every search, typeahead and detail request is made around (decimal degrees).
inline constexpr double kSearchOriginLongitude = -118.18131;
inline constexpr double kSearchOriginLatitude = 33.78091;

} // namespace vozurive
