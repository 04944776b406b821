/*
 * Gathers a posting list per folded word, then flattens the lists into one array in sorted word
 * order, with offsets marking each word's run.
 */
#include "data/TokenIndexBuilder.h"

#include "text/TextFolding.h"

#include <algorithm>

namespace vozurive::service {

void TokenIndexBuilder::add(uint32_t record, std::string_view text)
{
    for (std::string &word : foldedWords(text)) {
        auto &postings = m_postings[std::move(word)];
        // Records arrive in increasing order, so checking the last posting is enough to drop a
        // word repeated within a record.
        if (postings.empty() || postings.back() != record)
            postings.push_back(record);
    }
    m_recordLimit = std::max(m_recordLimit, record + 1);
}

TokenIndexBuilder::Index TokenIndexBuilder::take()
{
    Index index;
    index.recordLimit = m_recordLimit;
    index.vocabulary.reserve(m_postings.size());
    for (const auto &entry : m_postings)
        index.vocabulary.push_back(entry.first);
    std::sort(index.vocabulary.begin(), index.vocabulary.end());
    index.offsets.reserve(index.vocabulary.size() + 1);
    // The leading 0 starts the first word's range: lists of 2 and 3 records give offsets 0, 2, 5.
    index.offsets.push_back(0);
    for (const std::string &word : index.vocabulary) {
        const auto &postings = m_postings[word];
        index.postings.insert(index.postings.end(), postings.begin(), postings.end());
        index.offsets.push_back(uint32_t(index.postings.size()));
    }
    m_postings.clear();
    m_recordLimit = 0;
    return index;
}

} // namespace vozurive::service
