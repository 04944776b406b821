#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vozurive::service {

// Reads a CSV file (RFC 4180: fields in double quotes may hold commas, line breaks and doubled
// quotes; lines end with LF or CRLF) one record at a time, in bounded memory: a record longer than
// the limit is skipped to the end of its line without being kept, and reported as such.
class CsvReader
{
public:
    static constexpr size_t defaultRecordLimit = 64 * 1024;

    struct Record
    {
        enum class Status { whole, tooLong, unterminatedQuote };
        Status status = Status::whole;
        uint64_t line = 0; // of the record's first line, from 1
        // Valid until the next call of next(); empty unless whole.
        std::span<const std::string_view> fields;
    };

    // Throws std::runtime_error when the file cannot be opened.
    explicit CsvReader(const std::string &path, size_t recordLimit = defaultRecordLimit);
    ~CsvReader();
    CsvReader(const CsvReader &) = delete;
    CsvReader &operator=(const CsvReader &) = delete;

    // The next record; false at the end of the file. Blank lines are passed over. Throws
    // std::runtime_error when the file cannot be read.
    bool next(Record &record);

    uint64_t fileSize() const { return m_fileSize; }
    uint64_t bytesRead() const { return m_consumed; }

private:
    bool fill(); // false at the end of the file
    bool skipToLineEnd(); // false at the end of the file

    std::string m_path;
    int m_fd = -1;
    uint64_t m_fileSize = 0;
    uint64_t m_consumed = 0; // bytes of the file taken by records so far
    size_t m_limit;
    std::vector<char> m_buffer;
    size_t m_position = 0;
    size_t m_end = 0;
    uint64_t m_line = 1;
    std::string m_text; // the current record's fields, unquoted, one after another
    std::vector<size_t> m_fieldEnds;
    std::vector<std::string_view> m_fields;
};

} // namespace vozurive::service
