#pragma once

#include "data/PlaceIndex.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vozurive::service {

// The answer to a places request, as JSON text: {"places":[{"label", "city", "state", "zip",
// "longitude", "latitude"}, …]} with the given places in their order.
std::string placesJson(const PlaceIndex &index, const std::vector<uint32_t> &places);

} // namespace vozurive::service
