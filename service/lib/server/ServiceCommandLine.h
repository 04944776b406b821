#pragma once

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace vozurive::service {

class UsageError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// vozurive-service [--host ADDR] [--port N] [--db FILE] [--doctors N] [--locations N]
//                  [--facilities CSV] [--threads N] [--public-url URL] [--slots SOURCE]...
//                  [--help] [--version]
struct ServiceCommandLine
{
    std::string host = "127.0.0.1";
    int port = 8787;
    std::string databasePath = "vozurive-service.db";
    size_t doctors = 2000;
    size_t locations = 300;
    bool sizesGiven = false;
    std::optional<std::string> facilities;
    int threads = 16;
    std::string publicUrl; // empty: the listening address
    std::vector<std::string> slotFeeds; // manifest URLs or files, in the order given
    bool help = false;
    bool version = false;

    // Throws UsageError for an unknown option, a missing value or a value out of range.
    static ServiceCommandLine parse(const std::vector<std::string> &arguments);
    static std::string usage();
    // "vozurive-service VERSION", the project's version, and a line end.
    static std::string versionText();
    // Whether the text is an http or https URL of a host, with an optional port and path and
    // nothing else (no user, query or fragment).
    static bool isPublicUrl(const std::string &text);
};

} // namespace vozurive::service
