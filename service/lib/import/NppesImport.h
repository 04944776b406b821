#pragma once

#include "data/TermTable.h"
#include "import/CsvReader.h"
#include "import/ImportReport.h"
#include "import/NppesTaxonomy.h"

#include <array>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace vozurive::service {

class DatasetWriter;
class Gazetteer;

// Builds a directory from an NPPES NPI data file (the monthly or a weekly file of the National Plan
// and Provider Enumeration System, columns found by their published names), streaming: memory stays
// the same however long the file is. Individuals (entity type 1) become doctors with their taxonomy
// codes as specialties (the primary one first), named through the NUCC table; organizations
// (entity type 2) become locations. A doctor practises at the organization with the same practice
// address (first address line and 5-digit ZIP code), or else at a location made from that address,
// shared by every doctor there. Addresses are placed by their ZIP code; deactivated NPIs, addresses
// that cannot be placed and lines that cannot be read are left out and reported.
class NppesImport
{
public:
    using Progress = std::function<void(std::string_view status)>;

    // Opens the file and checks its header. Throws ImportRefused when it is not an NPPES NPI data
    // file, std::runtime_error when it cannot be read.
    NppesImport(const std::string &path, const NppesTaxonomy &taxonomy, const Gazetteer &gazetteer);

    // Writes the directory into a new database file at `databasePath` (see DatasetWriter; nothing is
    // left there unless the whole file is written). Throws StopRequested when the stop is requested,
    // std::runtime_error when the file cannot be read or the database written.
    struct Written
    {
        size_t doctors = 0;
        size_t locations = 0;
    };
    Written write(const std::string &databasePath, ImportReport &report, const Progress &progress,
                  std::stop_token stop);

    static constexpr size_t taxonomySlots = 15;

    // Kinds of records in the report.
    static constexpr std::string_view individuals = "Individuals (entity type 1)";
    static constexpr std::string_view organizations = "Organizations (entity type 2)";
    static constexpr std::string_view otherEntities = "NPIs of no entity type";
    static constexpr std::string_view taxonomyCodes = "Taxonomy codes";

private:
    struct Columns
    {
        size_t npi, entityType, lastName, firstName, middleName, suffix, credential, sex, organizationName,
            line1, line2, city, state, postalCode, phone, fax, lastUpdate, deactivation, reactivation;
        std::array<std::optional<size_t>, taxonomySlots> taxonomy, primarySwitch;
        size_t count; // columns in the header
    };
    class Run;

    std::string m_path;
    std::string m_sourceName;
    const NppesTaxonomy &m_taxonomy;
    const Gazetteer &m_gazetteer;
    CsvReader m_reader;
    Columns m_columns {};
};

} // namespace vozurive::service
