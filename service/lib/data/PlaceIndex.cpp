#include "data/PlaceIndex.h"

#include "text/TextFolding.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace vozurive::service {
namespace {

// Folded words joined by single spaces: the form in which keys and typed texts are compared.
std::string joined(const std::vector<std::string> &words, size_t from = 0)
{
    std::string text;
    for (size_t i = from; i < words.size(); ++i) {
        if (i > from)
            text += ' ';
        text += words[i];
    }
    return text;
}

// "City, ST ZIP"; a missing state or ZIP code is left out with its separator.
std::string labelOf(const std::string &city, const std::string &state, const std::string &zip)
{
    std::string rest = state;
    if (!zip.empty())
        rest += (rest.empty() ? "" : " ") + zip;
    return rest.empty() ? city : city + ", " + rest;
}

// Six decimals, about a tenth of a metre: the mean of many points carries no more.
double roundedDegrees(double degrees)
{
    return std::round(degrees * 1e6) / 1e6;
}

} // namespace

PlaceIndex::PlaceIndex(const std::vector<LocationRecord> &locations)
{
    // Locations whose city, state and ZIP code fold alike share a place, spelt as the first of
    // them is.
    std::map<std::tuple<std::string, std::string, std::string>, uint32_t> byKey;
    std::vector<GeoPoint> sums;
    std::vector<size_t> cityWordCounts;
    for (const LocationRecord &location : locations) {
        if (!isCleanUtf8(location.city) || !isCleanUtf8(location.stateCode) || !isCleanUtf8(location.zipCode))
            continue;
        const std::vector<std::string> cityWords = foldedWords(location.city);
        if (cityWords.empty())
            continue;
        const auto [entry, added] =
            byKey.try_emplace({ joined(cityWords), joined(foldedWords(location.stateCode)),
                                joined(foldedWords(location.zipCode)) },
                              uint32_t(m_places.size()));
        if (added) {
            Place place;
            place.city = std::string(trimmed(location.city));
            place.stateCode = std::string(trimmed(location.stateCode));
            place.zipCode = std::string(trimmed(location.zipCode));
            place.label = labelOf(place.city, place.stateCode, place.zipCode);
            m_places.push_back(std::move(place));
            sums.push_back({});
            cityWordCounts.push_back(cityWords.size());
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
        const std::vector<std::string> labelWords = foldedWords(place.label);
        labelKeys.push_back(joined(labelWords));
        if (const std::string zip = joined(foldedWords(place.zipCode)); !zip.empty())
            m_keys.push_back({ zip, i, Match::zipPrefix });
        m_keys.push_back({ labelKeys.back(), i, Match::cityPrefix });
        // The label's words begin with the city's.
        for (size_t word = 1; word < cityWordCounts[i]; ++word)
            m_keys.push_back({ joined(labelWords, word), i, Match::cityWord });
    }
    std::sort(m_keys.begin(), m_keys.end(), [](const Key &a, const Key &b) {
        return std::tie(a.text, a.place, a.match) < std::tie(b.text, b.place, b.match);
    });

    m_ranked.resize(m_places.size());
    for (uint32_t i = 0; i < m_ranked.size(); ++i)
        m_ranked[i] = i;
    std::sort(m_ranked.begin(), m_ranked.end(), [&](uint32_t a, uint32_t b) {
        if (m_places[a].locations != m_places[b].locations)
            return m_places[a].locations > m_places[b].locations;
        return std::tie(labelKeys[a], m_places[a].label, a) < std::tie(labelKeys[b], m_places[b].label, b);
    });
    m_rank.resize(m_places.size());
    for (uint32_t position = 0; position < m_ranked.size(); ++position)
        m_rank[m_ranked[position]] = position;
}

std::vector<uint32_t> PlaceIndex::find(std::string_view typed, size_t limit) const
{
    const std::string prefix = joined(foldedWords(typed));
    if (prefix.empty() || limit == 0)
        return {};
    // Each key that starts with the text, as its match and the place's rank in one number: the
    // order of the numbers is the order of the answer.
    std::vector<uint64_t> found;
    for (auto key = std::lower_bound(m_keys.begin(), m_keys.end(), prefix,
                                     [](const Key &k, const std::string &text) { return k.text < text; });
         key != m_keys.end() && key->text.starts_with(prefix); ++key)
        found.push_back(uint64_t(key->match) << 32 | m_rank[key->place]);
    std::sort(found.begin(), found.end());
    // A place found by several keys counts with its best match, which comes first. The answer is a
    // few places, so looking through those taken is cheaper than marking every place.
    std::vector<uint32_t> places;
    for (const uint64_t code : found) {
        const uint32_t place = m_ranked[uint32_t(code)];
        if (std::find(places.begin(), places.end(), place) == places.end()) {
            places.push_back(place);
            if (places.size() == limit)
                break;
        }
    }
    return places;
}

} // namespace vozurive::service
