/*
 * Runs an import from its arguments to its exit code. run() parses the command line, takes the
 * creation lock for the database path, lets importNppes() or importFhir() do the work and then
 * prints the report and the counts of what was written. Errors travel as exceptions to run(),
 * where their type decides between the codes 1 and 2.
 */
#include "import/ImportCommand.h"

#include "data/StopRequested.h"
#include "geo/Gazetteer.h"
#include "import/FhirImport.h"
#include "import/ImportCommandLine.h"
#include "import/ImportProgress.h"
#include "import/ImportReport.h"
#include "import/NppesImport.h"
#include "import/NppesTaxonomy.h"
#include "store/CreationLock.h"
#include "store/DatasetStore.h"

#include <unistd.h>

namespace vozurive::service {
namespace {

using Written = NppesImport::Written;

Written importNppes(const ImportCommandLine &line, ImportReport &report,
                    const NppesImport::Progress &progress, const std::stop_token &stop)
{
    // The taxonomy is read before the data file is opened and the database begun, so a bad table
    // ends the import early. It has to live until write() returns, as the rows are looked up in
    // it.
    const NppesTaxonomy taxonomy = NppesTaxonomy::read(line.taxonomyPath);
    NppesImport import(line.inputs.front(), taxonomy, Gazetteer::unitedStates());
    return import.write(line.databasePath, report, progress, stop);
}

Written importFhir(const ImportCommandLine &line, ImportReport &report,
                   const std::function<void(std::string_view)> &progress, const std::stop_token &stop)
{
    // All sources are read into one draft before anything is saved, whereas the NPPES import
    // writes while it reads.
    const DatasetDraft dataset = FhirImport::read(line.inputs, report, progress, stop);
    DatasetStore::save(dataset, line.databasePath, stop);
    return { dataset.doctors.size(), dataset.locations.size() };
}

} // namespace

int ImportCommand::run(const std::vector<std::string> &arguments, std::stop_token stop, std::ostream &out,
                       std::ostream &err)
{
    ImportCommandLine line;
    try {
        line = ImportCommandLine::parse(arguments);
    } catch (const ImportRefused &error) {
        err << "vozurive-service: " << error.what() << "\nTry 'vozurive-service --help'.\n";
        return 2;
    }
    if (line.help) {
        out << "Usage: " << ImportCommandLine::nppesSynopsis << "\n  or:  " << ImportCommandLine::fhirSynopsis
            << "\n\n"
            << ImportCommandLine::options();
        return 0;
    }

    ImportProgress progress(STDERR_FILENO);
    const auto show = [&](std::string_view status) { progress.show(status); };
    const auto failed = [&](const char *what) {
        // Without this the message would continue on the line the status stands on.
        progress.clear();
        err << "vozurive-service: " << what << "\n";
    };
    // The lock lives inside this block, so it is held through the import and the report and
    // released before a handler prints.
    try {
        // Imports and services that create the same file take turns.
        const CreationLock lock = CreationLock::take(
            line.databasePath,
            [&] {
                err << "another process is creating " << line.databasePath << "; waiting for it to finish\n";
            },
            stop);
        ImportReport report;
        const Written written = line.source == ImportCommandLine::Source::nppes
            ? importNppes(line, report, show, stop)
            : importFhir(line, report, show, stop);
        // The report may go to the same terminal as the status line, which is therefore removed
        // first.
        progress.clear();
        report.write(out);
        out << "wrote " << written.doctors << " doctors and " << written.locations << " locations to "
            << line.databasePath << "\n";
        out.flush();
        return 0;
    } catch (const ImportRefused &error) {
        // ImportRefused is a std::runtime_error, so its handler must stay ahead of the one for
        // std::exception, or a refusal would exit with 1.
        failed(error.what());
        err << "nothing was written\n";
        return 2;
    } catch (const StopRequested &) {
        failed("stopped on request; nothing was written");
        return 1;
    } catch (const std::exception &error) {
        // A stop can also surface as some other error from the work it interrupted; it is then
        // still reported as a stop.
        if (stop.stop_requested()) {
            failed("stopped on request; nothing was written");
            return 1;
        }
        failed(error.what());
        err << "nothing was written\n";
        return 1;
    }
}

} // namespace vozurive::service
