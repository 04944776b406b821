/*
 * Moves a whole dataset draft into an SQLite file and back. Saving hands each record to a
 * DatasetWriter and commits at the end. Loading checks the schema version, then fills locations
 * before doctors, because a doctor's rows refer to locations by index. Records are numbered by
 * their position in the draft's vectors, and the side tables (terms, hours, education) use that
 * number to find their owner. Rows that break this numbering or hold values outside the accepted
 * ones end the load with a DatabaseError.
 */
#include "store/DatasetStore.h"

#include "data/StopRequested.h"
#include "store/DatasetTables.h"
#include "store/DatasetWriter.h"
#include "store/SqliteDatabase.h"

namespace vozurive::service {
namespace {

using namespace datasetTables;

// Index of a row's owner, checked against the number of owners.
size_t ownerIndex(const SqliteStatement &row, size_t count, const char *table)
{
    // Column 0 must be the owner's position, as it is in each SELECT whose rows come here. With 3
    // owners, 0 to 2 pass, while 3 or -1 throws.
    const int64_t owner = row.integer(0);
    if (owner < 0 || size_t(owner) >= count)
        throw DatabaseError(std::string("database: ") + table + " refers to a missing record");
    return size_t(owner);
}

// Fills the term lists of one table's owners. listOf picks the list a row belongs to from its
// owner and kind, and answers null for a kind such an owner does not have. Table and column names
// cannot be bound as parameters, so they are joined into the SQL and have to be names from the
// code.
void loadTerms(SqliteDatabase &db, DatasetDraft &dataset, const char *table, const char *ownerColumn,
               auto &&listOf)
{
    std::string sql = "SELECT ";
    sql += ownerColumn;
    sql += ", kind, name FROM ";
    sql += table;
    // Rows of one list arrive together and by position, so appending them restores the saved
    // order.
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
        // The file holds names rather than term IDs, so the ID comes from the draft being loaded
        // and need not equal the one in the draft that was saved.
        list->push_back(dataset.terms(*kind).intern(select.text(2)));
    }
}

void loadLocations(SqliteDatabase &db, DatasetDraft &dataset, int version)
{
    auto select = db.prepare(selectSql("locations", locationColumns, locationFlags, version));
    while (select.step()) {
        // The third row must hold position 2, and so on: the record is appended at exactly the
        // index other tables use for it. A gap or a repeat would attach terms and hours to the
        // wrong location.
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
        l.lastUpdated = select.text(19);
        // Columns 0 to 19 are read above, and the flags follow in the order of locationFlags. A
        // nonzero value sets the flag's own bit: bit 3 adds 8. A new fixed column has to move this
        // start.
        int column = 20;
        for (const FlagColumn &flag : locationFlags)
            l.flags |= select.integer(column++) ? 1u << flag.bit : 0u;
        dataset.locations.push_back(std::move(l));
    }
    // Runs once all locations are in the vector, so the owner check sees the full count and the
    // list pointers handed back are not moved by growth.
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
                  default:
                      return nullptr;
                  }
              });
    auto hours =
        db.prepare("SELECT location, position, service_type_name, day, opens, closes FROM location_hours"
                   " ORDER BY location, position, day");
    while (hours.step()) {
        LocationRecord &l = dataset.locations[ownerIndex(hours, dataset.locations.size(), "location_hours")];
        const auto position = size_t(hours.integer(1));
        const int64_t day = hours.integer(3);
        const int64_t opens = hours.integer(4);
        const int64_t closes = hours.integer(5);
        // Positions may only continue the list: with one entry so far, 0 adds a day to it, 1
        // starts the next, and 2 is refused. A negative position turns into a huge size_t and
        // fails the same test. Times are minutes of the day, so 540 to 1020 is 9:00 to 17:00, and
        // hours cannot run past midnight.
        if (position > l.hours.size() || day < 0 || day > 6 || opens < 0 || closes > 1440 || opens >= closes)
            throw DatabaseError("database: malformed opening hours of location " + l.id);
        // The first row of a position names the service type; names on its later rows are not
        // read.
        if (position == l.hours.size())
            l.hours.push_back({ hours.text(2), {} });
        l.hours[position].hours.days[size_t(day)] = DayHours { int(opens), int(closes) };
    }
}

void loadDoctors(SqliteDatabase &db, DatasetDraft &dataset, int version)
{
    auto select = db.prepare(selectSql("doctors", doctorColumns, doctorFlags, version));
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
        const std::string gender = select.text(8);
        // The whole text is compared, so an empty or longer value is refused and taking the first
        // character below is sound.
        if (gender != "F" && gender != "M" && gender != "U")
            throw DatabaseError("database: gender of doctor " + d.id + " is neither F, M nor U");
        d.gender = gender[0];
        d.rating = { select.optionalReal(9), int(select.integer(10)) };
        // NULL leaves the field at its initial value, where reading it as an integer would not
        // tell it from a stored 0.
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
        d.lastUpdated = select.text(22);
        // The doctor flags start after the fixed columns 0 to 22, in the order of doctorFlags.
        int column = 23;
        for (const FlagColumn &flag : doctorFlags)
            d.flags |= select.integer(column++) ? 1u << flag.bit : 0u;
        dataset.doctors.push_back(std::move(d));
    }
    // Doctors accept a different set of kinds from locations: a location type here gives null, and
    // so an error.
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
        const int64_t location = locations.integer(1);
        // Checked against the locations already loaded, and before the value is narrowed to 32
        // bits, where a large number could wrap to a valid index.
        if (location < 0 || size_t(location) >= dataset.locations.size())
            throw DatabaseError("database: doctor " + d.id + " practises at a missing location");
        d.locations.push_back(uint32_t(location));
    }
    auto education =
        db.prepare("SELECT doctor, education_type, school_name, year_graduated FROM doctor_education"
                   " ORDER BY doctor, position");
    while (education.step()) {
        DoctorRecord &d = dataset.doctors[ownerIndex(education, dataset.doctors.size(), "doctor_education")];
        d.education.push_back({ education.text(1), education.text(2), int(education.integer(3)) });
    }
}

// The meta row that tells a file the demo generator made.
constexpr const char *originKey = "origin";
constexpr const char *generatedOrigin = "generator";

} // namespace

void DatasetStore::save(const DatasetDraft &dataset, const std::string &path, std::stop_token stop,
                        std::string saveId)
{
    // Records carry term IDs only, so the writer gets a way to look up their names. The function
    // refers to the dataset, which therefore has to outlive the writer.
    DatasetWriter writer(
        path, [&](TermKind kind, TermId id) -> const std::string & { return dataset.termName(kind, id); },
        stop, std::move(saveId));
    for (const LocationRecord &location : dataset.locations) {
        if (!writer.addLocation(location))
            throw DatabaseError("database: location ID " + location.id + " is used twice");
    }
    for (const DoctorRecord &doctor : dataset.doctors) {
        if (!writer.addDoctor(doctor))
            throw DatabaseError("database: doctor ID " + doctor.id + " is used twice");
    }
    // Only a generated dataset gets this row; load takes its absence as not generated.
    if (dataset.generated)
        writer.database()
            .prepare("INSERT INTO meta(key, value) VALUES(?, ?)")
            .bind(1, originKey)
            .bind(2, generatedOrigin)
            .run();
    // Reached only when every record was accepted, since a repeated ID throws before it.
    writer.commit();
}

DatasetDraft DatasetStore::load(const std::string &path, std::stop_token stop)
{
    SqliteDatabase db(path, SqliteDatabase::Mode::readOnly);
    // Set before the first query, so that a stop can break off a long one.
    db.interruptOn(stop);
    std::string version;
    try {
        auto meta = db.prepare("SELECT value FROM meta WHERE key = ?");
        meta.bind(1, "schema_version");
        if (meta.step())
            version = meta.text(0);
    } catch (const DatabaseError &error) {
        // A file without a meta table, or one that is not SQLite, fails in the query above; the
        // message is wrapped to name the path. A meta table without the version row leaves the
        // version empty and is refused below.
        throw DatabaseError("database: " + path + " is not a vozurive-service database (" + error.what()
                            + ")");
    }
    // Version 1 lacks the dates of last change; its records load without them.
    const int readable = version == "1" ? 1 : version == std::to_string(schemaVersion) ? schemaVersion : 0;
    // 0 stands for any version other than the two accepted. The comparison is by text, so "01" is
    // refused too.
    if (readable == 0)
        throw DatabaseError("database: " + path + " has schema version \"" + version + "\", expected "
                            + std::to_string(schemaVersion));
    DatasetDraft dataset;
    auto origin = db.prepare("SELECT value FROM meta WHERE key = ?");
    origin.bind(1, originKey);
    dataset.generated = origin.step() && origin.text(0) == generatedOrigin;
    try {
        // Doctors come second because their location indexes are checked against the locations
        // loaded here.
        loadLocations(db, dataset, readable);
        loadDoctors(db, dataset, readable);
    } catch (const DatabaseError &) {
        // An interrupted query also surfaces as a DatabaseError. Asking for the stop first reports
        // it as a stop, and a real database error goes on unchanged.
        throwIfStopRequested(stop);
        throw;
    }
    return dataset;
}

} // namespace vozurive::service
