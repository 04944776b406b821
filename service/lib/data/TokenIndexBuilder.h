#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vozurive::service {

// Collects the words of records for a TokenIndex, which a dataset image then holds.
class TokenIndexBuilder
{
public:
    // Adds the words of a text to a record; records must be added in increasing order.
    void add(uint32_t record, std::string_view text);

    struct Index
    {
        std::vector<std::string> vocabulary; // sorted
        std::vector<uint32_t> offsets; // postings of word i: [offsets[i], offsets[i+1])
        std::vector<uint32_t> postings;
        uint32_t recordLimit = 0; // one past the largest record
    };
    // The index of the words added; the builder is left empty.
    Index take();

private:
    std::unordered_map<std::string, std::vector<uint32_t>> m_postings;
    uint32_t m_recordLimit = 0;
};

} // namespace vozurive::service
