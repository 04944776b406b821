#pragma once

#include "data/GazetteerIndex.h"
#include "data/ImageRecords.h"
#include "data/Place.h"
#include "data/PlaceKeys.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

namespace vozurive::service {

// The places to search near that a typed prefix finds: first the places of a dataset's locations
// (a city, state and ZIP code that locations share, with the mean of their points as its centre),
// then the ZIP codes of the gazetteer, each a place once. Both are found by their ZIP code, their
// label from its start ("long beach ca 90802") and their label from each later word of the city
// ("beach ca 90802"). Built once, when the dataset is loaded; read by any number of threads.
class PlaceIndex
{
public:
    PlaceIndex() = default; // finds nothing
    explicit PlaceIndex(std::span<const ImageLocation> locations,
                        const GazetteerIndex &gazetteer = GazetteerIndex::unitedStates());

    // The places that a typed text starts (case, accents and punctuation ignored), at most `limit`:
    // the dataset's places by how they match, then those with more locations, then by label; then
    // the gazetteer's ZIP codes that are no place of the dataset, by how they match, then the
    // cities with more ZIP codes, then by label. Nothing for a text without letters or digits.
    std::vector<Place> find(std::string_view typed, size_t limit) const;

    // The places of the dataset's locations.
    const std::vector<Place> &places() const { return m_places; }

private:
    std::vector<Place> m_places;
    PlaceKeys m_keys;
    const GazetteerIndex *m_gazetteer = nullptr;
    std::vector<uint32_t> m_zipCodesInDataset; // the gazetteer's places that are a dataset place, sorted
};

} // namespace vozurive::service
