#pragma once

#include "geo/GeoPoint.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vozurive::service {

// A place to search near: a city, state and ZIP code with a point, either shared by locations of
// the dataset (the mean of their points) or a ZIP code of the gazetteer (its point).
struct Place
{
    std::string city;
    std::string stateCode;
    std::string zipCode;
    std::string label; // "Long Beach, CA 90802"
    GeoPoint centre;
    uint32_t locations = 0; // how many of the dataset's locations lie in it
};

// "City, ST ZIP"; a missing state or ZIP code is left out with its separator.
std::string placeLabel(std::string_view city, std::string_view state, std::string_view zip);

// The folded words of a text joined by single spaces ("Long Beach, CA" → "long beach ca"): the
// form in which places and typed texts are compared.
std::string placeKey(std::string_view text);

} // namespace vozurive::service
