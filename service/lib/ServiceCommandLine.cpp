/*
 * Turns the program's arguments into a settings object and supplies the usage text. The parser
 * walks the arguments as pairs of option and value, sends numbers through one range-checking
 * helper and throws UsageError at the first problem, so the caller gets a complete object or none.
 * Options that are not given keep the object's defaults, and a repeated option takes its last
 * value.
 */
#include "ServiceCommandLine.h"

#include "DatasetGenerator.h"

#include <charconv>

namespace vozurive::service {
namespace {

size_t wholeNumber(const std::string &option, const std::string &text, size_t minimum, size_t maximum)
{
    size_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars also succeeds on a leading number, so the end pointer must reach the end of the
    // text: "80x" stops after 80 and is refused, as are "-1", "+5" and a number too large for
    // size_t. Both bounds are inclusive.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || value < minimum
        || value > maximum)
        throw UsageError(option + " takes a whole number from " + std::to_string(minimum) + " to "
                         + std::to_string(maximum));
    return value;
}

} // namespace

// The limits and defaults are written out by hand, so a change to one of them has to be repeated
// in this text.
const char *ServiceCommandLine::usage()
{
    return "usage: vozurive-service [--host ADDR] [--port N] [--db FILE] [--doctors N] [--locations N]\n"
           "                        [--facilities CSV] [--threads N]\n"
           "  --host ADDR       address to listen on (default 127.0.0.1)\n"
           "  --port N          port to listen on, 0 for a free one (default 8787)\n"
           "  --db FILE         SQLite database; generated when missing, used as it is otherwise\n"
           "                    (default vozurive-service.db in the current folder)\n"
           "  --doctors N       doctors in a generated database, up to 200000 (default 2000)\n"
           "  --locations N     locations in a generated database, up to 20000 (default 300)\n"
           "  --facilities CSV  make the locations of a new database from a facility list\n"
           "  --threads N       request threads (default 16)\n"
           "The first line on standard output is \"listening on HOST:PORT\"; one line per request goes\n"
           "to standard error. SIGINT or SIGTERM stops the service.\n";
}

ServiceCommandLine ServiceCommandLine::parse(const std::vector<std::string> &arguments)
{
    ServiceCommandLine line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &option = arguments[i];
        if (option == "--help" || option == "-h") {
            line.help = true;
            // Help takes no value and does not end the parsing, so a bad option after it still
            // throws.
            continue;
        }
        if (i + 1 >= arguments.size())
            throw UsageError(option.rfind("--", 0) == 0 ? option + " needs a value"
                                                        : "unknown argument " + option);
        // The next argument is the value whatever it looks like: "--db --port" names a file
        // "--port".
        const std::string &value = arguments[++i];
        if (option == "--host") {
            if (value.empty())
                throw UsageError("--host needs an address");
            line.host = value;
        } else if (option == "--port") {
            line.port = int(wholeNumber(option, value, 0, 65535));
        } else if (option == "--db") {
            if (value.empty())
                throw UsageError("--db needs a file name");
            line.databasePath = value;
        } else if (option == "--doctors") {
            line.doctors = wholeNumber(option, value, 0, DatasetGenerator::maxDoctors);
            // Set even when the number equals the default, so a given size can be told from an
            // untouched one.
            line.sizesGiven = true;
        } else if (option == "--locations") {
            line.locations = wholeNumber(option, value, 1, DatasetGenerator::maxLocations);
            line.sizesGiven = true;
        } else if (option == "--facilities") {
            line.facilities = value;
        } else if (option == "--threads") {
            line.threads = int(wholeNumber(option, value, 1, 256));
        } else {
            throw UsageError("unknown option " + option);
        }
    }
    return line;
}

} // namespace vozurive::service
