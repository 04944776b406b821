/*
 * Finds records by the beginnings of their words. Texts are added first and their folded words
 * collected with the record numbers; finish() then packs them into a sorted word list with one
 * shared array of record numbers, which the index searches read. Run finish() once, after the last
 * add(): it empties the collected words, so a second call would leave nothing to find.
 */
#include "TokenIndex.h"

#include "TextFolding.h"

#include <algorithm>

namespace vozurive::service {

void TokenIndex::add(uint32_t record, std::string_view text)
{
    for (std::string &word : foldedWords(text)) {
        auto &postings = m_building[std::move(word)];
        // A word repeated within a record is stored once, as long as the record's texts are added
        // one after another.
        if (postings.empty() || postings.back() != record)
            postings.push_back(record);
    }
    m_recordLimit = std::max(m_recordLimit, record + 1);
}

void TokenIndex::finish()
{
    m_vocabulary.clear();
    m_vocabulary.reserve(m_building.size());
    for (const auto &entry : m_building)
        m_vocabulary.push_back(entry.first);
    std::sort(m_vocabulary.begin(), m_vocabulary.end());
    // Word w owns the postings from m_offsets[w] up to m_offsets[w + 1]: with "ana" in records 0
    // and 2 and "anna" in 2, the offsets are 0, 2, 3.
    m_offsets.assign(1, 0);
    m_postings.clear();
    for (const std::string &word : m_vocabulary) {
        const auto &postings = m_building[word];
        m_postings.insert(m_postings.end(), postings.begin(), postings.end());
        m_offsets.push_back(uint32_t(m_postings.size()));
    }
    m_building.clear();
}

void TokenIndex::forEachPrefixed(const std::string &prefix, auto &&visit) const
{
    // Sorting puts words with a common prefix next to each other, so the walk ends at the first
    // one without it.
    auto it = std::lower_bound(m_vocabulary.begin(), m_vocabulary.end(), prefix);
    for (; it != m_vocabulary.end() && it->compare(0, prefix.size(), prefix) == 0; ++it) {
        const size_t word = size_t(it - m_vocabulary.begin());
        for (uint32_t i = m_offsets[word]; i < m_offsets[word + 1]; ++i)
            visit(m_postings[i]);
    }
}

std::vector<uint32_t> TokenIndex::matchAll(const std::vector<std::string> &queryWords) const
{
    std::vector<uint32_t> result;
    if (queryWords.empty())
        return result;
    // hits[r] counts the query words matched so far by record r; a record only advances from k to
    // k + 1 while word k is processed, so one word matching several of its words counts once.
    std::vector<uint16_t> hits(m_recordLimit, 0);
    uint16_t word = 0;
    for (const std::string &query : queryWords) {
        forEachPrefixed(query, [&](uint32_t record) {
            if (hits[record] == word)
                hits[record] = uint16_t(word + 1);
        });
        ++word;
    }
    for (uint32_t record = 0; record < m_recordLimit; ++record) {
        if (hits[record] == word)
            result.push_back(record);
    }
    return result;
}

// The same prefix test without an index. An empty query passes here, while matchAll() returns
// nothing for it.
bool wordsMatch(const std::vector<std::string> &queryWords, const std::vector<std::string> &recordWords)
{
    return std::all_of(queryWords.begin(), queryWords.end(), [&](const std::string &query) {
        return std::any_of(recordWords.begin(), recordWords.end(), [&](const std::string &word) {
            return word.compare(0, query.size(), query) == 0;
        });
    });
}

} // namespace vozurive::service
