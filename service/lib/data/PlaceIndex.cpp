#include "data/PlaceIndex.h"

#include "text/TextFolding.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numeric>
#include <tuple>

namespace vozurive::service {
namespace {

// Six decimals, about a tenth of a metre: the mean of many points carries no more.
double roundedDegrees(double degrees)
{
    return std::round(degrees * 1e6) / 1e6;
}

bool isDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// A typed ZIP+4, or the beginning of one ("90802 12" folded from "90802-12", "908021"), looks for
// its five-digit ZIP code: no place's key holds the four more digits.
std::string_view withoutPlusFour(std::string_view key)
{
    if (key.size() <= 5 || !isDigits(key.substr(0, 5)))
        return key;
    const std::string_view rest = key.substr(key[5] == ' ' ? 6 : 5);
    return rest.size() <= 4 && isDigits(rest) ? key.substr(0, 5) : key;
}

} // namespace

PlaceIndex::PlaceIndex(std::span<const ImageLocation> locations, const GazetteerIndex &gazetteer)
    : m_gazetteer(&gazetteer)
{
    // Locations whose city, state and ZIP code fold alike share a place, spelt as the first of
    // them is.
    std::map<std::tuple<std::string, std::string, std::string>, uint32_t> byKey;
    std::vector<GeoPoint> sums;
    for (const ImageLocation &location : locations) {
        if (!isCleanUtf8(location.city) || !isCleanUtf8(location.stateCode) || !isCleanUtf8(location.zipCode))
            continue;
        std::string city = placeKey(location.city);
        if (city.empty())
            continue;
        const auto [entry, added] =
            byKey.try_emplace({ std::move(city), placeKey(location.stateCode), placeKey(location.zipCode) },
                              uint32_t(m_places.size()));
        if (added) {
            Place place;
            place.city = std::string(trimmed(location.city));
            place.stateCode = std::string(trimmed(location.stateCode));
            place.zipCode = std::string(trimmed(location.zipCode));
            place.label = placeLabel(place.city, place.stateCode, place.zipCode);
            m_places.push_back(std::move(place));
            sums.push_back({});
        }
        const uint32_t index = entry->second;
        ++m_places[index].locations;
        sums[index].longitude += location.point.longitude;
        sums[index].latitude += location.point.latitude;
    }

    std::vector<std::string> labelKeys;
    for (uint32_t i = 0; i < m_places.size(); ++i) {
        Place &place = m_places[i];
        place.centre = { roundedDegrees(sums[i].longitude / place.locations),
                         roundedDegrees(sums[i].latitude / place.locations) };
        labelKeys.push_back(m_keys.add(place.city, place.stateCode, place.zipCode));
        if (const std::optional<uint32_t> zip = gazetteer.samePlace(place))
            m_zipCodesInDataset.push_back(*zip);
    }
    std::sort(m_zipCodesInDataset.begin(), m_zipCodesInDataset.end());

    // Among places of equal match: more locations first, then by label.
    std::vector<uint32_t> ranked(m_places.size());
    std::iota(ranked.begin(), ranked.end(), 0);
    std::sort(ranked.begin(), ranked.end(), [&](uint32_t a, uint32_t b) {
        if (m_places[a].locations != m_places[b].locations)
            return m_places[a].locations > m_places[b].locations;
        return std::tie(labelKeys[a], m_places[a].label, a) < std::tie(labelKeys[b], m_places[b].label, b);
    });
    m_keys.finish(std::move(ranked));
}

std::vector<Place> PlaceIndex::find(std::string_view typed, size_t limit) const
{
    const std::string key = placeKey(typed);
    const std::string_view prefix = withoutPlusFour(key);
    std::vector<Place> found;
    for (const uint32_t place : m_keys.find(prefix, limit))
        found.push_back(m_places[place]);
    if (m_gazetteer && found.size() < limit) {
        for (const uint32_t zip : m_gazetteer->find(prefix, limit - found.size(), m_zipCodesInDataset))
            found.push_back(m_gazetteer->place(zip));
    }
    return found;
}

} // namespace vozurive::service
