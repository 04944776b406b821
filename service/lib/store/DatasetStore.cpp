/*
 * Writes a whole dataset into an SQLite file and reads it back into memory. Records are stored
 * under their index in the dataset's vectors, and the rows of the side tables point to that index,
 * so loading relies on records coming back in order and without gaps. Both directions share the
 * column lists and flag tables below. Saving works on a partial file that takes the final name
 * only once it is complete and flushed. Loading checks the schema version first, then reads
 * locations before doctors, because doctors refer to locations.
 */
#include "store/DatasetStore.h"

#include "data/StopRequested.h"
#include "store/SqliteDatabase.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <system_error>

namespace vozurive::service {
namespace {

// Ties one bit of a record's flags to its own 0 or 1 column. The file knows flags by column name
// only, so the bit numbers can change without touching existing databases, while a renamed or
// added column changes the schema.
struct FlagColumn
{
    // The position of the bit, not a mask: the code shifts by it.
    unsigned bit;
    const char *column;
};

// The table definition, the insert and the select are all built from this array, and the save and
// load loops walk it in the same order, so a new entry here reaches all of them at once.
constexpr FlagColumn doctorFlagColumns[] = {
    { unsigned(DoctorFlag::acceptNewPatients), "accept_new_patients" },
    { unsigned(DoctorFlag::openScheduling), "open_scheduling" },
    { unsigned(DoctorFlag::directScheduling), "direct_scheduling" },
    { unsigned(DoctorFlag::videoVisits), "video_visits" },
    { unsigned(DoctorFlag::tytocareVisits), "tytocare_visits" },
    { unsigned(DoctorFlag::isPcp), "is_pcp" },
    { unsigned(DoctorFlag::isSpecialist), "is_specialist" },
    { unsigned(DoctorFlag::usesHealthSystemsEmr), "uses_health_systems_emr" },
    { unsigned(DoctorFlag::hasVideoProfile), "has_video_profile" },
    { unsigned(DoctorFlag::seesNewborns), "sees_newborns" },
    { unsigned(DoctorFlag::seesInfantsToddlers), "sees_infants_toddlers" },
    { unsigned(DoctorFlag::seesChildren), "sees_children" },
    { unsigned(DoctorFlag::seesAdolescents), "sees_adolescents" },
    { unsigned(DoctorFlag::seesAdults), "sees_adults" },
    { unsigned(DoctorFlag::seesGeriatrics), "sees_geriatrics" },
    { unsigned(DoctorFlag::hasPhoto), "has_photo" },
};

constexpr FlagColumn locationFlagColumns[] = {
    { unsigned(LocationFlag::acceptWalkIns), "accept_walk_ins" },
    { unsigned(LocationFlag::onsiteImaging), "onsite_imaging" },
    { unsigned(LocationFlag::onsiteLabDraws), "onsite_lab_draws" },
    { unsigned(LocationFlag::holdMyPlace), "hold_my_place" },
    { unsigned(LocationFlag::usesHealthSystemsEmr), "uses_health_systems_emr" },
    { unsigned(LocationFlag::hasPhoto), "has_photo" },
};

// Each name gets a leading comma, so the result can only follow at least one other column. With
// the suffix " INTEGER NOT NULL" it continues a table definition, with an empty one a plain list
// of columns.
template<size_t N> std::string columnList(const FlagColumn (&columns)[N], const char *suffix)
{
    std::string text;
    for (const FlagColumn &column : columns) {
        text += ", ";
        text += column.column;
        text += suffix;
    }
    return text;
}

// The order is a contract with saveLocations and loadLocations, which address these columns by
// number. Binding counts from 1 and reading from 0: the name is parameter 4 and result column 3.
// The 19 names here put the first flag at parameter 20 and column 19.
const char *const locationColumns =
    "position, id, npi, name, address_line1, address_line2, city, state_code, "
    "zip_code, longitude, latitude, phone, fax, email, website_url, bio_html, "
    "clockwise_id, rating_average, rating_count";
// The same contract holds for saveDoctors and loadDoctors: 22 names, so the flags start at
// parameter 23 and column 22. A column added here moves the flags and every number after it in
// both functions.
const char *const doctorColumns =
    "position, id, npi, first_name, middle_name, last_name, suffix, credentials, "
    "gender, rating_average, rating_count, soonest_days, soonest_minute, bio_html, "
    "areas_of_interest, provider_phone, phone_alt, phone_alt_type, fax, email, "
    "medicare_number, medicaid_number";

// Builds the statements that create all tables, run as one script by save. The load accepts
// exactly one schema version, so a change to the tables needs a new schemaVersion, or older files
// would pass the check and fail later in a query.
std::string schema()
{
    std::string sql = "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);";
    sql += "CREATE TABLE locations(position INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE, npi TEXT,"
           " name TEXT NOT NULL, address_line1 TEXT, address_line2 TEXT, city TEXT, state_code TEXT,"
           " zip_code TEXT, longitude REAL NOT NULL, latitude REAL NOT NULL, phone TEXT, fax TEXT,"
           " email TEXT, website_url TEXT, bio_html TEXT, clockwise_id TEXT, rating_average REAL,"
           " rating_count INTEGER NOT NULL";
    sql += columnList(locationFlagColumns, " INTEGER NOT NULL");
    sql += ");";
    // The key starts with the owner, then kind and position, the same order loadTerms sorts by.
    // Without a rowid SQLite stores the rows in key order, so the load can read them in sequence
    // without a separate sort.
    sql += "CREATE TABLE location_terms(location INTEGER NOT NULL, kind TEXT NOT NULL, position INTEGER NOT "
           "NULL,"
           " name TEXT NOT NULL, PRIMARY KEY(location, kind, position)) WITHOUT ROWID;";
    // The key allows one opening range per service entry and day. The service name is repeated in
    // the row of each day.
    sql += "CREATE TABLE location_hours(location INTEGER NOT NULL, position INTEGER NOT NULL,"
           " service_type_name TEXT NOT NULL, day INTEGER NOT NULL, opens INTEGER NOT NULL,"
           " closes INTEGER NOT NULL, PRIMARY KEY(location, position, day)) WITHOUT ROWID;";
    sql +=
        "CREATE TABLE doctors(position INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE, npi TEXT,"
        " first_name TEXT NOT NULL, middle_name TEXT, last_name TEXT NOT NULL, suffix TEXT, credentials TEXT,"
        " gender TEXT NOT NULL, rating_average REAL, rating_count INTEGER NOT NULL, soonest_days INTEGER,"
        " soonest_minute INTEGER NOT NULL, bio_html TEXT, areas_of_interest TEXT, provider_phone TEXT,"
        " phone_alt TEXT, phone_alt_type TEXT, fax TEXT, email TEXT, medicare_number TEXT,"
        " medicaid_number TEXT";
    sql += columnList(doctorFlagColumns, " INTEGER NOT NULL");
    sql += ");";
    sql += "CREATE TABLE doctor_terms(doctor INTEGER NOT NULL, kind TEXT NOT NULL, position INTEGER NOT NULL,"
           " name TEXT NOT NULL, PRIMARY KEY(doctor, kind, position)) WITHOUT ROWID;";
    // The location is an index into the locations table, with no foreign key declared, so
    // loadDoctors checks the range itself.
    sql += "CREATE TABLE doctor_locations(doctor INTEGER NOT NULL, position INTEGER NOT NULL,"
           " location INTEGER NOT NULL, PRIMARY KEY(doctor, position)) WITHOUT ROWID;";
    sql += "CREATE TABLE doctor_education(doctor INTEGER NOT NULL, position INTEGER NOT NULL,"
           " education_type TEXT NOT NULL, school_name TEXT NOT NULL, year_graduated INTEGER NOT NULL,"
           " PRIMARY KEY(doctor, position)) WITHOUT ROWID;";
    return sql;
}

// "INSERT INTO table(columns, flag columns) VALUES(?, …)" with one placeholder per column.
template<size_t N> std::string insertSql(const char *table, const char *columns, const FlagColumn (&flags)[N])
{
    std::string sql = "INSERT INTO ";
    sql += table;
    sql += "(";
    sql += columns;
    sql += columnList(flags, "");
    sql += ") VALUES(?";
    // Placeholders are counted by commas, one more than there are commas: the 19 location columns
    // and 6 flags have 24 commas and get 25 question marks. This holds only while no column text
    // contains a comma of its own.
    const std::string all = std::string(columns) + columnList(flags, "");
    for (char c : all) {
        if (c == ',')
            sql += ", ?";
    }
    sql += ")";
    return sql;
}

// Result columns come in the order of the list followed by the flags, which the loaders' column
// numbers rely on. Sorting by position returns the records in the order of the saved vectors.
template<size_t N> std::string selectSql(const char *table, const char *columns, const FlagColumn (&flags)[N])
{
    std::string sql = "SELECT ";
    sql += columns;
    sql += columnList(flags, "");
    sql += " FROM ";
    sql += table;
    sql += " ORDER BY position";
    return sql;
}

// Stores terms by name rather than by id, since ids mean something only within one dataset. The
// index in the list goes into the row, so that the load can restore the order.
void saveTerms(SqliteStatement &insert, const Dataset &dataset, int64_t owner, TermKind kind,
               const std::vector<TermId> &ids)
{
    for (size_t i = 0; i < ids.size(); ++i) {
        insert.bind(1, owner).bind(2, termKindName(kind)).bind(3, int64_t(i));
        insert.bind(4, dataset.termName(kind, ids[i])).run();
    }
}

void saveLocations(SqliteDatabase &db, const Dataset &dataset)
{
    auto insert = db.prepare(insertSql("locations", locationColumns, locationFlagColumns));
    auto insertTerm =
        db.prepare("INSERT INTO location_terms(location, kind, position, name) VALUES(?, ?, ?, ?)");
    auto insertHours =
        db.prepare("INSERT INTO location_hours(location, position, service_type_name, day, opens,"
                   " closes) VALUES(?, ?, ?, ?, ?, ?)");
    for (size_t i = 0; i < dataset.locations.size(); ++i) {
        const LocationRecord &l = dataset.locations[i];
        // The index in the vector becomes the row's key, and the side tables use the same number
        // as their owner.
        const auto position = int64_t(i);
        insert.bind(1, position).bind(2, l.id).bind(3, l.npi).bind(4, l.name).bind(5, l.addressLine1);
        insert.bind(6, l.addressLine2).bind(7, l.city).bind(8, l.stateCode).bind(9, l.zipCode);
        insert.bind(10, l.point.longitude).bind(11, l.point.latitude).bind(12, l.phone).bind(13, l.fax);
        insert.bind(14, l.email).bind(15, l.websiteUrl).bind(16, l.bioHtml).bind(17, l.clockwiseId);
        insert.bind(18, l.rating.average).bind(19, int64_t(l.rating.count));
        // Continues after the 19 fixed columns; each flag is shifted down to its lowest bit and
        // stored as 0 or 1.
        int column = 20;
        for (const FlagColumn &flag : locationFlagColumns)
            insert.bind(column++, int64_t((l.flags >> flag.bit) & 1));
        insert.run();
        // The kinds saved here must be the ones the switch in loadLocations accepts, as the load
        // throws on any other kind.
        saveTerms(insertTerm, dataset, position, TermKind::locationType, l.typeNames);
        saveTerms(insertTerm, dataset, position, TermKind::service, l.services);
        saveTerms(insertTerm, dataset, position, TermKind::ailment, l.ailments);
        saveTerms(insertTerm, dataset, position, TermKind::insurance, l.insurances);
        for (size_t h = 0; h < l.hours.size(); ++h) {
            for (int day = 0; day < 7; ++day) {
                // A closed day gets no row; its absence is what says closed when the hours are
                // read.
                const auto &open = l.hours[h].hours.days[day];
                if (!open)
                    continue;
                insertHours.bind(1, position).bind(2, int64_t(h)).bind(3, l.hours[h].serviceTypeName);
                insertHours.bind(4, int64_t(day))
                    .bind(5, int64_t(open->opens))
                    .bind(6, int64_t(open->closes));
                insertHours.run();
            }
        }
    }
}

// Follows the pattern of saveLocations: one row for the record, then its lists in side tables
// under the same position. Every parameter is bound anew for each doctor, so no value depends on
// the one before.
void saveDoctors(SqliteDatabase &db, const Dataset &dataset)
{
    auto insert = db.prepare(insertSql("doctors", doctorColumns, doctorFlagColumns));
    auto insertTerm = db.prepare("INSERT INTO doctor_terms(doctor, kind, position, name) VALUES(?, ?, ?, ?)");
    auto insertLocation =
        db.prepare("INSERT INTO doctor_locations(doctor, position, location) VALUES(?, ?, ?)");
    auto insertEducation =
        db.prepare("INSERT INTO doctor_education(doctor, position, education_type, school_name,"
                   " year_graduated) VALUES(?, ?, ?, ?, ?)");
    for (size_t i = 0; i < dataset.doctors.size(); ++i) {
        const DoctorRecord &d = dataset.doctors[i];
        const auto position = int64_t(i);
        insert.bind(1, position).bind(2, d.id).bind(3, d.npi).bind(4, d.firstName).bind(5, d.middleName);
        insert.bind(6, d.lastName).bind(7, d.suffix).bind(8, d.credentials).bind(9, std::string(1, d.gender));
        insert.bind(10, d.rating.average).bind(11, int64_t(d.rating.count));
        // No day at all is kept apart from day 0 by storing NULL.
        if (d.soonestDays)
            insert.bind(12, int64_t(*d.soonestDays));
        else
            insert.bindNull(12);
        insert.bind(13, int64_t(d.soonestMinute)).bind(14, d.bioHtml).bind(15, d.areasOfInterest);
        insert.bind(16, d.providerPhone).bind(17, d.phoneAlt).bind(18, d.phoneAltType).bind(19, d.fax);
        insert.bind(20, d.email).bind(21, d.medicareNumber).bind(22, d.medicaidNumber);
        int column = 23;
        for (const FlagColumn &flag : doctorFlagColumns)
            insert.bind(column++, int64_t((d.flags >> flag.bit) & 1));
        insert.run();
        // As with locations, these kinds and the switch in loadDoctors have to agree.
        saveTerms(insertTerm, dataset, position, TermKind::specialty, d.specialties);
        saveTerms(insertTerm, dataset, position, TermKind::language, d.languages);
        saveTerms(insertTerm, dataset, position, TermKind::insurance, d.insurances);
        saveTerms(insertTerm, dataset, position, TermKind::affiliation, d.affiliations);
        saveTerms(insertTerm, dataset, position, TermKind::ailment, d.ailments);
        saveTerms(insertTerm, dataset, position, TermKind::service, d.services);
        // The position keeps the order of the doctor's locations; the stored value is the index of
        // the location in the dataset.
        for (size_t l = 0; l < d.locations.size(); ++l)
            insertLocation.bind(1, position).bind(2, int64_t(l)).bind(3, int64_t(d.locations[l])).run();
        for (size_t e = 0; e < d.education.size(); ++e) {
            insertEducation.bind(1, position).bind(2, int64_t(e)).bind(3, d.education[e].educationType);
            insertEducation.bind(4, d.education[e].schoolName).bind(5, int64_t(d.education[e].yearGraduated));
            insertEducation.run();
        }
    }
}

// Index of a row's owner, checked against the number of owners.
size_t ownerIndex(const SqliteStatement &row, size_t count, const char *table)
{
    // The owner has to be the first result column of each query that uses this check. Negative
    // values are refused before the cast, which would turn them into huge indexes. With 300
    // records, 299 is the last owner accepted.
    const int64_t owner = row.integer(0);
    if (owner < 0 || size_t(owner) >= count)
        throw DatabaseError(std::string("database: ") + table + " refers to a missing record");
    return size_t(owner);
}

// Reads one term table and appends each name to the list that listOf picks for the row's owner and
// kind. The callback returns null for a kind its record has no list for, which is reported apart
// from a kind name that is not known at all. The owners must be loaded already.
void loadTerms(SqliteDatabase &db, Dataset &dataset, const char *table, const char *ownerColumn,
               auto &&listOf)
{
    std::string sql = "SELECT ";
    sql += ownerColumn;
    sql += ", kind, name FROM ";
    sql += table;
    // Kinds go to separate lists, so sorting by position within owner and kind is enough to fill
    // each list in its saved order.
    sql += " ORDER BY ";
    sql += ownerColumn;
    sql += ", kind, position";
    auto select = db.prepare(sql);
    while (select.step()) {
        const auto kind = termKindFromName(select.text(1));
        if (!kind)
            throw DatabaseError(std::string("database: unknown kind in ") + table + ": " + select.text(1));
        std::vector<TermId> *list = listOf(select, *kind);
        if (!list)
            throw DatabaseError(std::string("database: unexpected kind in ") + table + ": " + select.text(1));
        // The name is interned in this dataset's own terms, so the ids are given out afresh and
        // need not match those of the dataset that was saved.
        list->push_back(dataset.terms(*kind).intern(select.text(2)));
    }
}

void loadLocations(SqliteDatabase &db, Dataset &dataset)
{
    auto select = db.prepare(selectSql("locations", locationColumns, locationFlagColumns));
    while (select.step()) {
        // The size before the append is the index this record is about to get. Positions 0, 1, 2
        // pass, while 0, 2 throws at the second row; otherwise the side tables would attach their
        // rows to the wrong records.
        if (select.integer(0) != int64_t(dataset.locations.size()))
            throw DatabaseError("database: location positions are not consecutive");
        LocationRecord l;
        l.id = select.text(1);
        l.npi = select.text(2);
        l.name = select.text(3);
        l.addressLine1 = select.text(4);
        l.addressLine2 = select.text(5);
        l.city = select.text(6);
        l.stateCode = select.text(7);
        l.zipCode = select.text(8);
        l.point = { select.real(9), select.real(10) };
        l.phone = select.text(11);
        l.fax = select.text(12);
        l.email = select.text(13);
        l.websiteUrl = select.text(14);
        l.bioHtml = select.text(15);
        l.clockwiseId = select.text(16);
        l.rating = { select.optionalReal(17), int(select.integer(18)) };
        // Column 19 is the first after the fixed ones when counting from 0. A nonzero value sets
        // the bit.
        int column = 19;
        for (const FlagColumn &flag : locationFlagColumns)
            l.flags |= select.integer(column++) ? 1u << flag.bit : 0u;
        dataset.locations.push_back(std::move(l));
    }
    // Runs after all locations are in the vector, so that each owner can be checked against the
    // final count.
    loadTerms(db, dataset, "location_terms", "location",
              [&](const SqliteStatement &row, TermKind kind) -> std::vector<TermId> * {
                  LocationRecord &l =
                      dataset.locations[ownerIndex(row, dataset.locations.size(), "location_terms")];
                  switch (kind) {
                  case TermKind::locationType:
                      return &l.typeNames;
                  case TermKind::service:
                      return &l.services;
                  case TermKind::ailment:
                      return &l.ailments;
                  case TermKind::insurance:
                      return &l.insurances;
                  // A kind that belongs only to doctors ends the load with an error instead of
                  // being dropped.
                  default:
                      return nullptr;
                  }
              });
    auto hours =
        db.prepare("SELECT location, position, service_type_name, day, opens, closes FROM location_hours"
                   " ORDER BY location, position, day");
    while (hours.step()) {
        LocationRecord &l = dataset.locations[ownerIndex(hours, dataset.locations.size(), "location_hours")];
        // A negative position turns into a huge unsigned number here and fails the range check
        // below.
        const auto position = size_t(hours.integer(1));
        const int64_t day = hours.integer(3);
        const int64_t opens = hours.integer(4);
        const int64_t closes = hours.integer(5);
        // Position may name an entry already begun or the next new one. A range such as 540 to
        // 1020 passes; 540 to 540 is refused, because closing must come after opening. The day is
        // checked before it is used as an index below.
        if (position > l.hours.size() || day < 0 || day > 6 || opens < 0 || closes > 1440 || opens >= closes)
            throw DatabaseError("database: malformed opening hours of location " + l.id);
        // The first row of an entry creates it and supplies the service name; rows for its later
        // days only fill in their day.
        if (position == l.hours.size())
            l.hours.push_back({ hours.text(2), {} });
        l.hours[position].hours.days[size_t(day)] = DayHours { int(opens), int(closes) };
    }
}

// Needs the locations loaded beforehand, since each doctor's location indexes are checked against
// their count.
void loadDoctors(SqliteDatabase &db, Dataset &dataset)
{
    auto select = db.prepare(selectSql("doctors", doctorColumns, doctorFlagColumns));
    while (select.step()) {
        if (select.integer(0) != int64_t(dataset.doctors.size()))
            throw DatabaseError("database: doctor positions are not consecutive");
        DoctorRecord d;
        d.id = select.text(1);
        d.npi = select.text(2);
        d.firstName = select.text(3);
        d.middleName = select.text(4);
        d.lastName = select.text(5);
        d.suffix = select.text(6);
        d.credentials = select.text(7);
        // The whole text is compared before its first character is taken, so an empty or longer
        // value cannot pass.
        const std::string gender = select.text(8);
        if (gender != "F" && gender != "M")
            throw DatabaseError("database: gender of doctor " + d.id + " is neither F nor M");
        d.gender = gender[0];
        d.rating = { select.optionalReal(9), int(select.integer(10)) };
        // The field stays unset for NULL, so a missing day is not mistaken for a number.
        if (!select.isNull(11))
            d.soonestDays = int(select.integer(11));
        d.soonestMinute = int(select.integer(12));
        d.bioHtml = select.text(13);
        d.areasOfInterest = select.text(14);
        d.providerPhone = select.text(15);
        d.phoneAlt = select.text(16);
        d.phoneAltType = select.text(17);
        d.fax = select.text(18);
        d.email = select.text(19);
        d.medicareNumber = select.text(20);
        d.medicaidNumber = select.text(21);
        int column = 22;
        for (const FlagColumn &flag : doctorFlagColumns)
            d.flags |= select.integer(column++) ? 1u << flag.bit : 0u;
        dataset.doctors.push_back(std::move(d));
    }
    // Like the location terms, read once the vector of doctors is complete, with the kinds that
    // saveDoctors writes.
    loadTerms(db, dataset, "doctor_terms", "doctor",
              [&](const SqliteStatement &row, TermKind kind) -> std::vector<TermId> * {
                  DoctorRecord &d = dataset.doctors[ownerIndex(row, dataset.doctors.size(), "doctor_terms")];
                  switch (kind) {
                  case TermKind::specialty:
                      return &d.specialties;
                  case TermKind::language:
                      return &d.languages;
                  case TermKind::insurance:
                      return &d.insurances;
                  case TermKind::affiliation:
                      return &d.affiliations;
                  case TermKind::ailment:
                      return &d.ailments;
                  case TermKind::service:
                      return &d.services;
                  default:
                      return nullptr;
                  }
              });
    auto locations = db.prepare("SELECT doctor, location FROM doctor_locations ORDER BY doctor, position");
    while (locations.step()) {
        DoctorRecord &d = dataset.doctors[ownerIndex(locations, dataset.doctors.size(), "doctor_locations")];
        // Checked as a 64-bit number before it is narrowed: 4294967296 would become 0 as a
        // uint32_t and point to the first location.
        const int64_t location = locations.integer(1);
        if (location < 0 || size_t(location) >= dataset.locations.size())
            throw DatabaseError("database: doctor " + d.id + " practises at a missing location");
        d.locations.push_back(uint32_t(location));
    }
    // The position is not read back; the sort alone restores the saved order.
    auto education =
        db.prepare("SELECT doctor, education_type, school_name, year_graduated FROM doctor_education"
                   " ORDER BY doctor, position");
    while (education.step()) {
        DoctorRecord &d = dataset.doctors[ownerIndex(education, dataset.doctors.size(), "doctor_education")];
        d.education.push_back({ education.text(1), education.text(2), int(education.integer(3)) });
    }
}

// Flushes a file (or a folder's list of names) to the disk.
void syncToDisk(const std::string &path, int flags)
{
    // Read-only access is enough for fsync, and a folder can be opened in no other way. For a
    // folder the caller adds O_DIRECTORY.
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0)
        throw std::system_error(errno, std::generic_category(), "cannot open " + path);
    const int synced = ::fsync(fd);
    // Kept before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (synced != 0)
        throw std::system_error(error, std::generic_category(), "cannot write " + path + " to the disk");
}

} // namespace

// Builds the file under a temporary name beside the target and renames it at the end, so that the
// target name does not show a half-written database. On failure the partial file is removed and
// the error passed on, or StopRequested thrown when a stop was requested.
void DatasetStore::save(const Dataset &dataset, const std::string &path, std::stop_token stop)
{
    const std::string partial = path + ".partial";
    // A partial file left by a run that was cut short would already contain tables, and creating
    // them again would fail.
    std::filesystem::remove(partial);
    try {
        {
            // The inner block ends the life of the statements and the connection, so the file is
            // closed before it is flushed and renamed.
            SqliteDatabase db(partial, SqliteDatabase::Mode::create);
            // A stop breaks off a running statement, which surfaces as an exception and is turned
            // into StopRequested in the catch block.
            db.interruptOn(stop);
            // No journal and no syncs while writing: the file is new, and it is flushed whole below.
            db.execute("PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; BEGIN;");
            db.execute(schema());
            // The load reads only schema_version from this table; the two counts are not used
            // there.
            auto meta = db.prepare("INSERT INTO meta(key, value) VALUES(?, ?)");
            meta.bind(1, "schema_version").bind(2, std::to_string(schemaVersion)).run();
            meta.bind(1, "doctors").bind(2, std::to_string(dataset.doctors.size())).run();
            meta.bind(1, "locations").bind(2, std::to_string(dataset.locations.size())).run();
            saveLocations(db, dataset);
            saveDoctors(db, dataset);
            db.execute("COMMIT;");
        }
        // Catches a stop that came too late to interrupt a statement, while the target is still
        // untouched.
        throwIfStopRequested(stop);
        // The content reaches the disk before the name does, and the new name reaches it too.
        syncToDisk(partial, O_RDONLY);
        std::filesystem::rename(partial, path);
        // A bare file name has no parent path, so it is made absolute first: "vozurive-service.db"
        // then yields the current folder.
        const std::filesystem::path folder = std::filesystem::absolute(path).parent_path();
        syncToDisk(folder.string(), O_RDONLY | O_DIRECTORY);
    } catch (...) {
        // The overload with an error code does not throw, so a failed removal cannot replace the
        // error being handled.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        if (stop.stop_requested())
            throw StopRequested();
        throw;
    }
}

// Opens the file read-only and checks its version before any record is read, because the queries
// below fit one schema only. Rows that break the rules of the loaders end in a DatabaseError, so a
// dataset is returned whole or not at all.
Dataset DatasetStore::load(const std::string &path, std::stop_token stop)
{
    SqliteDatabase db(path, SqliteDatabase::Mode::readOnly);
    db.interruptOn(stop);
    std::string version;
    try {
        auto meta = db.prepare("SELECT value FROM meta WHERE key = ?");
        meta.bind(1, "schema_version");
        // Without the row the version stays empty and fails the comparison below, whose message
        // then shows empty quotes.
        if (meta.step())
            version = meta.text(0);
    } catch (const DatabaseError &) {
        throw DatabaseError("database: " + path + " is not a vozurive-service database");
    }
    if (version != std::to_string(schemaVersion))
        throw DatabaseError("database: " + path + " has schema version \"" + version + "\", expected "
                            + std::to_string(schemaVersion));
    Dataset dataset;
    try {
        loadLocations(db, dataset);
        loadDoctors(db, dataset);
    } catch (const DatabaseError &) {
        // An interrupted query looks like any other database error, so the stop is tested first
        // and reported as such.
        throwIfStopRequested(stop);
        throw;
    }
    // Comes last, once all records, terms and references are in place, and takes the stop token
    // itself because the connection's interrupt reaches only queries.
    dataset.finish(stop);
    return dataset;
}

} // namespace vozurive::service
