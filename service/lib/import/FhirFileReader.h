#pragma once

#include "import/FhirDocument.h"
#include "import/ImportReport.h"

#include <cstdint>
#include <stop_token>
#include <string>
#include <string_view>

namespace vozurive::service {

// Reads FHIR resources from files: NDJSON (one resource a line, as a bulk export writes it), a
// JSON file holding a Bundle or one resource, or a folder of those read recursively (regular files
// named *.ndjson, *.jsonl or *.json; links to folders are not followed). A line is read without
// holding more than maxLineBytes of it; a longer one is counted as bad and skipped. Special files
// (FIFOs, devices) are refused before anything is read from them.
class FhirFileReader
{
public:
    static constexpr size_t maxLineBytes = size_t(16) << 20;
    static constexpr size_t maxDocumentBytes = size_t(64) << 20;

    FhirFileReader(ImportReport &report, FhirDocument::Sink sink, std::stop_token stop);

    // Throws ImportRefused when a file holds no FHIR resource at all, std::runtime_error when a
    // file or folder cannot be read, StopRequested when the stop is requested.
    void read(const std::string &path);

private:
    size_t readFile(const std::string &path);
    size_t readLines(int fd, const std::string &source);
    size_t readDocument(int fd, uint64_t size, const std::string &source);
    size_t takeLine(std::string_view line, const std::string &source, uint64_t number);

    ImportReport &m_report;
    FhirDocument::Sink m_sink;
    std::stop_token m_stop;
};

} // namespace vozurive::service
