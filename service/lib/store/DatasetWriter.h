#pragma once

#include "data/Records.h"
#include "data/TermTable.h"
#include "store/SqliteDatabase.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>

namespace vozurive::service {

// Writes a dataset's SQLite file one record at a time, so that memory does not grow with the number
// of records. The file is made under a temporary name beside the target ("FILE.partial"), without a
// journal; commit() flushes it to the disk, renames it into place and flushes the folder, so the
// target only ever changes by that rename. A writer destroyed without commit() removes the
// temporary file. Every call throws StopRequested once the stop is requested, DatabaseError or
// std::system_error when the file cannot be written.
class DatasetWriter
{
public:
    // The name of a term number that the records written refer to.
    using TermNames = std::function<const std::string &(TermKind kind, TermId id)>;

    // `saveId`: the value of the file's save ID row (see saveIdKey).
    DatasetWriter(std::string path, TermNames termNames, std::stop_token stop = {},
                  std::string saveId = newSaveId());
    ~DatasetWriter();
    DatasetWriter(const DatasetWriter &) = delete;
    DatasetWriter &operator=(const DatasetWriter &) = delete;

    // Writes a location; its position among those written, or none when a location with the same ID
    // was written already (nothing is written then). The derived members are not written.
    std::optional<uint32_t> addLocation(const LocationRecord &location);
    // The same for a doctor, whose `locations` are positions of locations written before.
    std::optional<uint32_t> addDoctor(const DoctorRecord &doctor);
    // One more practising location of a doctor written before, after those it was written with.
    void addDoctorLocation(uint32_t doctor, uint32_t location);

    uint32_t locationCount() const { return m_locations; }
    uint32_t doctorCount() const { return m_doctors; }

    // The connection to the file being written, for an import's own TEMP tables (kept out of the
    // file) that it looks records up in while writing.
    SqliteDatabase &database() { return m_db; }

    // Completes the file and gives it its name.
    void commit();

    static std::string partialPath(const std::string &path) { return path + ".partial"; }
    // The meta row that tells one save from every other: a random value written at commit(), kept
    // by a copy of the file (what a dataset image names the database it was made from by).
    static constexpr const char *saveIdKey = "save_id";
    static std::string newSaveId();

private:
    // Runs a step, turning a failure after a requested stop into StopRequested.
    template<typename Step> auto guarded(Step &&step);

    std::string m_path;
    std::string m_partial;
    TermNames m_termNames;
    std::stop_token m_stop;
    std::string m_saveId;
    SqliteDatabase m_db;
    struct Statements;
    std::unique_ptr<Statements> m_statements;
    uint32_t m_locations = 0;
    uint32_t m_doctors = 0;
    // The doctor given locations last and how many it has, for the next addDoctorLocation().
    struct DoctorLocations
    {
        uint32_t doctor;
        uint32_t locations;
    };
    std::optional<DoctorLocations> m_lastDoctor;
    bool m_committed = false;
};

} // namespace vozurive::service
