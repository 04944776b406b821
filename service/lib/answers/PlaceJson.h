#pragma once

#include "data/Place.h"

#include <string>
#include <vector>

namespace vozurive::service {

// The answer to a places request, as JSON text: {"places":[{"label", "city", "state", "zip",
// "longitude", "latitude"}, …]} with the given places in their order.
std::string placesJson(const std::vector<Place> &places);

} // namespace vozurive::service
