// NPPES import speed and memory: writes synthetic NPPES NPI data files (the published 329-column
// layout, rows of invented providers at real ZIP codes) of two sizes, imports each with
// `vozurive-service import nppes` and prints rows per second (goal: 50,000 or more) and the
// importer's peak resident memory, which should be about the same at both sizes.
//
//   build/bench/import_nppes [ROWS...]                   (default 100000 1000000)
//   BENCH_DIR=/var/tmp/vz build/bench/import_nppes       (where the files go; default a temporary folder)
#include "NppesFile.h"
#include "geo/Gazetteer.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

// POSIX leaves this declaration to the program. It is handed to posix_spawn so that the importer
// inherits this process's environment.
extern char **environ;

using vozurive::test::NppesFile;

namespace {

// The random indexes in writeFile use the literal lengths of these tables, 8, 8 and 6, so a
// changed table needs its modulo changed too.
const char *const lastNames[] = { "SMITH", "GARCIA", "NGUYEN", "JOHNSON", "PATEL", "KIM", "LOPEZ", "BROWN" };
const char *const firstNames[] = { "MARIA", "JAMES", "LINDA", "WEI", "PRIYA", "DAVID", "ANA", "OMAR" };
const char *const streets[] = { "MAIN ST", "OAK AVE", "PINE ST", "OCEAN BLVD", "1ST AVE", "ELM RD" };

// `rows` rows (at most a billion): one in five an organization, the rest individuals; about one practice
// address per three rows, at ZIP codes the gazetteer knows.
void writeFile(const std::string &path, size_t rows)
{
    const auto &places = vozurive::service::Gazetteer::unitedStates().places();
    // The fixed seed gives the same sequence of draws on every run, so results can be compared.
    std::mt19937_64 random(42);
    std::ofstream out(path, std::ios::binary);
    out << NppesFile::header();
    // One row buffer serves the whole file. Columns that are not set below stay empty, and those
    // that depend on the entity type are assigned on every row, or a value would carry over from
    // the row before.
    std::vector<std::string> fields(NppesFile::columns().size());
    // Positions are looked up by header name once, so the row loop only indexes.
    const size_t npi = NppesFile::column("NPI");
    const size_t type = NppesFile::column("Entity Type Code");
    const size_t organization = NppesFile::column("Provider Organization Name (Legal Business Name)");
    const size_t last = NppesFile::column("Provider Last Name (Legal Name)");
    const size_t first = NppesFile::column("Provider First Name");
    const size_t credential = NppesFile::column("Provider Credential Text");
    const size_t sex = NppesFile::column("Provider Sex Code");
    const size_t line1 = NppesFile::column("Provider First Line Business Practice Location Address");
    const size_t city = NppesFile::column("Provider Business Practice Location Address City Name");
    const size_t state = NppesFile::column("Provider Business Practice Location Address State Name");
    const size_t zip = NppesFile::column("Provider Business Practice Location Address Postal Code");
    const size_t phone = NppesFile::column("Provider Business Practice Location Address Telephone Number");
    const size_t updated = NppesFile::column("Last Update Date");
    const size_t code1 = NppesFile::column("Healthcare Provider Taxonomy Code_1");
    const size_t switch1 = NppesFile::column("Healthcare Provider Primary Taxonomy Switch_1");
    const size_t code2 = NppesFile::column("Healthcare Provider Taxonomy Code_2");
    // At least 1, because it is a divisor below even for one or two rows.
    const size_t addresses = std::max<size_t>(rows / 3, 1);
    for (size_t i = 0; i < rows; ++i) {
        // This one number determines street, city, ZIP code and phone, so rows that draw it again
        // share the whole practice address.
        const size_t address = random() % addresses;
        const auto &place = places[address % places.size()];
        const bool isOrganization = i % 5 == 0;
        // NPIs in no order, as in the published files: a permutation of the row numbers.
        fields[npi] = std::to_string(1000000000 + (i * 2654435761ULL) % 1000000000);
        fields[type] = isOrganization ? "2" : "1";
        fields[organization] = isOrganization ? "HEALTH CENTER " + std::to_string(i) + " LLC" : "";
        fields[last] = isOrganization ? "" : lastNames[random() % 8];
        fields[first] = isOrganization ? "" : firstNames[random() % 8];
        fields[credential] = isOrganization ? "" : "M.D.";
        fields[sex] = isOrganization ? "" : (random() % 2 ? "F" : "M");
        // The house number rises each time the places have been used up, which keeps addresses in
        // the same place apart. With 30000 places, address 60010 is place 10 at "3 1ST AVE".
        fields[line1] = std::to_string(address / places.size() + 1) + " " + streets[address % 6];
        fields[city] = std::string(place.city);
        fields[state] = std::string(place.stateCode);
        fields[zip] = std::string(place.zipCode) + "1234";
        // The last part stays between 1000 and 9999, so it has four digits.
        fields[phone] = "562555" + std::to_string(1000 + address % 9000);
        fields[updated] = "03/14/2024";
        // One of the nine codes that main lists in nucc.csv; the 9 must agree with the loop there.
        fields[code1] = "90000000" + std::to_string(random() % 9) + "X";
        fields[switch1] = "Y";
        // Drawn independently, so an individual can carry the same code twice.
        fields[code2] = isOrganization ? "" : "90000000" + std::to_string(random() % 9) + "X";
        out << NppesFile::line(fields);
    }
}

// A status of -1 means that the importer could not be started or did not exit normally.
struct Run
{
    int status = -1;
    double seconds = 0;
    long peakKilobytes = 0;
};

// The first argument is the path of the executable, which is used as given, without a search of
// PATH.
Run runImport(const std::vector<std::string> &arguments)
{
    std::vector<char *> argv;
    // The pointers borrow from `arguments`, which outlives the spawn call; the cast is there only
    // because the interface takes non-const strings.
    for (const std::string &argument : arguments)
        argv.push_back(const_cast<char *>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Keeps the importer's output out of the results table; its error output still shows.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    Run run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        return run;
    posix_spawn_file_actions_destroy(&actions);
    int status = 0;
    rusage usage {};
    // Waits and returns the usage of this one child. getrusage for all children would report the
    // largest peak so far, and a small import after a large one would show the wrong figure.
    wait4(pid, &status, 0, &usage);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // Linux gives this in kilobytes, which main divides by 1024.
    run.peakKilobytes = usage.ru_maxrss;
    return run;
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<size_t> sizes = { 100000, 1000000 };
    if (argc > 1) {
        sizes.clear();
        // The cap is the number of distinct NPIs that writeFile can make.
        for (int i = 1; i < argc; ++i)
            sizes.push_back(std::min<size_t>(std::stoul(argv[i]), 1000000000));
    }
    const char *given = std::getenv("BENCH_DIR");
    const std::filesystem::path folder = given
        ? std::filesystem::path(given)
        : std::filesystem::temp_directory_path() / "vozurive-import-bench";
    std::filesystem::create_directories(folder);
    {
        std::vector<std::pair<std::string, std::string>> codes;
        for (int i = 0; i < 9; ++i)
            codes.emplace_back("90000000" + std::to_string(i) + "X",
                               "Made-up Specialty " + std::to_string(i));
        // The temporary stream closes at the end of the statement, so the table is complete before
        // an importer opens it.
        std::ofstream((folder / "nucc.csv").string(), std::ios::binary) << NppesFile::taxonomyTable(codes);
    }
    std::printf("%-10s %10s %12s %14s %16s\n", "rows", "file MB", "seconds", "rows/second", "peak RSS MB");
    for (const size_t rows : sizes) {
        const std::string csv = (folder / ("npidata-" + std::to_string(rows) + ".csv")).string();
        // Files are kept and found again by row count, so a change to writeFile shows only after
        // the old files are deleted.
        if (!std::filesystem::exists(csv))
            writeFile(csv, rows);
        const std::string db = (folder / ("nppes-" + std::to_string(rows) + ".db")).string();
        const Run run = runImport({ VOZURIVE_SERVICE_EXECUTABLE, "import", "nppes", csv, "--taxonomy",
                                    (folder / "nucc.csv").string(), "--db", db });
        // One failed size ends the whole benchmark, without trying the sizes after it.
        if (run.status != 0) {
            std::fprintf(stderr, "the import of %zu rows failed (exit %d)\n", rows, run.status);
            return 1;
        }
        std::printf("%-10zu %10.0f %12.2f %14.0f %16.1f\n", rows,
                    double(std::filesystem::file_size(csv)) / 1e6, run.seconds, double(rows) / run.seconds,
                    double(run.peakKilobytes) / 1024.0);
    }
    std::printf("goal: 50,000 rows a second or more; the peak memory about the same at every size once the\n"
                "writer's page caches (32 MiB for the database, 32 MiB for its temporary tables) are full\n");
    std::printf("files in %s\n", folder.c_str());
    return 0;
}
