#pragma once

#include <string>
#include <vector>

namespace vozurive::service {

// vozurive-service import nppes NPIDATA.csv --taxonomy NUCC.csv --db FILE
// vozurive-service import fhir SOURCE... --db FILE
struct ImportCommandLine
{
    enum class Source { nppes, fhir };

    Source source = Source::nppes;
    std::vector<std::string> inputs;
    std::string databasePath;
    std::string taxonomyPath; // nppes only
    bool help = false;

    // The arguments after "import". Throws ImportRefused when they are wrong.
    static ImportCommandLine parse(const std::vector<std::string> &arguments);

    // For the service's --help: the two forms of the command, and what their arguments are.
    static constexpr const char *nppesSynopsis =
        "vozurive-service import nppes NPIDATA.csv --taxonomy NUCC.csv --db FILE";
    static constexpr const char *fhirSynopsis = "vozurive-service import fhir SOURCE... --db FILE";
    static const char *options();
};

} // namespace vozurive::service
