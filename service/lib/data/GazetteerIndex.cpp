/*
 * Turns a gazetteer's table into a prefix index whose results are positions in that table. The
 * constructor adds a key for each place in table order, ranks the positions and hands the ranking
 * to the key index, which then answers the searches. A position found by prefix or by matching a
 * known place becomes a full place only on request, read from the gazetteer held by reference.
 */
#include "data/GazetteerIndex.h"

#include <algorithm>
#include <numeric>
#include <tuple>
#include <unordered_map>

namespace vozurive::service {

const GazetteerIndex &GazetteerIndex::unitedStates()
{
    static const GazetteerIndex index(Gazetteer::unitedStates());
    return index;
}

GazetteerIndex::GazetteerIndex(const Gazetteer &gazetteer)
    : m_gazetteer(gazetteer)
{
    const std::vector<ZipCodePlace> &places = gazetteer.places();
    std::vector<std::string> labelKeys;
    labelKeys.reserve(places.size());
    for (const ZipCodePlace &place : places)
        labelKeys.push_back(m_keys.add(place.city, place.stateCode, place.zipCode));
    // Among places of equal match: the cities with more ZIP codes first (a city is its label key
    // without the ZIP code), then by label.
    std::unordered_map<std::string_view, uint32_t> zipCodesOfCity;
    const auto cityKey = [&](uint32_t place) {
        const std::string_view key = labelKeys[place];
        return key.substr(0, key.rfind(' '));
    };
    for (uint32_t i = 0; i < places.size(); ++i)
        ++zipCodesOfCity[cityKey(i)];
    // Copied out per place, so that the sort compares plain numbers instead of hashing a city at
    // each comparison.
    std::vector<uint32_t> zipCodes(places.size());
    for (uint32_t i = 0; i < places.size(); ++i)
        zipCodes[i] = zipCodesOfCity[cityKey(i)];
    std::vector<uint32_t> ranked(places.size());
    std::iota(ranked.begin(), ranked.end(), 0);
    std::sort(ranked.begin(), ranked.end(), [&](uint32_t a, uint32_t b) {
        if (zipCodes[a] != zipCodes[b])
            return zipCodes[a] > zipCodes[b];
        // The position settles equal labels, which keeps the order the same on each build.
        return std::tie(labelKeys[a], a) < std::tie(labelKeys[b], b);
    });
    m_keys.finish(std::move(ranked));
}

std::optional<uint32_t> GazetteerIndex::samePlace(const Place &place) const
{
    const std::vector<ZipCodePlace> &places = m_gazetteer.places();
    const std::string zip = placeKey(place.zipCode);
    // The binary search needs the table sorted by ZIP code, and only the first entry not below the
    // wanted one is compared.
    const auto found =
        std::lower_bound(places.begin(), places.end(), zip,
                         [](const ZipCodePlace &p, const std::string &z) { return p.zipCode < z; });
    if (found == places.end() || found->zipCode != zip || placeKey(found->city) != placeKey(place.city)
        || placeKey(found->stateCode) != placeKey(place.stateCode))
        return std::nullopt;
    return uint32_t(found - places.begin());
}

Place GazetteerIndex::place(uint32_t index) const
{
    // The index is not checked: it must be below size().
    const ZipCodePlace &zip = m_gazetteer.places()[index];
    Place place;
    place.city = zip.city;
    place.stateCode = zip.stateCode;
    place.zipCode = zip.zipCode;
    place.label = placeLabel(zip.city, zip.stateCode, zip.zipCode);
    place.centre = zip.point;
    return place;
}

} // namespace vozurive::service
