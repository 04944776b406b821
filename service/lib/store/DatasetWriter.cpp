#include "store/DatasetWriter.h"

#include "data/StopRequested.h"
#include "store/DatasetStore.h"
#include "store/DatasetTables.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

namespace vozurive::service {
namespace {

using namespace datasetTables;

// Flushes a file (or a folder's list of names) to the disk.
void syncToDisk(const std::string &path, int flags)
{
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open " + path);
    const int synced = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (synced != 0)
        throw std::system_error(error, std::generic_category(), "cannot write " + path + " to the disk");
}

// The temporary file, made afresh: a leftover of an interrupted run is replaced.
std::string freshFile(const std::string &partial)
{
    std::filesystem::remove(partial);
    return partial;
}

// 128 random bits as hexadecimal digits.
std::string randomSaveId()
{
    std::random_device random;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        char digits[9];
        std::snprintf(digits, sizeof digits, "%08x", unsigned(random()));
        id += digits;
    }
    return id;
}

} // namespace

struct DatasetWriter::Statements
{
    explicit Statements(SqliteDatabase &db)
        : insertLocation(db.prepare(insertSql("locations", locationColumns, locationFlags)))
        , insertLocationTerm(
              db.prepare("INSERT INTO location_terms(location, kind, position, name) VALUES(?, ?, ?, ?)"))
        , insertHours(db.prepare("INSERT INTO location_hours(location, position, service_type_name, day,"
                                 " opens, closes) VALUES(?, ?, ?, ?, ?, ?)"))
        , insertDoctor(db.prepare(insertSql("doctors", doctorColumns, doctorFlags)))
        , insertDoctorTerm(
              db.prepare("INSERT INTO doctor_terms(doctor, kind, position, name) VALUES(?, ?, ?, ?)"))
        , insertDoctorLocation(
              db.prepare("INSERT INTO doctor_locations(doctor, position, location) VALUES(?, ?, ?)"))
        , insertEducation(db.prepare("INSERT INTO doctor_education(doctor, position, education_type,"
                                     " school_name, year_graduated) VALUES(?, ?, ?, ?, ?)"))
        , nextDoctorLocation(
              db.prepare("SELECT COALESCE(MAX(position) + 1, 0) FROM doctor_locations WHERE doctor = ?"))
    { }

    SqliteStatement insertLocation;
    SqliteStatement insertLocationTerm;
    SqliteStatement insertHours;
    SqliteStatement insertDoctor;
    SqliteStatement insertDoctorTerm;
    SqliteStatement insertDoctorLocation;
    SqliteStatement insertEducation;
    SqliteStatement nextDoctorLocation;
};

template<typename Step> auto DatasetWriter::guarded(Step &&step)
{
    throwIfStopRequested(m_stop);
    try {
        return step();
    } catch (const DatabaseError &) {
        throwIfStopRequested(m_stop);
        throw;
    }
}

DatasetWriter::DatasetWriter(std::string path, TermNames termNames, std::stop_token stop)
    : m_path(std::move(path))
    , m_partial(partialPath(m_path))
    , m_termNames(std::move(termNames))
    , m_stop(std::move(stop))
    , m_db(freshFile(m_partial), SqliteDatabase::Mode::create)
{
    try {
        guarded([&] {
            m_db.interruptOn(m_stop);
            // No journal and no syncs while writing: the file is new, and commit() flushes it whole.
            // The page caches are bounded (32 MiB each); TEMP tables of an import live in their own
            // file.
            m_db.execute("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA locking_mode=EXCLUSIVE;"
                         " PRAGMA cache_size=-32768; PRAGMA temp_store=FILE; PRAGMA temp.cache_size=-32768;"
                         " BEGIN;");
            m_db.execute(schema());
            m_statements = std::make_unique<Statements>(m_db);
        });
    } catch (...) {
        m_statements.reset();
        m_db.close();
        std::error_code ignored;
        std::filesystem::remove(m_partial, ignored);
        throw;
    }
}

DatasetWriter::~DatasetWriter()
{
    if (m_committed)
        return;
    m_statements.reset();
    m_db.close();
    std::error_code ignored;
    std::filesystem::remove(m_partial, ignored);
}

void DatasetWriter::writeTerms(SqliteStatement &insert, int64_t owner, TermKind kind,
                               const std::vector<TermId> &ids)
{
    for (size_t i = 0; i < ids.size(); ++i) {
        insert.bind(1, owner).bind(2, termKindName(kind)).bind(3, int64_t(i));
        insert.bind(4, m_termNames(kind, ids[i])).run();
    }
}

std::optional<uint32_t> DatasetWriter::addLocation(const LocationRecord &l)
{
    return guarded([&]() -> std::optional<uint32_t> {
        Statements &s = *m_statements;
        const int64_t position = m_locations;
        SqliteStatement &insert = s.insertLocation;
        insert.bind(1, position).bind(2, l.id).bind(3, l.npi).bind(4, l.name).bind(5, l.addressLine1);
        insert.bind(6, l.addressLine2).bind(7, l.city).bind(8, l.stateCode).bind(9, l.zipCode);
        insert.bind(10, l.point.longitude).bind(11, l.point.latitude).bind(12, l.phone).bind(13, l.fax);
        insert.bind(14, l.email).bind(15, l.websiteUrl).bind(16, l.bioHtml).bind(17, l.clockwiseId);
        insert.bind(18, l.rating.average).bind(19, int64_t(l.rating.count)).bind(20, l.lastUpdated);
        int column = 21;
        for (const FlagColumn &flag : locationFlags)
            insert.bind(column++, int64_t((l.flags >> flag.bit) & 1));
        insert.run();
        if (m_db.changes() == 0)
            return std::nullopt; // the ID is taken
        writeTerms(s.insertLocationTerm, position, TermKind::locationType, l.typeNames);
        writeTerms(s.insertLocationTerm, position, TermKind::service, l.services);
        writeTerms(s.insertLocationTerm, position, TermKind::ailment, l.ailments);
        writeTerms(s.insertLocationTerm, position, TermKind::insurance, l.insurances);
        for (size_t h = 0; h < l.hours.size(); ++h) {
            for (int day = 0; day < 7; ++day) {
                const auto &open = l.hours[h].hours.days[day];
                if (!open)
                    continue;
                s.insertHours.bind(1, position).bind(2, int64_t(h)).bind(3, l.hours[h].serviceTypeName);
                s.insertHours.bind(4, int64_t(day))
                    .bind(5, int64_t(open->opens))
                    .bind(6, int64_t(open->closes));
                s.insertHours.run();
            }
        }
        return m_locations++;
    });
}

std::optional<uint32_t> DatasetWriter::addDoctor(const DoctorRecord &d)
{
    return guarded([&]() -> std::optional<uint32_t> {
        for (const uint32_t location : d.locations) {
            if (location >= m_locations)
                throw DatabaseError("database: doctor " + d.id + " practises at a location not written");
        }
        Statements &s = *m_statements;
        const int64_t position = m_doctors;
        SqliteStatement &insert = s.insertDoctor;
        insert.bind(1, position).bind(2, d.id).bind(3, d.npi).bind(4, d.firstName).bind(5, d.middleName);
        insert.bind(6, d.lastName).bind(7, d.suffix).bind(8, d.credentials).bind(9, std::string(1, d.gender));
        insert.bind(10, d.rating.average).bind(11, int64_t(d.rating.count));
        if (d.soonestDays)
            insert.bind(12, int64_t(*d.soonestDays));
        else
            insert.bindNull(12);
        insert.bind(13, int64_t(d.soonestMinute)).bind(14, d.bioHtml).bind(15, d.areasOfInterest);
        insert.bind(16, d.providerPhone).bind(17, d.phoneAlt).bind(18, d.phoneAltType).bind(19, d.fax);
        insert.bind(20, d.email)
            .bind(21, d.medicareNumber)
            .bind(22, d.medicaidNumber)
            .bind(23, d.lastUpdated);
        int column = 24;
        for (const FlagColumn &flag : doctorFlags)
            insert.bind(column++, int64_t((d.flags >> flag.bit) & 1));
        insert.run();
        if (m_db.changes() == 0)
            return std::nullopt; // the ID is taken
        writeTerms(s.insertDoctorTerm, position, TermKind::specialty, d.specialties);
        writeTerms(s.insertDoctorTerm, position, TermKind::language, d.languages);
        writeTerms(s.insertDoctorTerm, position, TermKind::insurance, d.insurances);
        writeTerms(s.insertDoctorTerm, position, TermKind::affiliation, d.affiliations);
        writeTerms(s.insertDoctorTerm, position, TermKind::ailment, d.ailments);
        writeTerms(s.insertDoctorTerm, position, TermKind::service, d.services);
        for (size_t l = 0; l < d.locations.size(); ++l) {
            s.insertDoctorLocation.bind(1, position)
                .bind(2, int64_t(l))
                .bind(3, int64_t(d.locations[l]))
                .run();
        }
        for (size_t e = 0; e < d.education.size(); ++e) {
            s.insertEducation.bind(1, position).bind(2, int64_t(e)).bind(3, d.education[e].educationType);
            s.insertEducation.bind(4, d.education[e].schoolName)
                .bind(5, int64_t(d.education[e].yearGraduated));
            s.insertEducation.run();
        }
        return m_doctors++;
    });
}

void DatasetWriter::addDoctorLocation(uint32_t doctor, uint32_t location)
{
    guarded([&] {
        if (doctor >= m_doctors || location >= m_locations)
            throw DatabaseError("database: a doctor's location refers to a record not written");
        Statements &s = *m_statements;
        s.nextDoctorLocation.bind(1, int64_t(doctor)).step();
        const int64_t position = s.nextDoctorLocation.integer(0);
        s.nextDoctorLocation.reset();
        s.insertDoctorLocation.bind(1, int64_t(doctor)).bind(2, position).bind(3, int64_t(location)).run();
    });
}

void DatasetWriter::commit()
{
    guarded([&] {
        auto meta = m_db.prepare("INSERT INTO meta(key, value) VALUES(?, ?)");
        meta.bind(1, "schema_version").bind(2, std::to_string(DatasetStore::schemaVersion)).run();
        meta.bind(1, "doctors").bind(2, std::to_string(m_doctors)).run();
        meta.bind(1, "locations").bind(2, std::to_string(m_locations)).run();
        meta.bind(1, saveIdKey).bind(2, randomSaveId()).run();
    });
    guarded([&] { m_db.execute("COMMIT;"); });
    m_statements.reset();
    m_db.close();
    throwIfStopRequested(m_stop);
    // The content reaches the disk before the name does, and the new name reaches it too.
    syncToDisk(m_partial, O_RDONLY);
    throwIfStopRequested(m_stop);
    std::filesystem::rename(m_partial, m_path);
    m_committed = true;
    const std::filesystem::path folder = std::filesystem::absolute(m_path).parent_path();
    syncToDisk(folder.string(), O_RDONLY | O_DIRECTORY);
}

} // namespace vozurive::service
