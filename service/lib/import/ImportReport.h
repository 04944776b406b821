#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace vozurive::service {

// The input of an import is not of the kind it reads at all (another CSV header, an HTML page, an
// empty file), or the command line is wrong: nothing is written, and the command exits with 2.
class ImportRefused : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// What an import did with its input, for the report it ends with: per kind of record (a FHIR
// resource type, an NPPES entity type) how many were read, used and skipped; each reason for a
// skip with its count and the first few IDs; and the lines that could not be read at all, with
// their line numbers. Filled by one thread.
class ImportReport
{
public:
    static constexpr size_t examplesKept = 5; // IDs kept per reason, and bad lines per source

    struct Skip
    {
        size_t count = 0;
        std::vector<std::string> examples; // the first IDs skipped for this reason
    };

    struct Kind
    {
        size_t read = 0;
        size_t used = 0;
        std::map<std::string, Skip, std::less<>> skips; // by reason
        size_t skipped() const;
    };

    struct BadLine
    {
        std::string source;
        uint64_t line = 0;
        std::string reason;
    };

    void countRead(std::string_view kind);
    void countUsed(std::string_view kind);
    void countSkipped(std::string_view kind, std::string_view reason, std::string_view id);
    // A line that is no record at all (not JSON, an unknown resource type, a wrong column count).
    void countBadLine(std::string_view source, uint64_t line, std::string_view reason);

    const Kind *kind(std::string_view name) const;
    size_t badLineCount() const { return m_badLineCount; }
    const std::vector<BadLine> &badLines() const { return m_badLines; } // the first few

    // The report as lines of text, for instance:
    //   Practitioner: 12 read, 10 used, 2 skipped
    //     1 skipped: no active role at a location that can be placed (e.g. P-7)
    //   3 lines could not be read:
    //     plan.ndjson line 14: not JSON
    void write(std::ostream &out) const;

private:
    Kind &entry(std::string_view kind);

    std::map<std::string, Kind, std::less<>> m_kinds;
    size_t m_badLineCount = 0;
    std::vector<BadLine> m_badLines;
};

} // namespace vozurive::service
