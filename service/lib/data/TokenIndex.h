#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vozurive::service {

// An inverted index from folded words to the records that contain them, answering "which records
// have, for every query word, a word that starts with it" (prefix match per word).
class TokenIndex
{
public:
    // Adds the words of a text to a record; records must be added in increasing order.
    void add(uint32_t record, std::string_view text);
    // Sorts the vocabulary; call once after the last add.
    void finish();

    // Records matching every query word (folded words), in increasing order. No words: none.
    std::vector<uint32_t> matchAll(const std::vector<std::string> &queryWords) const;

    size_t vocabularySize() const { return m_vocabulary.size(); }

private:
    void forEachPrefixed(const std::string &prefix, auto &&visit) const;

    std::unordered_map<std::string, std::vector<uint32_t>> m_building;
    std::vector<std::string> m_vocabulary; // sorted
    std::vector<uint32_t> m_offsets; // postings of word i: [m_offsets[i], m_offsets[i+1])
    std::vector<uint32_t> m_postings;
    uint32_t m_recordLimit = 0; // one past the largest record
};

// Whether every query word starts some word of the record.
bool wordsMatch(const std::vector<std::string> &queryWords, const std::vector<std::string> &recordWords);

} // namespace vozurive::service
