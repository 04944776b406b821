/*
 * Turns the program's arguments into a ServiceCommandLine and writes the help and version texts.
 * parse() walks the arguments once, sets a flag for the options that stand alone and looks the
 * others up in the valueOptions table, whose handler checks the value and stores it in the result.
 * The first argument that is refused ends the walk with a UsageError, so a caller gets a complete
 * result or none. The functions keep no state between calls.
 */
#include "server/ServiceCommandLine.h"

#include "ServiceVersion.h"
#include "demo/DatasetGenerator.h"
#include "import/ImportCommandLine.h"
#include "slots/SlotFeedReader.h"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

namespace vozurive::service {
namespace {

// Parses the text as an unsigned decimal and throws a UsageError that names the option and both
// bounds, which are inclusive.
size_t wholeNumber(const std::string &option, const std::string &text, size_t minimum, size_t maximum)
{
    size_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars skips no blanks and takes no sign for an unsigned type, so " 80" and "-1" fail.
    // The end pointer catches trailing text: "80x" parses as 80 but stops before the x. A number
    // too large for size_t sets result.ec.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size() || value < minimum
        || value > maximum)
        throw UsageError(option + " takes a whole number from " + std::to_string(minimum) + " to "
                         + std::to_string(maximum));
    return value;
}

bool isAnyOf(char c, std::string_view set)
{
    return set.find(c) != std::string_view::npos;
}

bool isAlphanumeric(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// An option followed by its value, and how the value goes into the command line.
struct ValueOption
{
    std::string_view name;
    // Throws UsageError when the value is refused. A plain function pointer is enough because the
    // handlers capture nothing.
    void (*apply)(ServiceCommandLine &line, const std::string &value);
};

// One row per option that takes a value. A new option needs a row here, a field in
// ServiceCommandLine and a line in usage(), which is written by hand.
const ValueOption valueOptions[] = {
    { "--host",
      [](ServiceCommandLine &line, const std::string &value) {
          if (value.empty())
              throw UsageError("--host needs an address");
          line.host = value;
      } },
    { "--port",
      [](ServiceCommandLine &line, const std::string &value) {
          // The bounds passed to wholeNumber() keep the value well inside int, so the cast loses
          // nothing.
          line.port = int(wholeNumber("--port", value, 0, 65535));
      } },
    { "--db",
      [](ServiceCommandLine &line, const std::string &value) {
          if (value.empty())
              throw UsageError("--db needs a file name");
          line.databasePath = value;
      } },
    { "--doctors",
      [](ServiceCommandLine &line, const std::string &value) {
          line.doctors = wholeNumber("--doctors", value, 0, DatasetGenerator::maxDoctors);
          // Set by --doctors and --locations alike, so that a size typed by the user can be told
          // from an equal default, such as --doctors 2000.
          line.sizesGiven = true;
      } },
    { "--locations",
      [](ServiceCommandLine &line, const std::string &value) {
          // Unlike --doctors, which may be 0, at least one location is required.
          line.locations = wholeNumber("--locations", value, 1, DatasetGenerator::maxLocations);
          line.sizesGiven = true;
      } },
    { "--facilities", [](ServiceCommandLine &line, const std::string &value) { line.facilities = value; } },
    { "--public-url",
      [](ServiceCommandLine &line, const std::string &value) {
          if (!ServiceCommandLine::isPublicUrl(value))
              throw UsageError("--public-url takes an http or https URL such as https://search.example.org");
          line.publicUrl = value;
          // "host/app//" is stored as "host/app". The check above guarantees a non-empty host
          // after the scheme, so the loop meets another character before the text runs out.
          while (line.publicUrl.back() == '/')
              line.publicUrl.pop_back();
      } },
    { "--slots",
      [](ServiceCommandLine &line, const std::string &value) {
          // A refusal holds the message for the user; no value means that the source is accepted.
          if (const auto refusal = SlotFeedReader::refusal(value))
              throw UsageError(*refusal);
          line.slotFeeds.push_back(value);
      } },
    { "--threads",
      [](ServiceCommandLine &line, const std::string &value) {
          line.threads = int(wholeNumber("--threads", value, 1, 256));
      } },
};

} // namespace

// Cuts the text into scheme, authority and path and checks each against a list of allowed
// characters, so that whatever is not listed is refused. The scheme must be in lower case.
bool ServiceCommandLine::isPublicUrl(const std::string &text)
{
    std::string_view rest = text;
    if (rest.starts_with("https://"))
        rest.remove_prefix(8);
    else if (rest.starts_with("http://"))
        rest.remove_prefix(7);
    else
        return false;
    // Without a slash, find() gives npos and min() turns it into the length, which leaves the path
    // empty. "host:8443/app" splits into "host:8443" and "/app".
    const size_t pathStart = std::min(rest.find('/'), rest.size());
    std::string_view authority = rest.substr(0, pathStart);
    const std::string_view path = rest.substr(pathStart);
    // An IPv6 address is written in brackets because its own colons would otherwise be taken for
    // the start of the port.
    if (authority.starts_with('[')) {
        const size_t close = authority.find(']');
        // At least two characters must stand between the brackets: "[::]" closes at index 3 and
        // passes, "[:]" closes at 2 and does not. Only the characters are checked, not the
        // grouping of the address.
        if (close == std::string_view::npos || close < 3)
            return false;
        for (char c : authority.substr(1, close - 1)) {
            if (!isAnyOf(c, "0123456789abcdefABCDEF:."))
                return false;
        }
        authority.remove_prefix(close + 1);
    } else {
        const size_t colon = std::min(authority.find(':'), authority.size());
        const std::string_view host = authority.substr(0, colon);
        if (host.empty() || host.size() > 253 || host.front() == '.' || host.front() == '-')
            return false;
        for (char c : host) {
            if (!isAlphanumeric(c) && !isAnyOf(c, ".-"))
                return false;
        }
        // Both branches leave in `authority` just what follows the host: nothing, or what should
        // be a colon and a port.
        authority.remove_prefix(colon);
    }
    if (!authority.empty()) {
        const std::string_view port = authority.substr(1);
        // Also refuses stray text after a bracketed address, as in "[::1]x", and a colon with no
        // digits after it.
        if (authority.front() != ':' || port.empty() || port.size() > 5)
            return false;
        for (char c : port) {
            if (c < '0' || c > '9')
                return false;
        }
    }
    // '?' and '#' are not in the set, which keeps out a query or a fragment. '@' is allowed here,
    // though in the authority it is refused.
    for (char c : path) {
        if (!isAlphanumeric(c) && !isAnyOf(c, "/-._~%!$&'()*+,;=:@"))
            return false;
    }
    // The limit counts the whole text, scheme included.
    return text.size() <= 200;
}

// Defaults and limits are typed into the text, so a change to a default in the header or to a
// range in valueOptions must be repeated here.
std::string ServiceCommandLine::usage()
{
    // GNU form ("Usage:", a description, "Options:"), from which help2man writes the manual page.
    std::string text = "Usage: vozurive-service [OPTION]...\n";
    for (const char *synopsis : { ImportCommandLine::nppesSynopsis, ImportCommandLine::fhirSynopsis })
        text.append("  or:  ").append(synopsis).append("\n");
    text += "Serves the search API of the Vozurive client over HTTP from an SQLite database, generated\n"
            "with a demo dataset when the file is missing; the import commands write a database from\n"
            "a directory's own data.\n"
            "\n"
            "Options:\n"
            "  --host ADDR       address to listen on (default 127.0.0.1)\n"
            "  --port N          port to listen on, 0 for a free one (default 8787)\n"
            "  --db FILE         SQLite database; generated when missing, used as it is otherwise\n"
            "                    (default vozurive-service.db in the current folder)\n"
            "  --doctors N       doctors in a generated database, up to 10000000 (default 2000)\n"
            "  --locations N     locations in a generated database, up to 300000 (default 300)\n"
            "  --facilities CSV  make the locations of a new database from a facility list\n"
            "  --threads N       request threads (default 16)\n"
            "  --public-url URL  where clients reach the service, for the photo URLs in answers\n"
            "                    (default http://HOST:PORT of the listening address)\n"
            "  --slots SOURCE    read open appointment slots from a SMART Scheduling Links feed:\n"
            "                    its $bulk-publish manifest as an https URL, an http URL on a\n"
            "                    loopback host, or a file; polled at most once a minute; may be\n"
            "                    given more than once\n"
            "  -h, --help        show this help and exit\n"
            "  --version         show the version and exit\n"
            "\n";
    // The import options are placed after the service's own and before the closing paragraph.
    text += ImportCommandLine::options();
    text += "\n"
            "The first line on standard output is \"listening on HOST:PORT\"; one line per request goes\n"
            "to standard error. SIGINT or SIGTERM stops the service.\n";
    return text;
}

std::string ServiceCommandLine::versionText()
{
    // Adjacent string literals are joined at compile time, so the macro must expand to a string
    // literal.
    return "vozurive-service " VOZURIVE_SERVICE_VERSION "\n";
}

// When an option is repeated the last value wins, except that --slots collects them all.
ServiceCommandLine ServiceCommandLine::parse(const std::vector<std::string> &arguments)
{
    ServiceCommandLine line;
    for (size_t i = 0; i < arguments.size(); ++i) {
        const std::string &option = arguments[i];
        if (option == "--help" || option == "-h") {
            // Parsing goes on after --help and --version, so a bad argument later in the list
            // still throws.
            line.help = true;
            continue;
        }
        if (option == "--version") {
            line.version = true;
            continue;
        }
        // The whole argument must equal the name: "--port=80" matches no row and is reported as
        // unknown.
        const auto known =
            std::find_if(std::begin(valueOptions), std::end(valueOptions),
                         [&](const ValueOption &candidate) { return candidate.name == option; });
        if (known == std::end(valueOptions))
            throw UsageError((option.starts_with('-') ? "unknown option " : "unknown argument ") + option);
        if (i + 1 >= arguments.size())
            throw UsageError(option + " needs a value");
        // The next argument is taken as the value whatever it looks like: "--db --help" sets the
        // database path to "--help" and leaves `help` false. Advancing `i` here keeps the loop
        // from reading the value as an option.
        known->apply(line, arguments[++i]);
    }
    return line;
}

} // namespace vozurive::service
