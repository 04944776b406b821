#pragma once

#include "data/Place.h"
#include "data/PlaceKeys.h"
#include "geo/Gazetteer.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace vozurive::service {

// The ZIP codes of a gazetteer as places to search near, with the keys that find them by a typed
// prefix. Among places of equal match, the cities with more ZIP codes (the larger ones) come first,
// then by label. The index of the built-in table is built once and shared by every place index.
// Read by any number of threads at once.
class GazetteerIndex
{
public:
    // The index of Gazetteer::unitedStates(), built on first use; thread-safe.
    static const GazetteerIndex &unitedStates();

    // The gazetteer must outlive the index.
    explicit GazetteerIndex(const Gazetteer &gazetteer);

    // The ZIP codes that a prefix (a placeKey()) starts, at most `limit`, best first; those in
    // `leftOut` (sorted) are passed over.
    std::vector<uint32_t> find(std::string_view prefix, size_t limit,
                               std::span<const uint32_t> leftOut = {}) const
    {
        return m_keys.find(prefix, limit, leftOut);
    }

    // The ZIP code that is the given place: the same ZIP code, city and state, compared folded.
    std::optional<uint32_t> samePlace(const Place &place) const;

    Place place(uint32_t index) const;
    size_t size() const { return m_gazetteer.places().size(); }

private:
    const Gazetteer &m_gazetteer;
    PlaceKeys m_keys;
};

} // namespace vozurive::service
