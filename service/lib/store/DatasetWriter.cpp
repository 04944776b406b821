/*
 * Writes locations and doctors into a temporary SQLite file within one transaction and puts it in
 * the target's place at commit(). A record's main row is inserted at once, which shows whether its
 * ID is taken; its terms, hours, education and practising locations go into batches that are
 * flushed later. Records are numbered from 0 in the order they are accepted, and doctors refer to
 * locations by these numbers, so a location has to be added before its doctors. The database work
 * of the constructor, the add methods and commit() runs through guarded(), which ties it to the
 * stop token.
 */
#include "store/DatasetWriter.h"

#include "data/StopRequested.h"
#include "store/BatchedInsert.h"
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
    // The flags come from the caller because a folder is opened with O_DIRECTORY and a file
    // without it.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open " + path);
    const int synced = ::fsync(fd);
    // close() may overwrite errno, so the error of fsync() is kept before the descriptor is
    // released.
    const int error = errno;
    ::close(fd);
    if (synced != 0)
        throw std::system_error(error, std::generic_category(), "cannot write " + path + " to the disk");
}

// The temporary file, made afresh: a leftover of an interrupted run is replaced.
std::string freshFile(const std::string &partial)
{
    // A file that does not exist is no error here. The call runs while m_db is being initialized,
    // so the old file is gone before SQLite opens the name.
    std::filesystem::remove(partial);
    return partial;
}

} // namespace

// 128 random bits as hexadecimal digits.
std::string DatasetWriter::newSaveId()
{
    std::random_device random;
    std::string id;
    for (int i = 0; i < 4; ++i) {
        char digits[9];
        // Zero padding gives each number eight digits, so 255 becomes "000000ff" and four numbers
        // make 32 digits. The ninth byte of the buffer holds the terminator.
        std::snprintf(digits, sizeof digits, "%08x", unsigned(random()));
        id += digits;
    }
    return id;
}

// A term of a record, bound by its name when its batch is written.
struct TermRow
{
    int64_t owner;
    TermKind kind;
    int64_t position;
    TermId id;
};

// One opening span of one day. The name is the row's own string, since the row can wait in its
// batch after the caller's record is gone.
struct HoursRow
{
    int64_t location;
    int64_t position;
    std::string serviceTypeName;
    int64_t day;
    int64_t opens;
    int64_t closes;
};

struct DoctorLocationRow
{
    int64_t doctor;
    int64_t position;
    int64_t location;
};

// The texts are copies for the same reason as in HoursRow.
struct EducationRow
{
    int64_t doctor;
    int64_t position;
    std::string educationType;
    std::string schoolName;
    int64_t yearGraduated;
};

// The prepared inserts and the batches of the dependent tables. The number given to a batch is its
// column count, and its binding function fills that many placeholders from `first` on: an hours
// row with `first` = 7 fills 7 to 12. The statements belong to the connection, so this object is
// destroyed before the connection is closed.
struct DatasetWriter::Statements
{
    Statements(SqliteDatabase &db, const TermNames &termNames)
        : insertLocation(db.prepare(insertSql("locations", locationColumns, locationFlags)))
        , insertDoctor(db.prepare(insertSql("doctors", doctorColumns, doctorFlags)))
        , locationTerms(db, "location_terms", "location, kind, position, name", 4, bindTerm(termNames))
        , hours(db, "location_hours", "location, position, service_type_name, day, opens, closes", 6,
                [](SqliteStatement &insert, int first, const HoursRow &row) {
                    insert.bind(first, row.location).bind(first + 1, row.position);
                    insert.bindView(first + 2, row.serviceTypeName).bind(first + 3, row.day);
                    insert.bind(first + 4, row.opens).bind(first + 5, row.closes);
                })
        , doctorTerms(db, "doctor_terms", "doctor, kind, position, name", 4, bindTerm(termNames))
        , doctorLocations(db, "doctor_locations", "doctor, position, location", 3,
                          [](SqliteStatement &insert, int first, const DoctorLocationRow &row) {
                              insert.bind(first, row.doctor).bind(first + 1, row.position);
                              insert.bind(first + 2, row.location);
                          })
        , education(db, "doctor_education", "doctor, position, education_type, school_name, year_graduated",
                    5,
                    [](SqliteStatement &insert, int first, const EducationRow &row) {
                        insert.bind(first, row.doctor).bind(first + 1, row.position);
                        insert.bindView(first + 2, row.educationType).bindView(first + 3, row.schoolName);
                        insert.bind(first + 4, row.yearGraduated);
                    })
        , nextDoctorLocation(
              db.prepare("SELECT COALESCE(MAX(position) + 1, 0) FROM doctor_locations WHERE doctor = ?"))
    { }

    // A term's name is looked up when its batch is written: the names of the terms written stay
    // where they are until then, while the caller may add new ones between records.
    static BatchedInsert<TermRow>::Bind bindTerm(const TermNames &termNames)
    {
        // The function keeps a reference, not a copy, so the TermNames passed in must outlive the
        // batches. It is the writer's own m_termNames, and the writer cannot be copied.
        return [&termNames](SqliteStatement &insert, int first, const TermRow &row) {
            insert.bind(first, row.owner).bindView(first + 1, termKindName(row.kind));
            insert.bind(first + 2, row.position).bindView(first + 3, termNames(row.kind, row.id));
        };
    }

    // Rows still waiting in a batch are not in the file until this runs. The order of the tables
    // is free, as the schema declares no foreign keys.
    void flush()
    {
        locationTerms.flush();
        hours.flush();
        doctorTerms.flush();
        doctorLocations.flush();
        education.flush();
    }

    SqliteStatement insertLocation;
    SqliteStatement insertDoctor;
    BatchedInsert<TermRow> locationTerms;
    BatchedInsert<HoursRow> hours;
    BatchedInsert<TermRow> doctorTerms;
    BatchedInsert<DoctorLocationRow> doctorLocations;
    BatchedInsert<EducationRow> education;
    // Gives the position after a doctor's last stored location, or 0 for a doctor without one. It
    // sees stored rows alone, so the doctorLocations batch has to be flushed before it is asked.
    SqliteStatement nextDoctorLocation;
};

// The stop is checked twice. The first check keeps a step from starting after a stop; the second
// tells an interrupted statement, which SQLite reports as an ordinary error, from a real failure,
// which is passed on unchanged. Exceptions other than DatabaseError go through untouched.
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

// The members are initialized in the order they are declared, so m_path and m_partial are ready
// before m_db creates the file.
DatasetWriter::DatasetWriter(std::string path, TermNames termNames, std::stop_token stop, std::string saveId)
    : m_path(std::move(path))
    , m_partial(partialPath(m_path))
    , m_termNames(std::move(termNames))
    , m_stop(std::move(stop))
    , m_saveId(std::move(saveId))
    , m_db(freshFile(m_partial), SqliteDatabase::Mode::create)
{
    try {
        guarded([&] {
            m_db.interruptOn(m_stop);
            // No journal and no syncs while writing: the file is new, and commit() flushes it whole.
            // The page caches are bounded (32 MiB each); TEMP tables of an import live in their own
            // file.
            m_db.execute("PRAGMA page_size=16384; PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA "
                         "locking_mode=EXCLUSIVE;"
                         " PRAGMA cache_size=-32768; PRAGMA temp_store=FILE; PRAGMA temp.cache_size=-32768;"
                         " BEGIN;");
            m_db.execute(schema());
            // The statements name the tables, so they can be prepared only once the schema exists.
            m_statements = std::make_unique<Statements>(m_db, m_termNames);
        });
    } catch (...) {
        // The destructor does not run for an object whose constructor throws, so the file is
        // removed here. Errors of the removal are ignored to let the first exception reach the
        // caller.
        m_statements.reset();
        m_db.close();
        std::error_code ignored;
        std::filesystem::remove(m_partial, ignored);
        throw;
    }
}

// Without a finished rename the temporary file is discarded, with the statements and the
// connection released first. The removal uses the form that does not throw, since this may run
// while another exception is under way.
DatasetWriter::~DatasetWriter()
{
    if (m_committed)
        return;
    m_statements.reset();
    m_db.close();
    std::error_code ignored;
    std::filesystem::remove(m_partial, ignored);
}

namespace {

// A term's index in the record becomes its `position`, which keeps the record's order and makes
// the key (owner, kind, position) unique.
void addTerms(BatchedInsert<TermRow> &terms, int64_t owner, TermKind kind, const std::vector<TermId> &ids)
{
    for (size_t i = 0; i < ids.size(); ++i)
        terms.add({ owner, kind, int64_t(i), ids[i] });
}

} // namespace

// The texts are bound without copies: each statement runs before the record is given back. A
// record's terms go in the order of their kinds' names, the order of the table's key.
std::optional<uint32_t> DatasetWriter::addLocation(const LocationRecord &l)
{
    return guarded([&]() -> std::optional<uint32_t> {
        Statements &s = *m_statements;
        // The number is used up only when the row is accepted. After locations 0 to 2, a duplicate
        // is tried as 3 and dropped, and the next new location gets 3.
        const int64_t position = m_locations;
        SqliteStatement &insert = s.insertLocation;
        insert.bind(1, position).bindView(2, l.id).bindView(3, l.npi).bindView(4, l.name);
        insert.bindView(5, l.addressLine1).bindView(6, l.addressLine2).bindView(7, l.city);
        insert.bindView(8, l.stateCode).bindView(9, l.zipCode);
        insert.bind(10, l.point.longitude)
            .bind(11, l.point.latitude)
            .bindView(12, l.phone)
            .bindView(13, l.fax);
        insert.bindView(14, l.email).bindView(15, l.websiteUrl).bindView(16, l.bioHtml);
        insert.bindView(17, l.clockwiseId);
        insert.bind(18, l.rating.average).bind(19, int64_t(l.rating.count)).bindView(20, l.lastUpdated);
        // The flags follow the 20 columns of locationColumns, in the order of locationFlags.
        int column = 21;
        for (const FlagColumn &flag : locationFlags)
            insert.bind(column++, int64_t((l.flags >> flag.bit) & 1));
        insert.run();
        if (m_db.changes() == 0)
            return std::nullopt; // the ID is taken
        addTerms(s.locationTerms, position, TermKind::ailment, l.ailments);
        addTerms(s.locationTerms, position, TermKind::insurance, l.insurances);
        addTerms(s.locationTerms, position, TermKind::locationType, l.typeNames);
        addTerms(s.locationTerms, position, TermKind::service, l.services);
        // A day without hours gets no row. If the second entry is open on days 0 and 4 alone, it
        // gives two rows with position 1, one for each of these days.
        for (size_t h = 0; h < l.hours.size(); ++h) {
            for (int day = 0; day < 7; ++day) {
                const auto &open = l.hours[h].hours.days[day];
                if (open)
                    s.hours.add({ position, int64_t(h), l.hours[h].serviceTypeName, int64_t(day),
                                  int64_t(open->opens), int64_t(open->closes) });
            }
        }
        return m_locations++;
    });
}

std::optional<uint32_t> DatasetWriter::addDoctor(const DoctorRecord &d)
{
    return guarded([&]() -> std::optional<uint32_t> {
        // The references are checked before the first insert, so a doctor with an unknown location
        // leaves no row behind. With three locations written, 0 to 2 are accepted and 3 throws.
        for (const uint32_t location : d.locations) {
            if (location >= m_locations)
                throw DatabaseError("database: doctor " + d.id + " practises at a location not written");
        }
        Statements &s = *m_statements;
        const int64_t position = m_doctors;
        SqliteStatement &insert = s.insertDoctor;
        insert.bind(1, position).bindView(2, d.id).bindView(3, d.npi).bindView(4, d.firstName);
        insert.bindView(5, d.middleName).bindView(6, d.lastName).bindView(7, d.suffix);
        // The gender is a single character, so it is bound as a text of length one that points
        // into the record.
        insert.bindView(8, d.credentials).bindView(9, std::string_view(&d.gender, 1));
        insert.bind(10, d.rating.average).bind(11, int64_t(d.rating.count));
        // NULL keeps "no value" apart from a stored count of 0 days.
        if (d.soonestDays)
            insert.bind(12, int64_t(*d.soonestDays));
        else
            insert.bindNull(12);
        insert.bind(13, int64_t(d.soonestMinute)).bindView(14, d.bioHtml).bindView(15, d.areasOfInterest);
        insert.bindView(16, d.providerPhone).bindView(17, d.phoneAlt).bindView(18, d.phoneAltType);
        insert.bindView(19, d.fax).bindView(20, d.email).bindView(21, d.medicareNumber);
        insert.bindView(22, d.medicaidNumber).bindView(23, d.lastUpdated);
        // The flags follow the 23 columns of doctorColumns, in the order of doctorFlags.
        int column = 24;
        for (const FlagColumn &flag : doctorFlags)
            insert.bind(column++, int64_t((d.flags >> flag.bit) & 1));
        insert.run();
        if (m_db.changes() == 0)
            return std::nullopt; // the ID is taken
        addTerms(s.doctorTerms, position, TermKind::affiliation, d.affiliations);
        addTerms(s.doctorTerms, position, TermKind::ailment, d.ailments);
        addTerms(s.doctorTerms, position, TermKind::insurance, d.insurances);
        addTerms(s.doctorTerms, position, TermKind::language, d.languages);
        addTerms(s.doctorTerms, position, TermKind::service, d.services);
        addTerms(s.doctorTerms, position, TermKind::specialty, d.specialties);
        for (size_t l = 0; l < d.locations.size(); ++l)
            s.doctorLocations.add({ position, int64_t(l), int64_t(d.locations[l]) });
        for (size_t e = 0; e < d.education.size(); ++e) {
            const EducationEntry &education = d.education[e];
            s.education.add({ position, int64_t(e), education.educationType, education.schoolName,
                              int64_t(education.yearGraduated) });
        }
        // Remembers the next free position, so that an addDoctorLocation() right after this needs
        // no query. A doctor written with two locations has 0 and 1, and the next one becomes 2.
        m_lastDoctor = { uint32_t(position), uint32_t(d.locations.size()) };
        return m_doctors++;
    });
}

// Calls for the same doctor in succession just count on from m_lastDoctor. Changing the doctor
// costs a flush and a query, so it pays to group the calls by doctor.
void DatasetWriter::addDoctorLocation(uint32_t doctor, uint32_t location)
{
    guarded([&] {
        if (doctor >= m_doctors || location >= m_locations)
            throw DatabaseError("database: a doctor's location refers to a record not written");
        Statements &s = *m_statements;
        // The doctor written or given a location last is known; another one is looked up.
        if (!m_lastDoctor || m_lastDoctor->doctor != doctor) {
            // Rows of this doctor may still wait in the batch. Without the flush the query would
            // miss them and give out a position that is already taken.
            s.doctorLocations.flush();
            s.nextDoctorLocation.bind(1, int64_t(doctor)).step();
            m_lastDoctor = { doctor, uint32_t(s.nextDoctorLocation.integer(0)) };
            // Ends the query, so that no read stays open on the table the next batch writes to.
            s.nextDoctorLocation.reset();
        }
        s.doctorLocations.add({ int64_t(doctor), int64_t(m_lastDoctor->locations++), int64_t(location) });
    });
}

// Completes the tables, closes the connection, syncs the file and renames it, in that order. The
// writer takes no records afterwards, as its statements are gone.
void DatasetWriter::commit()
{
    guarded([&] {
        // The last batches have to be written while the transaction is still open.
        m_statements->flush();
        auto meta = m_db.prepare("INSERT INTO meta(key, value) VALUES(?, ?)");
        meta.bind(1, "schema_version").bind(2, std::to_string(DatasetStore::schemaVersion)).run();
        meta.bind(1, "doctors").bind(2, std::to_string(m_doctors)).run();
        meta.bind(1, "locations").bind(2, std::to_string(m_locations)).run();
        meta.bind(1, saveIdKey).bind(2, m_saveId).run();
    });
    guarded([&] { m_db.execute("COMMIT;"); });
    // SQLite holds the connection open as long as a statement exists, so the statements go first;
    // the file is then closed before it is synced.
    m_statements.reset();
    m_db.close();
    throwIfStopRequested(m_stop);
    // The content reaches the disk before the name does, and the new name reaches it too.
    syncToDisk(m_partial, O_RDONLY);
    // The last point at which a stop still leaves the target as it was; after the rename the stop
    // is no longer looked at.
    throwIfStopRequested(m_stop);
    std::filesystem::rename(m_partial, m_path);
    // Set before the folder is synced: if that fails, the exception is thrown but the destructor
    // no longer treats the save as unfinished.
    m_committed = true;
    // A bare file name such as "data.db" has an empty parent path, so the path is made absolute to
    // get a folder that can be opened.
    const std::filesystem::path folder = std::filesystem::absolute(m_path).parent_path();
    syncToDisk(folder.string(), O_RDONLY | O_DIRECTORY);
}

} // namespace vozurive::service
