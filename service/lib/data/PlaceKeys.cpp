#include "data/PlaceKeys.h"

#include "text/TextFolding.h"

#include <algorithm>
#include <cstring>

namespace vozurive::service {
namespace {

uint32_t headOf(const char *key)
{
    uint32_t head = 0;
    for (int i = 0; i < 4; ++i) {
        const auto byte = uint8_t(*key);
        head = head << 8 | byte;
        key += byte ? 1 : 0; // a shorter key is padded with zeros, which sort first
    }
    return head;
}

} // namespace

bool PlaceKeys::before(const Key &a, const Key &b, const char *text)
{
    if (a.head != b.head)
        return a.head < b.head;
    return std::strcmp(text + a.offset, text + b.offset) < 0;
}

std::string PlaceKeys::add(std::string_view city, std::string_view state, std::string_view zip)
{
    const uint32_t place = m_places++;
    const std::vector<std::string> cityWords = foldedWords(city);
    if (cityWords.empty())
        return {};
    const std::vector<std::string> stateWords = foldedWords(state);
    const std::vector<std::string> zipWords = foldedWords(zip);

    // The label key's words, and where each starts in m_text.
    std::vector<uint32_t> starts;
    const size_t begin = m_text.size();
    for (const auto *words : { &cityWords, &stateWords, &zipWords }) {
        for (const std::string &word : *words) {
            if (m_text.size() > begin)
                m_text += ' ';
            starts.push_back(uint32_t(m_text.size()));
            m_text += word;
        }
    }
    std::string labelKey = m_text.substr(begin);
    m_text += '\0';
    const auto keyFrom = [&](size_t word, Match match) {
        m_keys.push_back({ starts[word], headOf(m_text.data() + starts[word]), place, match });
    };
    keyFrom(0, Match::cityPrefix);
    for (size_t word = 1; word < cityWords.size(); ++word)
        keyFrom(word, Match::cityWord);
    if (!zipWords.empty())
        keyFrom(starts.size() - zipWords.size(), Match::zipPrefix);
    return labelKey;
}

void PlaceKeys::finish(std::vector<uint32_t> ranked)
{
    m_text.shrink_to_fit();
    m_keys.shrink_to_fit();
    std::sort(m_keys.begin(), m_keys.end(),
              [text = m_text.data()](const Key &a, const Key &b) { return before(a, b, text); });
    m_ranked = std::move(ranked);
    m_rank.assign(m_places, 0);
    for (uint32_t position = 0; position < m_ranked.size(); ++position)
        m_rank[m_ranked[position]] = position;
}

std::vector<uint32_t> PlaceKeys::find(std::string_view prefix, size_t limit,
                                      std::span<const uint32_t> leftOut) const
{
    if (prefix.empty() || limit == 0)
        return {};
    // Each key that starts with the text, as its match and the place's rank in one number: the
    // order of the numbers is the order of the answer.
    std::vector<uint64_t> found;
    for (auto key =
             std::lower_bound(m_keys.begin(), m_keys.end(), prefix,
                              [this](const Key &k, std::string_view typed) { return text(k) < typed; });
         key != m_keys.end() && text(*key).starts_with(prefix); ++key)
        found.push_back(uint64_t(key->match) << 32 | m_rank[key->place]);
    std::sort(found.begin(), found.end());
    // A place found by several keys counts with its best match, which comes first. The answer is a
    // few places, so looking through those taken is cheaper than marking every place.
    std::vector<uint32_t> places;
    for (const uint64_t code : found) {
        const uint32_t place = m_ranked[uint32_t(code)];
        if (std::find(places.begin(), places.end(), place) == places.end()
            && !std::binary_search(leftOut.begin(), leftOut.end(), place)) {
            places.push_back(place);
            if (places.size() == limit)
                break;
        }
    }
    return places;
}

} // namespace vozurive::service
