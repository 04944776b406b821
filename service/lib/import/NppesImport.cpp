/*
 * Streams an NPPES file into a new database in two stages. The constructor reads the header and
 * fixes where each column is; write() then makes a Run, whose read() stores doctors and
 * organizations at once and notes practice addresses in TEMP tables. Run::finish() turns those
 * addresses into locations, links the doctors to them and commits. The split is needed because a
 * doctor's row may come before the row of the organization at the same address. Both sides meet
 * through addressKey(), and the gazetteer decides which ZIP codes can be placed.
 */
#include "import/NppesImport.h"

#include "data/StopRequested.h"
#include "demo/FacilityImporter.h"
#include "geo/Gazetteer.h"
#include "store/DatasetWriter.h"
#include "text/TextFolding.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace vozurive::service {
namespace {

// The type of a location made from a doctor's address, and of an organization without a known
// taxonomy code.
constexpr std::string_view addressLocationType = "Medical Office";
// How often the loops report progress and, while reading, look for a stop.
constexpr uint64_t rowsPerProgress = 4096;

// True for empty text as well, so callers test the length themselves.
bool isDigits(std::string_view text)
{
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

std::string digitsOf(std::string_view text)
{
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    return digits;
}

// Ten digits, or nothing.
std::string phoneNumber(std::string_view text)
{
    // Punctuation is ignored, so "(860) 555-0100" gives "8605550100". A number written with a
    // country code has eleven digits and gives nothing.
    std::string digits = digitsOf(text);
    return digits.size() == 10 ? digits : std::string();
}

// "MM/DD/YYYY" as "YYYY-MM-DD"; empty when it is no such date.
std::string isoDate(std::string_view text)
{
    text = trimmed(text);
    // The length is tested first, which makes the fixed positions below valid.
    if (text.size() != 10 || text[2] != '/' || text[5] != '/' || !isDigits(text.substr(0, 2))
        || !isDigits(text.substr(3, 2)) || !isDigits(text.substr(6)))
        return {};
    const int month = (text[0] - '0') * 10 + (text[1] - '0');
    const int day = (text[3] - '0') * 10 + (text[4] - '0');
    if (month < 1 || month > 12 || day < 1 || day > 31)
        return {};
    std::string date;
    date.reserve(10);
    // Year first, so that two such dates compare as text in the order of time; deactivated()
    // relies on this.
    date.append(text.substr(6)).append("-").append(text.substr(0, 2)).append("-").append(text.substr(3, 2));
    return date;
}

// "1000 ASYLUM AVE." and "1000 Asylum Ave" alike: ASCII letters in lower case, every run of other
// characters than letters and digits one space.
std::string foldedAddress(std::string_view line)
{
    std::string folded;
    folded.reserve(line.size());
    for (char c : line) {
        const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        const bool digit = c >= '0' && c <= '9';
        // Bytes with the high bit set are kept as they are, so characters of several UTF-8 bytes
        // stay whole. Setting 0x20 turns an ASCII capital into its small letter.
        if (letter || digit || (c & 0x80))
            folded += letter ? char(c | 0x20) : c;
        else if (!folded.empty() && folded.back() != ' ')
            folded += ' ';
    }
    if (!folded.empty() && folded.back() == ' ')
        folded.pop_back();
    return folded;
}

// "M.D., PH.D." → "MD, PHD".
std::string credentialsOf(std::string_view text)
{
    std::string credentials;
    for (char c : trimmed(text)) {
        // Dots go and repeated spaces shrink to one, while commas stay as the separators between
        // credentials.
        if (c == '.' || (c == ' ' && (credentials.empty() || credentials.back() == ' ')))
            continue;
        credentials += c;
    }
    // "M.D.," would otherwise be left as "MD,".
    while (!credentials.empty() && (credentials.back() == ' ' || credentials.back() == ','))
        credentials.pop_back();
    return credentials;
}

std::string titleCased(std::string_view text)
{
    return FacilityImporter::titleCase(std::string(trimmed(text)));
}

// 1234567 as "1,234,567".
std::string thousands(uint64_t value)
{
    const std::string digits = std::to_string(value);
    std::string text;
    for (size_t i = 0; i < digits.size(); ++i) {
        // A comma goes wherever a multiple of three digits remains: for 1234567 before the digits
        // at index 1, with six left, and index 4, with three left.
        if (i > 0 && (digits.size() - i) % 3 == 0)
            text += ',';
        text += digits[i];
    }
    return text;
}

} // namespace

// The header is checked here, so a file of the wrong kind is refused before write() opens a
// database. The reader is then past the header, and read() goes on from that place; one object
// therefore serves one import.
NppesImport::NppesImport(const std::string &path, const NppesTaxonomy &taxonomy, const Gazetteer &gazetteer)
    : m_path(path)
    , m_sourceName(std::filesystem::path(path).filename().string())
    , m_taxonomy(taxonomy)
    , m_gazetteer(gazetteer)
    , m_reader(path)
{
    const auto refused = [&](const std::string &why) {
        return ImportRefused(path + " is not an NPPES NPI data file: " + why);
    };
    CsvReader::Record header;
    if (!m_reader.next(header))
        throw refused("it is empty");
    if (header.status != CsvReader::Record::Status::whole)
        throw refused("its first line is no CSV header");
    const auto find = [&](std::string_view name) -> std::optional<size_t> {
        for (size_t i = 0; i < header.fields.size(); ++i) {
            // The names are compared exactly after trimming, so the order of the columns does not
            // matter. The byte order mark can stand only at the very start of the file and would
            // hide the first column's name.
            std::string_view field = trimmed(header.fields[i]);
            if (i == 0 && field.starts_with("\xEF\xBB\xBF"))
                field.remove_prefix(3); // a byte order mark
            if (field == name)
                return i;
        }
        return std::nullopt;
    };
    // For columns the import cannot do without: a missing one refuses the file, and the message
    // gives the first of the two names.
    const auto column = [&](std::string_view name, std::string_view alternative = {}) {
        auto found = find(name);
        if (!found && !alternative.empty())
            found = find(alternative);
        if (!found)
            throw refused("it has no column \"" + std::string(name) + "\"");
        return *found;
    };
    Columns &c = m_columns;
    c.npi = column("NPI");
    c.entityType = column("Entity Type Code");
    c.lastName = column("Provider Last Name (Legal Name)");
    c.firstName = column("Provider First Name");
    c.middleName = column("Provider Middle Name");
    c.suffix = column("Provider Name Suffix Text");
    c.credential = column("Provider Credential Text");
    // Files before 2024 call it the gender code.
    c.sex = column("Provider Sex Code", "Provider Gender Code");
    c.organizationName = column("Provider Organization Name (Legal Business Name)");
    c.line1 = column("Provider First Line Business Practice Location Address");
    c.line2 = column("Provider Second Line Business Practice Location Address");
    c.city = column("Provider Business Practice Location Address City Name");
    c.state = column("Provider Business Practice Location Address State Name");
    c.postalCode = column("Provider Business Practice Location Address Postal Code");
    c.phone = column("Provider Business Practice Location Address Telephone Number");
    c.fax = column("Provider Business Practice Location Address Fax Number");
    c.lastUpdate = column("Last Update Date");
    c.deactivation = column("NPI Deactivation Date");
    c.reactivation = column("NPI Reactivation Date");
    // These use find() and not column(), so a file with fewer taxonomy slots is accepted;
    // taxonomies() passes over the empty ones.
    for (size_t slot = 0; slot < taxonomySlots; ++slot) {
        const std::string number = std::to_string(slot + 1);
        c.taxonomy[slot] = find("Healthcare Provider Taxonomy Code_" + number);
        c.primarySwitch[slot] = find("Healthcare Provider Primary Taxonomy Switch_" + number);
    }
    if (!c.taxonomy[0] || !c.primarySwitch[0])
        throw refused("it has no column \"Healthcare Provider Taxonomy Code_1\"");
    // Rows with another number of fields are rejected in read(), which is what keeps each stored
    // column index within the row.
    c.count = header.fields.size();
}

// One import into one database: the records read so far, the term names they use and the TEMP
// tables that find a practice address's location.
class NppesImport::Run
{
public:
    // Members are initialised in the order they are declared, and this depends on it: the term
    // tables exist before the writer that looks names up in them, the database comes from the
    // writer, and the TEMP tables are created before Staging prepares statements on them.
    Run(NppesImport &import, const std::string &databasePath, ImportReport &report, std::stop_token stop)
        : m_import(import)
        , m_columns(import.m_columns)
        , m_report(report)
        , m_writer(
              databasePath,
              [this](TermKind kind, TermId id) -> const std::string & {
                  // Specialties and location types have separate tables, so the same number can
                  // mean a term in each and the kind must pick the table.
                  return (kind == TermKind::specialty ? m_specialties : m_locationTypes).name(id);
              },
              stop)
        , m_stop(stop)
        , m_db(prepareTables(m_writer.database()))
        , m_staging(std::make_unique<Staging>(m_db))
    {
        m_addressType = m_locationTypes.intern(std::string(addressLocationType));
    }

    // Goes through the rest of the file once. Lines that are no usable record are counted and
    // passed over, so one broken line does not end the import.
    void read(const Progress &progress)
    {
        CsvReader &reader = m_import.m_reader;
        CsvReader::Record record;
        uint64_t rows = 0;
        while (reader.next(record)) {
            // Counted before the record is judged, so a long run of bad lines still reaches the
            // test for a stop.
            if (++rows % rowsPerProgress == 0)
                throwIfStopRequested(m_stop);
            if (rows % rowsPerProgress == 0 && progress) {
                std::string status = "read " + thousands(rows) + " rows";
                // An unknown or zero size leaves the percentage out, which also avoids a division
                // by zero.
                if (reader.fileSize() > 0)
                    status += " (" + std::to_string(reader.bytesRead() * 100 / reader.fileSize()) + "%)";
                progress(status);
            }
            switch (record.status) {
            case CsvReader::Record::Status::tooLong:
                m_report.countBadLine(m_import.m_sourceName, record.line,
                                      "longer than " + std::to_string(CsvReader::defaultRecordLimit / 1024)
                                          + " KiB");
                continue;
            case CsvReader::Record::Status::unterminatedQuote:
                m_report.countBadLine(m_import.m_sourceName, record.line, "ends inside a quoted field");
                continue;
            case CsvReader::Record::Status::whole:
                // Leaves only the switch and goes on with this record, while the continue
                // statements above go to the next one.
                break;
            }
            if (record.fields.size() != m_columns.count) {
                m_report.countBadLine(m_import.m_sourceName, record.line,
                                      std::to_string(record.fields.size()) + " columns where the header has "
                                          + std::to_string(m_columns.count));
                continue;
            }
            // A view of the record's fields and no copy: it holds until the next call of
            // reader.next().
            m_fields = record.fields;
            row();
        }
    }

    // Gives every doctor the location of its practice address, then completes the file.
    Written finish(const Progress &progress)
    {
        // Ends the insert statements, so row() must not be called from here on.
        m_staging.reset();
        // Must come before linkDoctors(), which joins the address_locations table filled here.
        placeAddresses(progress);
        linkDoctors(progress);
        if (progress)
            progress("writing the database to the disk");
        const Written written { m_writer.doctorCount(), m_writer.locationCount() };
        m_writer.commit();
        return written;
    }

private:
    // Each practice address is the location of the organization there, or else a location of its own.
    void placeAddresses(const Progress &progress)
    {
        // Runs after the last row, so an organization is found wherever it stood in the file. The
        // LEFT JOIN keeps addresses without one, and the order by id numbers new locations in the
        // order their addresses first appeared.
        auto addresses =
            m_db.prepare("SELECT p.id, p.line1, p.line2, p.city, p.state, p.zip, p.phone, o.location"
                         " FROM temp.practice_addresses p LEFT JOIN temp.organization_addresses o"
                         " ON o.key = p.key ORDER BY p.id");
        auto insertAddressLocation =
            m_db.prepare("INSERT INTO temp.address_locations(address, location) VALUES(?, ?)");
        uint64_t placed = 0;
        while (addresses.step()) {
            if (++placed % rowsPerProgress == 0 && progress)
                progress("placing " + thousands(placed) + " practice addresses");
            int64_t location = 0;
            // Column 7 is the organization's location; NULL means that none shares the key.
            if (!addresses.isNull(7)) {
                location = addresses.integer(7);
            } else {
                LocationRecord l;
                // The "A" and a running number cannot meet an organization's ID, which is "L" and
                // its NPI.
                l.id = "A" + std::to_string(++m_addressLocations);
                l.addressLine1 = addresses.text(1);
                // With no organization to name the place, its street line serves as the name.
                l.name = l.addressLine1;
                l.addressLine2 = addresses.text(2);
                l.city = addresses.text(3);
                l.stateCode = addresses.text(4);
                l.zipCode = addresses.text(5);
                l.phone = addresses.text(6);
                // Used without a test because row() lets a ZIP code into the staging tables only
                // after the same gazetteer has found it.
                l.point = m_import.m_gazetteer.find(l.zipCode)->point;
                l.typeNames = { m_addressType };
                // addLocation() gives no number for an ID it already has, which the running number
                // rules out here.
                location = *m_writer.addLocation(l);
            }
            insertAddressLocation.bind(1, addresses.integer(0)).bind(2, location).run();
        }
    }

    void linkDoctors(const Progress &progress)
    {
        // doctor is the primary key of its table, so each doctor gets one location, and the writer
        // receives the links in ascending order of doctor.
        auto doctors =
            m_db.prepare("SELECT d.doctor, a.location FROM temp.doctor_addresses d"
                         " JOIN temp.address_locations a ON a.address = d.address ORDER BY d.doctor");
        uint64_t linked = 0;
        while (doctors.step()) {
            if (++linked % rowsPerProgress == 0 && progress)
                progress("linking " + thousands(linked) + " doctors to their locations");
            m_writer.addDoctorLocation(uint32_t(doctors.integer(0)), uint32_t(doctors.integer(1)));
        }
    }

    // The statements that fill the TEMP tables while the rows are read.
    struct Staging
    {
        // Preparing fails unless prepareTables() has run on the same connection.
        explicit Staging(SqliteDatabase &db)
            : insertOrganizationAddress(
                db.prepare("INSERT OR IGNORE INTO temp.organization_addresses(key, location) VALUES(?, ?)"))
            , findPracticeAddress(db.prepare("SELECT id FROM temp.practice_addresses WHERE key = ?"))
            , insertPracticeAddress(
                  db.prepare("INSERT INTO temp.practice_addresses(key, line1, line2, city, state, zip, phone)"
                             " VALUES(?, ?, ?, ?, ?, ?, ?)"))
            , insertDoctorAddress(
                  db.prepare("INSERT INTO temp.doctor_addresses(doctor, address) VALUES(?, ?)"))
        { }

        // OR IGNORE lets the first organization at an address keep it; later ones remain locations
        // but receive no doctors through that address.
        SqliteStatement insertOrganizationAddress;
        SqliteStatement findPracticeAddress;
        SqliteStatement insertPracticeAddress;
        SqliteStatement insertDoctorAddress;
    };

    // Returns its argument so that it can run inside the initialiser list, between the writer and
    // Staging.
    static SqliteDatabase &prepareTables(SqliteDatabase &db)
    {
        // TEMP tables belong to the connection and do not become part of the written file. The
        // UNIQUE key of practice_addresses also gives the index that makes the lookup per doctor
        // fast.
        db.execute(
            "CREATE TEMP TABLE organization_addresses(key TEXT PRIMARY KEY, location INTEGER NOT NULL)"
            " WITHOUT ROWID;"
            "CREATE TEMP TABLE practice_addresses(id INTEGER PRIMARY KEY, key TEXT NOT NULL UNIQUE,"
            " line1 TEXT, line2 TEXT, city TEXT, state TEXT, zip TEXT, phone TEXT);"
            "CREATE TEMP TABLE doctor_addresses(doctor INTEGER PRIMARY KEY, address INTEGER NOT NULL);"
            "CREATE TEMP TABLE address_locations(address INTEGER PRIMARY KEY, location INTEGER NOT NULL);");
        return db;
    }

    // A view into the current row; whatever outlives the row must be copied from it.
    std::string_view field(size_t column) const { return trimmed(m_fields[column]); }

    std::string_view kindOf(std::string_view entityType) const
    {
        // The result is both the heading in the report and the value row() branches on.
        return entityType == "1" ? individuals : entityType == "2" ? organizations : otherEntities;
    }

    bool deactivated() const
    {
        const std::string deactivation = isoDate(field(m_columns.deactivation));
        if (deactivation.empty())
            return false;
        // Deactivated on 2020-03-01 and reactivated on 2020-05-10 counts as active, as does a
        // reactivation on the same day. A deactivation date that cannot be read counts as none.
        const std::string reactivation = isoDate(field(m_columns.reactivation));
        return reactivation.empty() || reactivation < deactivation;
    }

    // Checks what both kinds of record need, then passes the row on. The first check that fails
    // gives the one reason reported, so the order of the checks shows in the report.
    void row()
    {
        const std::string_view npi = field(m_columns.npi);
        const std::string_view entityType = field(m_columns.entityType);
        const std::string_view kind = kindOf(entityType);
        m_report.countRead(kind);
        // Returns nothing, so "return skip(...)" counts and leaves in one step. It is handed on to
        // individual() and organization() for their own reasons.
        const auto skip = [&](std::string_view reason) { m_report.countSkipped(kind, reason, npi); };
        if (npi.size() != 10 || !isDigits(npi))
            return skip("no NPI of ten digits");
        // Stands before the entity type check, so a deactivated row with no type is reported as
        // deactivated.
        if (deactivated())
            return skip("NPI deactivated");
        if (kind == otherEntities)
            return skip("entity type code neither 1 nor 2");
        // These columns are stored as text. Phone numbers and dates need no such test, since their
        // parsers let through only ASCII digits and the date's hyphens.
        for (const size_t column : { m_columns.lastName, m_columns.firstName, m_columns.middleName,
                                     m_columns.suffix, m_columns.credential, m_columns.organizationName,
                                     m_columns.line1, m_columns.line2, m_columns.city, m_columns.state }) {
            if (!isCleanUtf8(field(column)))
                return skip("text that is not UTF-8");
        }
        // "06105-1234" has nine digits and gives "06105"; a code that lost its leading zero has
        // four or eight and is skipped.
        const std::string zipDigits = digitsOf(field(m_columns.postalCode));
        if (zipDigits.size() != 5 && zipDigits.size() != 9)
            return skip("no 5-digit ZIP code in the practice address");
        const std::string zipCode = zipDigits.substr(0, 5);
        const auto place = m_import.m_gazetteer.find(zipCode);
        if (!place)
            return skip("a location the service cannot place (its ZIP code is not known)");
        // The street line is half of the address key; empty ones would merge a whole ZIP code into
        // one address.
        if (field(m_columns.line1).empty())
            return skip("no practice address");
        // Other entity types were skipped above, so the else branch means an organization.
        if (kind == individuals)
            individual(npi, zipCode, skip);
        else
            organization(npi, zipCode, place->point, skip);
    }

    // The known taxonomy codes of the row, the primary one first; unknown ones are counted.
    std::vector<const NppesTaxonomy::Entry *> taxonomies(std::string_view npi)
    {
        std::vector<const NppesTaxonomy::Entry *> entries;
        for (size_t slot = 0; slot < taxonomySlots; ++slot) {
            if (!m_columns.taxonomy[slot])
                continue;
            // Each filled slot is counted as read and then as used or skipped, apart from the
            // counts of the row itself.
            const std::string_view code = field(*m_columns.taxonomy[slot]);
            if (code.empty())
                continue;
            m_report.countRead(taxonomyCodes);
            const NppesTaxonomy::Entry *entry = m_import.m_taxonomy.find(code);
            if (!entry) {
                // The example names both the code and the NPI, so that the row can be found again.
                m_report.countSkipped(taxonomyCodes, "not in the NUCC taxonomy table (left out)",
                                      std::string(code) + " of " + std::string(npi));
                continue;
            }
            m_report.countUsed(taxonomyCodes);
            const bool primary =
                m_columns.primarySwitch[slot] && field(*m_columns.primarySwitch[slot]) == "Y";
            // A repeated code stays in the used count but adds no second entry.
            if (std::find(entries.begin(), entries.end(), entry) != entries.end())
                continue;
            // With A, B and C in the slots and B marked "Y", the result is B, A, C. organization()
            // takes its type from the front.
            if (primary)
                entries.insert(entries.begin(), entry);
            else
                entries.push_back(entry);
        }
        return entries;
    }

    void individual(std::string_view npi, const std::string &zipCode, const auto &skip)
    {
        DoctorRecord d;
        d.lastName = titleCased(field(m_columns.lastName));
        d.firstName = titleCased(field(m_columns.firstName));
        // Tested after trimming and before taxonomies(), so a nameless row adds nothing to the
        // counts of codes.
        if (d.lastName.empty() || d.firstName.empty())
            return skip("no name");
        d.id = std::string(npi);
        d.npi = d.id;
        d.middleName = titleCased(field(m_columns.middleName));
        d.suffix = titleCased(field(m_columns.suffix));
        d.credentials = credentialsOf(field(m_columns.credential));
        const std::string_view sex = field(m_columns.sex);
        // Anything but a plain F or M, an empty field included, becomes 'U'.
        d.gender = sex == "F" || sex == "M" ? sex[0] : 'U';
        d.providerPhone = phoneNumber(field(m_columns.phone));
        d.fax = phoneNumber(field(m_columns.fax));
        d.lastUpdated = isoDate(field(m_columns.lastUpdate));
        // intern() gives the same specialty the same number for every doctor, so the record holds
        // numbers and not texts.
        for (const NppesTaxonomy::Entry *entry : taxonomies(npi))
            d.specialties.push_back(m_specialties.intern(entry->displayName));
        // An NPI seen before gives no number, so the first row wins. This comes before the
        // staging, which thus sees each doctor once.
        const auto doctor = m_writer.addDoctor(d);
        if (!doctor)
            return skip("NPI listed twice");
        // practiceAddress() runs statements of its own between the two binds, so it must leave
        // insertDoctorAddress alone.
        m_staging->insertDoctorAddress.bind(1, int64_t(*doctor))
            .bind(2, practiceAddress(zipCode, d.providerPhone))
            .run();
        m_report.countUsed(individuals);
    }

    void organization(std::string_view npi, const std::string &zipCode, GeoPoint point, const auto &skip)
    {
        LocationRecord l;
        l.name = titleCased(field(m_columns.organizationName));
        if (l.name.empty())
            return skip("no name");
        l.id = "L" + std::string(npi);
        l.npi = std::string(npi);
        l.addressLine1 = titleCased(field(m_columns.line1));
        l.addressLine2 = titleCased(field(m_columns.line2));
        l.city = titleCased(field(m_columns.city));
        // Taken as it stands, since a state code such as "CT" is not a name to be title-cased.
        l.stateCode = std::string(field(m_columns.state));
        l.zipCode = zipCode;
        l.point = point;
        l.phone = phoneNumber(field(m_columns.phone));
        l.fax = phoneNumber(field(m_columns.fax));
        l.lastUpdated = isoDate(field(m_columns.lastUpdate));
        const auto entries = taxonomies(npi);
        // No code was given or none is in the table; the organization is kept under the general
        // type.
        if (entries.empty()) {
            l.typeNames = { m_addressType };
        } else {
            // Just the first entry names the type, the primary one if the row marks it; an
            // organization's other codes are counted but not stored.
            l.typeNames = { m_locationTypes.intern(entries.front()->displayName) };
            // The service knows pharmacies by that type.
            if (entries.front()->classification == "Pharmacy")
                l.typeNames.push_back(m_locationTypes.intern("Pharmacy"));
        }
        const auto location = m_writer.addLocation(l);
        if (!location)
            return skip("NPI listed twice");
        // Staged only after addLocation() accepted the record, so the key leads to a location that
        // exists.
        m_staging->insertOrganizationAddress.bind(1, addressKey(zipCode)).bind(2, int64_t(*location)).run();
        m_report.countUsed(organizations);
    }

    std::string addressKey(const std::string &zipCode) const
    {
        // Gives "06105 1000 asylum ave" for either spelling of that street. The second line is
        // left out, so suites of one building share a location, and the ZIP code keeps equal
        // streets in different towns apart.
        return zipCode + ' ' + foldedAddress(field(m_columns.line1));
    }

    // The number of the row's practice address, kept with the first doctor's phone number.
    int64_t practiceAddress(const std::string &zipCode, const std::string &phone)
    {
        const std::string key = addressKey(zipCode);
        Staging &s = *m_staging;
        if (s.findPracticeAddress.bind(1, key).step()) {
            // Read before the reset, which gives up the current row; the reset in turn lets the
            // statement be bound again for the next doctor.
            const int64_t id = s.findPracticeAddress.integer(0);
            s.findPracticeAddress.reset();
            return id;
        }
        // Needed on this path too, because a step that found no row also leaves the statement
        // unready for new values.
        s.findPracticeAddress.reset();
        s.insertPracticeAddress.bind(1, key).bind(2, titleCased(field(m_columns.line1)));
        s.insertPracticeAddress.bind(3, titleCased(field(m_columns.line2)));
        s.insertPracticeAddress.bind(4, titleCased(field(m_columns.city)));
        s.insertPracticeAddress.bind(5, field(m_columns.state)).bind(6, zipCode).bind(7, phone).run();
        // id is the table's INTEGER PRIMARY KEY and so the rowid itself. It must be read before
        // anything else is inserted on this connection.
        return m_db.lastInsertRowId();
    }

    NppesImport &m_import;
    const Columns &m_columns;
    ImportReport &m_report;
    // Both tables stand before m_writer so that they are built before it and destroyed after it;
    // its name lookup refers to them.
    TermTable m_specialties;
    TermTable m_locationTypes;
    TermId m_addressType = 0;
    DatasetWriter m_writer;
    std::stop_token m_stop;
    // Owned by m_writer, and so usable only while that lives.
    SqliteDatabase &m_db;
    std::unique_ptr<Staging> m_staging; // done with before the writer commits
    // The fields of the row in hand, set by read() for each record.
    std::span<const std::string_view> m_fields;
    uint64_t m_addressLocations = 0;
};

NppesImport::Written NppesImport::write(const std::string &databasePath, ImportReport &report,
                                        const Progress &progress, std::stop_token stop)
{
    // finish() holds the only commit, so an exception from either step destroys the Run with
    // nothing committed.
    Run run(*this, databasePath, report, std::move(stop));
    run.read(progress);
    return run.finish(progress);
}

} // namespace vozurive::service
