#pragma once

#include "data/Records.h"
#include "geo/GeoPoint.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vozurive::service {

// One place of the dataset: a city, state and ZIP code that locations share, with the mean of
// their points as its centre.
struct Place
{
    std::string city;
    std::string stateCode;
    std::string zipCode;
    std::string label; // "Long Beach, CA 90802"
    GeoPoint centre;
    uint32_t locations = 0; // how many of the dataset's locations lie in it
};

// The places of a dataset's locations and the folded keys that find them by a typed prefix: the
// ZIP code, the label from its start ("long beach ca 90802") and the label from each later word of
// the city ("beach ca 90802"). Built once; a lookup is a binary search and a walk over the keys
// that start with what was typed. Read by any number of threads at once.
class PlaceIndex
{
public:
    PlaceIndex() = default;
    explicit PlaceIndex(const std::vector<LocationRecord> &locations);

    // How a place matches what was typed, best first.
    enum class Match : uint8_t { zipPrefix, cityPrefix, cityWord };

    // The places that a typed text starts (case, accents and punctuation ignored), at most `limit`,
    // best first: by how they match, then the places with more locations, then by label. Nothing
    // for a text without letters or digits.
    std::vector<uint32_t> find(std::string_view typed, size_t limit) const;

    const Place &place(uint32_t index) const { return m_places[index]; }
    const std::vector<Place> &places() const { return m_places; }

private:
    struct Key
    {
        std::string text;
        uint32_t place;
        Match match;
    };

    std::vector<Place> m_places;
    std::vector<Key> m_keys; // by text
    // The places ordered by more locations first, then by label, and each place's position there.
    std::vector<uint32_t> m_ranked;
    std::vector<uint32_t> m_rank;
};

} // namespace vozurive::service
