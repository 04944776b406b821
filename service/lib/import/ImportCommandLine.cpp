/*
 * Turns the words after "import" into an ImportCommandLine and holds the help text that describes
 * them. parse() takes the kind of source from the first word, collects options and inputs in a
 * loop and only then checks that nothing required is missing. Each mistake is thrown as
 * ImportRefused with a message ready to be shown.
 */
#include "import/ImportCommandLine.h"

#include "import/ImportReport.h"

namespace vozurive::service {

const char *ImportCommandLine::options()
{
    return "Import commands (write a new database from a directory's data, print a report and exit;\n"
           "the file given with --db is replaced only by a whole new one):\n"
           "  import nppes NPIDATA.csv  the NPPES NPI data file (the monthly or a weekly one)\n"
           "  --taxonomy NUCC.csv       the NUCC Health Care Provider Taxonomy code set (CSV),\n"
           "                            which names the NPPES taxonomy codes; required\n"
           "  import fhir SOURCE...     FHIR R4 provider directory resources: NDJSON or JSON files,\n"
           "                            folders of them, or a FHIR base URL\n"
           "  --db FILE                 the database to write\n"
           "An import exits with 0 when the database is written, 1 when it failed (a source that\n"
           "cannot be read or reached, a file that cannot be written, a stop by SIGINT or SIGTERM)\n"
           "and 2 for input that is not of its kind or wrong arguments; then nothing is written.\n";
}

ImportCommandLine ImportCommandLine::parse(const std::vector<std::string> &arguments)
{
    ImportCommandLine line;
    if (arguments.empty())
        throw ImportRefused("import needs a kind of source: nppes or fhir");
    // Help is accepted in place of the kind of source, as no kind is needed to print it.
    if (arguments[0] == "--help" || arguments[0] == "-h") {
        line.help = true;
        return line;
    }
    if (arguments[0] == "nppes")
        line.source = Source::nppes;
    else if (arguments[0] == "fhir")
        line.source = Source::fhir;
    else
        throw ImportRefused("unknown kind of source " + arguments[0] + ": nppes or fhir");
    const std::string command = "import " + arguments[0];
    for (size_t i = 1; i < arguments.size(); ++i) {
        const std::string &argument = arguments[i];
        if (argument == "--help" || argument == "-h") {
            // The loop goes on after this, so a wrong option elsewhere is still refused: "fhir
            // --help --bogus" throws.
            line.help = true;
        } else if (argument == "--db" || argument == "--taxonomy") {
            // The name is the next argument and is skipped by the ++i below, so it is not taken
            // for an input. An option given twice keeps its last value.
            if (i + 1 >= arguments.size() || arguments[i + 1].empty())
                throw ImportRefused(argument + " needs a file name");
            if (argument == "--taxonomy" && line.source != Source::nppes)
                throw ImportRefused("--taxonomy is for import nppes");
            (argument == "--db" ? line.databasePath : line.taxonomyPath) = arguments[++i];
        } else if (argument.starts_with("--")) {
            throw ImportRefused("unknown option " + argument);
        } else if (!argument.empty()) {
            // Whatever does not begin with two dashes is an input, in the order given. Empty
            // arguments are dropped, so they cannot satisfy the check for an input below.
            line.inputs.push_back(argument);
        }
    }
    // Returned before the checks for completeness, so "nppes --help" works without a file or --db.
    if (line.help)
        return line;
    if (line.inputs.empty())
        throw ImportRefused(command + " needs "
                            + (line.source == Source::nppes ? "the NPPES file" : "a source"));
    // The NPPES import uses just the first input, so further ones are refused here instead of
    // being ignored.
    if (line.source == Source::nppes && line.inputs.size() > 1)
        throw ImportRefused("import nppes reads one file, not " + std::to_string(line.inputs.size()));
    if (line.databasePath.empty())
        throw ImportRefused(command + " needs --db FILE, the database to write");
    // Checked here so that the missing table is named before the creation lock is taken or a file
    // read.
    if (line.source == Source::nppes && line.taxonomyPath.empty())
        throw ImportRefused("import nppes needs the NUCC taxonomy table, which names the taxonomy codes:"
                            " give --taxonomy NUCC.csv (the Health Care Provider Taxonomy code set in CSV,"
                            " published by the NUCC)");
    return line;
}

} // namespace vozurive::service
