#pragma once

#include "data/ImageRef.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace vozurive::service {

// An inverted index from folded words to the records that contain them, answering "which records
// have, for every query word, a word that starts with it" (prefix match per word). It lives in a
// dataset image, written there from a TokenIndexBuilder.
class TokenIndex
{
public:
    // Records matching every query word (folded words), in increasing order. No words: none.
    std::vector<uint32_t> matchAll(const std::vector<std::string> &queryWords) const;

    size_t vocabularySize() const { return m_vocabulary.size(); }

private:
    friend class DatasetImageBuilder;
    void forEachPrefixed(const std::string &prefix, auto &&visit) const;

    WideListRef<TextRef> m_vocabulary; // sorted
    WideListRef<uint32_t> m_offsets; // postings of word i: [m_offsets[i], m_offsets[i+1])
    WideListRef<uint32_t> m_postings;
    uint32_t m_recordLimit = 0; // one past the largest record
};

// Whether every query word starts some word of the record.
template<typename Words> bool wordsMatch(const std::vector<std::string> &queryWords, const Words &recordWords)
{
    return std::all_of(queryWords.begin(), queryWords.end(), [&](const std::string &query) {
        return std::any_of(recordWords.begin(), recordWords.end(),
                           [&](const auto &word) { return std::string_view(word).starts_with(query); });
    });
}

} // namespace vozurive::service
