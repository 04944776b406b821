/*
 * Builds the SQL text that a dataset's SQLite file is created, filled and read with. The column
 * lists and flag tables feed the INSERT and SELECT texts, so a column's place in them is also its
 * placeholder number when DatasetWriter binds a record. schema() spells the plain columns out
 * again and takes just the flag columns from the tables, so a new plain column has to be entered
 * in both places. Nothing here touches a database: the functions return text for the caller to
 * run.
 */
#include "store/DatasetTables.h"

#include "data/Records.h"

namespace vozurive::service::datasetTables {

// The order of the rows is the order of the columns in CREATE, INSERT and SELECT alike, and
// DatasetWriter binds the values by walking the same array. `bit` is a shift count, not a mask:
// the writer stores (flags >> bit) & 1.
const FlagColumn doctorFlags[16] = {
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
// If the flag count changes without the table following, the build stops instead of a flag missing
// from the file.
static_assert(std::size(doctorFlags) == doctorFlagCount);

const FlagColumn locationFlags[6] = {
    { unsigned(LocationFlag::acceptWalkIns), "accept_walk_ins" },
    { unsigned(LocationFlag::onsiteImaging), "onsite_imaging" },
    { unsigned(LocationFlag::onsiteLabDraws), "onsite_lab_draws" },
    { unsigned(LocationFlag::holdMyPlace), "hold_my_place" },
    { unsigned(LocationFlag::usesHealthSystemsEmr), "uses_health_systems_emr" },
    { unsigned(LocationFlag::hasPhoto), "has_photo" },
};
static_assert(std::size(locationFlags) == storedLocationFlagCount);

// Twenty names, so the flags start at placeholder 21, the number DatasetWriter::addLocation()
// counts on. "last_updated" has to stay last, because selectSql() cuts the text off there for a
// version 1 file.
const char *const locationColumns =
    "position, id, npi, name, address_line1, address_line2, city, state_code, "
    "zip_code, longitude, latitude, phone, fax, email, website_url, bio_html, "
    "clockwise_id, rating_average, rating_count, last_updated";
// Twenty-three names, so the flags start at placeholder 24 in DatasetWriter::addDoctor(). Here too
// "last_updated" has to stay last.
const char *const doctorColumns =
    "position, id, npi, first_name, middle_name, last_name, suffix, credentials, "
    "gender, rating_average, rating_count, soonest_days, soonest_minute, bio_html, "
    "areas_of_interest, provider_phone, phone_alt, phone_alt_type, fax, email, "
    "medicare_number, medicaid_number, last_updated";

namespace {

// Each name brings its own leading comma, so the result can be appended straight to a list that
// already has a column. The suffix turns the names into column definitions for schema().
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

} // namespace

std::string schema()
{
    std::string sql = "CREATE TABLE meta(key TEXT PRIMARY KEY, value TEXT NOT NULL);";
    // `position` is the number by which the other tables refer to a location. UNIQUE on `id` is
    // what lets INSERT OR IGNORE drop a second record with the same ID.
    sql += "CREATE TABLE locations(position INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE, npi TEXT,"
           " name TEXT NOT NULL, address_line1 TEXT, address_line2 TEXT, city TEXT, state_code TEXT,"
           " zip_code TEXT, longitude REAL NOT NULL, latitude REAL NOT NULL, phone TEXT, fax TEXT,"
           " email TEXT, website_url TEXT, bio_html TEXT, clockwise_id TEXT, rating_average REAL,"
           " rating_count INTEGER NOT NULL, last_updated TEXT";
    sql += columnList(locationFlags, " INTEGER NOT NULL");
    sql += ");";
    // WITHOUT ROWID stores the rows in the order of the primary key, so rows inserted in that
    // order go to the end of the table.
    sql += "CREATE TABLE location_terms(location INTEGER NOT NULL, kind TEXT NOT NULL, position INTEGER NOT "
           "NULL,"
           " name TEXT NOT NULL, PRIMARY KEY(location, kind, position)) WITHOUT ROWID;";
    sql += "CREATE TABLE location_hours(location INTEGER NOT NULL, position INTEGER NOT NULL,"
           " service_type_name TEXT NOT NULL, day INTEGER NOT NULL, opens INTEGER NOT NULL,"
           " closes INTEGER NOT NULL, PRIMARY KEY(location, position, day)) WITHOUT ROWID;";
    sql +=
        "CREATE TABLE doctors(position INTEGER PRIMARY KEY, id TEXT NOT NULL UNIQUE, npi TEXT,"
        " first_name TEXT NOT NULL, middle_name TEXT, last_name TEXT NOT NULL, suffix TEXT, credentials TEXT,"
        " gender TEXT NOT NULL, rating_average REAL, rating_count INTEGER NOT NULL, soonest_days INTEGER,"
        " soonest_minute INTEGER NOT NULL, bio_html TEXT, areas_of_interest TEXT, provider_phone TEXT,"
        " phone_alt TEXT, phone_alt_type TEXT, fax TEXT, email TEXT, medicare_number TEXT,"
        " medicaid_number TEXT, last_updated TEXT";
    sql += columnList(doctorFlags, " INTEGER NOT NULL");
    sql += ");";
    sql += "CREATE TABLE doctor_terms(doctor INTEGER NOT NULL, kind TEXT NOT NULL, position INTEGER NOT NULL,"
           " name TEXT NOT NULL, PRIMARY KEY(doctor, kind, position)) WITHOUT ROWID;";
    sql += "CREATE TABLE doctor_locations(doctor INTEGER NOT NULL, position INTEGER NOT NULL,"
           " location INTEGER NOT NULL, PRIMARY KEY(doctor, position)) WITHOUT ROWID;";
    sql += "CREATE TABLE doctor_education(doctor INTEGER NOT NULL, position INTEGER NOT NULL,"
           " education_type TEXT NOT NULL, school_name TEXT NOT NULL, year_graduated INTEGER NOT NULL,"
           " PRIMARY KEY(doctor, position)) WITHOUT ROWID;";
    return sql;
}

// The placeholders are counted by commas: the first "?" stands for the first column and each comma
// adds one. For locations, 20 columns and 6 flags have 25 commas and so get 26 placeholders. A
// column list must therefore hold no comma except between names.
template<size_t N> std::string insertSql(const char *table, const char *columns, const FlagColumn (&flags)[N])
{
    std::string sql = "INSERT OR IGNORE INTO ";
    sql += table;
    sql += "(";
    sql += columns;
    sql += columnList(flags, "");
    sql += ") VALUES(?";
    const std::string all = std::string(columns) + columnList(flags, "");
    for (char c : all) {
        if (c == ',')
            sql += ", ?";
    }
    sql += ")";
    return sql;
}

template<size_t N>
std::string selectSql(const char *table, const char *columns, const FlagColumn (&flags)[N], int version)
{
    std::string sql = "SELECT ";
    sql += columns;
    // Replacing the column rather than dropping it keeps the flag columns at the same result index
    // for both versions.
    if (version == 1)
        sql.replace(sql.rfind("last_updated"), std::string::npos, "'' AS last_updated");
    sql += columnList(flags, "");
    sql += " FROM ";
    sql += table;
    sql += " ORDER BY position";
    return sql;
}

// The templates are defined in this file and merely declared in the header, so the sizes other
// files use have to be instantiated here: 16 for doctors, 6 for locations. A flag table of another
// size needs its own pair.
template std::string insertSql(const char *, const char *, const FlagColumn (&)[16]);
template std::string insertSql(const char *, const char *, const FlagColumn (&)[6]);
template std::string selectSql(const char *, const char *, const FlagColumn (&)[16], int);
template std::string selectSql(const char *, const char *, const FlagColumn (&)[6], int);

} // namespace vozurive::service::datasetTables
