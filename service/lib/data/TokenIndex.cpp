#include "data/TokenIndex.h"

#include <algorithm>
#include <bit>

namespace vozurive::service {
namespace {

// A set of record numbers below a limit, one bit each: inserting and intersecting cost next to
// nothing, and the members come out in increasing order.
class RecordBits
{
public:
    // Rounds up to whole words: a limit of 65 takes two, a limit of 0 none.
    explicit RecordBits(uint32_t limit)
        : m_words((size_t(limit) + 63) / 64, 0)
    { }

    void insert(uint32_t record) { m_words[record / 64] |= uint64_t(1) << (record % 64); }
    void clear() { std::fill(m_words.begin(), m_words.end(), 0); }
    void intersect(const RecordBits &other)
    {
        // Both sets must have been made with the same limit, as the loop runs over this set's
        // words.
        for (size_t i = 0; i < m_words.size(); ++i)
            m_words[i] &= other.m_words[i];
    }

    std::vector<uint32_t> records() const
    {
        std::vector<uint32_t> records;
        records.reserve(std::min<size_t>(m_words.size() * 64, 4096));
        for (size_t i = 0; i < m_words.size(); ++i) {
            // word & (word - 1) drops the lowest set bit: 1100 gives bit 2, then 1000 gives bit 3,
            // then 0 ends the loop.
            for (uint64_t word = m_words[i]; word != 0; word &= word - 1)
                records.push_back(uint32_t(i * 64 + size_t(std::countr_zero(word))));
        }
        return records;
    }

private:
    std::vector<uint64_t> m_words;
};

} // namespace

void TokenIndex::forEachPrefixed(const std::string &prefix, auto &&visit) const
{
    auto it = std::lower_bound(m_vocabulary.begin(), m_vocabulary.end(), std::string_view(prefix),
                               [](const TextRef &word, std::string_view text) { return word.view() < text; });
    for (; it != m_vocabulary.end() && it->starts_with(prefix); ++it) {
        const size_t word = size_t(it - m_vocabulary.begin());
        for (uint32_t i = m_offsets[word]; i < m_offsets[word + 1]; ++i)
            visit(m_postings[i]);
    }
}

std::vector<uint32_t> TokenIndex::matchAll(const std::vector<std::string> &queryWords) const
{
    if (queryWords.empty())
        return {};
    // The records matching every word so far, narrowed by the records of each further word: a
    // record counts once for a word however many of its words start with it.
    RecordBits matched(m_recordLimit);
    forEachPrefixed(queryWords.front(), [&](uint32_t record) { matched.insert(record); });
    RecordBits matchedByWord(m_recordLimit);
    for (size_t i = 1; i < queryWords.size(); ++i) {
        matchedByWord.clear();
        forEachPrefixed(queryWords[i], [&](uint32_t record) { matchedByWord.insert(record); });
        matched.intersect(matchedByWord);
    }
    return matched.records();
}

} // namespace vozurive::service
