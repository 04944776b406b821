#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vozurive::service {

// The folded keys that find places by a typed prefix: a place's label from its start ("long beach
// ca 90802"), from each later word of the city ("beach ca 90802") and its ZIP code ("90802"). Each
// key is the end of its place's label key, so one text holds the label keys (each ended by a NUL,
// which no folded word holds) and a list sorted by key says where each key starts: many places take
// little memory. Filled once (add, then finish); then a lookup is a binary search and a walk over
// the keys that start with what was typed. Read by any number of threads at once.
class PlaceKeys
{
public:
    // How a place matches what was typed, best first.
    enum class Match : uint8_t { zipPrefix, cityPrefix, cityWord };

    // Adds the keys of the next place (places are numbered from 0 in the order added) and returns
    // its label key. A city without letters or digits gives no keys: nothing finds that place.
    std::string add(std::string_view city, std::string_view state, std::string_view zip);

    // Sorts the keys; `ranked` lists every place once, in their order among places of equal match.
    void finish(std::vector<uint32_t> ranked);

    // The places that a prefix (a placeKey()) starts, at most `limit`, each once: by their best
    // match, then in the ranked order; the places in `leftOut` (sorted) are passed over.
    std::vector<uint32_t> find(std::string_view prefix, size_t limit,
                               std::span<const uint32_t> leftOut = {}) const;

    uint32_t places() const { return m_places; }

private:
    struct Key
    {
        uint32_t offset; // in m_text; the key runs to the end of its label key
        uint32_t head; // the key's first four bytes as a big-endian number: most comparisons end there
        uint32_t place;
        Match match;
    };

    std::string_view text(const Key &key) const { return m_text.data() + key.offset; }
    static bool before(const Key &a, const Key &b, const char *text);

    std::string m_text; // the label keys, one after the other
    std::vector<Key> m_keys; // by text
    uint32_t m_places = 0;
    std::vector<uint32_t> m_ranked;
    std::vector<uint32_t> m_rank; // each place's position in m_ranked
};

} // namespace vozurive::service
