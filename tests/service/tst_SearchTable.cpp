// What the searches answer today, held for a fixed table of requests on a generated dataset served
// over loopback: the matches in order with their distances, total_matches and every filter count of
// doctor and location searches, the suggestions of the typeahead and the places. A change in any of
// them fails the request's row, naming the first value that differs.
//
// The expected values are in tests/service/data/search-table.txt, one line per request: the request,
// then its values separated by " | " (filter options by their place in the file's first line, the
// list of their names). After a change that is meant to alter the answers, record the file again
// from the current code and review its diff (a line also holds a digest of the generated records,
// which tells a change of the data from a change of the searches):
//
//     VOZURIVE_RECORD_TABLE=1 build/tests/service/test_service_SearchTable
//
// The answers are fixed in time: the service's clock stands on a Saturday at 10:15 Pacific before
// its start day, so the open-now and open-today flags are always the same and no stored soonest
// appointment has begun (the soonest order is the stored one). The soonest dates themselves count
// from the start day and are not recorded, nor is the answers' duration.
#include "ServiceFixture.h"
#include "time/PacificTime.h"

#include <QtTest>

#include <nlohmann/json.hpp>

#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

using namespace vozurive;
using namespace vozurive::test;
using Json = nlohmann::ordered_json;

namespace {

const std::string tableFile = VOZURIVE_SEARCH_TABLE;
const std::string separator = " | "; // between the values of a line
const std::string datasetKey = "dataset"; // the line of the records' digest

struct TableRow
{
    const char *name;
    const char *request;
};

#define DOCTORS "/api/v1/vozurive/doctors?"
#define LOCATIONS "/api/v1/vozurive/locations?"
#define TYPEAHEAD "/api/v1/vozurive/typeahead?"
#define PLACES "/api/v1/vozurive/places?"

// Origins other than the default one in Long Beach.
#define ANAHEIM "longitude=-117.9145&latitude=33.8353"
#define TORRANCE "longitude=-118.3406&latitude=33.8358"

const std::vector<TableRow> table = {
    { "doctors", DOCTORS "max_rows=20" },
    { "doctors by distance", DOCTORS "sort_by_code=D&max_rows=20" },
    { "doctors by name", DOCTORS "sort_by_code=N&max_rows=20" },
    { "doctors by rating", DOCTORS "sort_by_code=R&max_rows=20" },
    { "keyword, soonest", DOCTORS "keyword=cardiology&sort_by_code=APP&max_rows=20" },
    { "keyword by distance", DOCTORS "keyword=pediatrics&sort_by_code=D&max_rows=20" },
    { "keyword of two words by name", DOCTORS "keyword=family%20medicine&sort_by_code=N&max_rows=20" },
    { "keyword of a condition by rating", DOCTORS "keyword=diabetes&sort_by_code=R&max_rows=20" },
    { "name", DOCTORS "name_match=choi&max_rows=20" },
    { "name and keyword", DOCTORS "name_match=lee&keyword=internal&sort_by_code=D&max_rows=20" },
    { "location name", DOCTORS "location_name=community%20clinic&sort_by_code=D&max_rows=20" },
    { "radius 5", DOCTORS "max_radius_miles=5&sort_by_code=D&max_rows=20" },
    { "other origin, radius 10", DOCTORS ANAHEIM "&max_radius_miles=10&sort_by_code=D&max_rows=20" },
    { "other origin, radius 5000", DOCTORS TORRANCE "&max_radius_miles=5000&max_rows=20" },
    { "specialties", DOCTORS "specialties=Cardiology&specialties=Dermatology&max_rows=20" },
    { "languages", DOCTORS "languages=Spanish&sort_by_code=D&max_rows=20" },
    { "insurances", DOCTORS "insurances=Medi-Cal&sort_by_code=R&max_rows=20" },
    { "affiliations", DOCTORS "affiliations=Harbor%20Coast%20Medical%20Associates&max_rows=20" },
    { "gender F", DOCTORS "gender=F&max_rows=20" },
    { "location types", DOCTORS "location_type=Urgent%20Care&location_type=Imaging&max_rows=20" },
    { "services",
      DOCTORS "services=Annual%20physicals&services=Echocardiography&sort_by_code=D&max_rows=20" },
    { "ailments", DOCTORS "ailments=Asthma&max_rows=20" },
    { "appointment types", DOCTORS "appointment_types=New%20Patient&max_rows=20" },
    { "accepting new patients", DOCTORS "accept_new_patients=true&max_rows=20" },
    { "online scheduling", DOCTORS "open_scheduling=true&sort_by_code=D&max_rows=20" },
    { "video visits", DOCTORS "video_visits=true&max_rows=20" },
    { "primary care", DOCTORS "is_pcp=true&sort_by_code=R&max_rows=20" },
    { "two ages", DOCTORS "sees_adolescents=true&sees_geriatrics=true&max_rows=20" },
    { "not accepting", DOCTORS "accept_new_patients=false&max_rows=20" },
    { "specialty and language", DOCTORS "specialties=Pediatrics&languages=Spanish&max_rows=20" },
    { "gender, plan and flag", DOCTORS "gender=F&insurances=Medicare&video_visits=true&max_rows=20" },
    { "care team", DOCTORS "my_providers=10669&my_providers=12418&sort_by_code=D&max_rows=20" },
    { "closest only", DOCTORS "show_only_closest_results=true&sort_by_code=D&max_rows=20" },
    { "closest only, location type",
      DOCTORS "show_only_closest_results=true&location_type=Urgent%20Care&max_rows=20" },
    { "max_rows 1", DOCTORS "max_rows=1" },
    { "max_rows 50 by name", DOCTORS "sort_by_code=N&max_rows=50" },
    { "max_rows 1000 by distance", DOCTORS "sort_by_code=D&max_radius_miles=10&max_rows=1000" },
    { "no match", DOCTORS "keyword=zzyzxq&max_rows=20" },

    { "locations", LOCATIONS "max_rows=20" },
    { "locations by name", LOCATIONS "sort_by_code=N&max_rows=20" },
    { "locations by rating", LOCATIONS "sort_by_code=R&max_rows=20" },
    { "location keyword", LOCATIONS "keyword=urgent&max_rows=20" },
    { "location doctor name", LOCATIONS "name_match=choi&max_rows=20" },
    { "location location name", LOCATIONS "location_name=community%20clinic&sort_by_code=N&max_rows=20" },
    { "locations radius 5", LOCATIONS "max_radius_miles=5&max_rows=20" },
    { "locations and pharmacies, radius 100",
      LOCATIONS "max_radius_miles=100&include_pharmacies=true&sort_by_code=R&max_rows=50" },
    { "pharmacies only", LOCATIONS ANAHEIM "&include_locations=false&include_pharmacies=true&max_rows=20" },
    { "location types of locations", LOCATIONS "location_type=Imaging&max_rows=20" },
    { "services of locations", LOCATIONS "services=MRI&services=X-ray&max_rows=20" },
    { "specialties of locations", LOCATIONS "specialties=Cardiology&max_rows=20" },
    { "languages and plans of locations", LOCATIONS "languages=Spanish&insurances=Medicare&max_rows=20" },
    { "open now", LOCATIONS "open_now=true&max_rows=20" },
    { "open weekends and walk-ins", LOCATIONS "open_weekends=true&accept_walk_ins=true&max_rows=20" },
    { "location type and hours", LOCATIONS "location_type=Laboratory&open_before_8=true&max_rows=20" },
    { "one location", LOCATIONS "max_rows=1" },
    { "no location", LOCATIONS "keyword=zzyzxq&max_rows=20" },

    { "typeahead", TYPEAHEAD "keyword=card" },
    { "typeahead of a name", TYPEAHEAD "keyword=choi&max_rows=5" },
    { "typeahead of a location name", TYPEAHEAD "keyword=bixby%20kn&include_locations=true" },
    { "typeahead of locations only",
      TYPEAHEAD "keyword=urgent&include_doctors=false&include_locations=true" },
    { "typeahead near another origin", TYPEAHEAD "keyword=smith&" ANAHEIM "&max_radius_miles=10" },
    { "typeahead of nothing", TYPEAHEAD "keyword=zzyzxq" },

    { "places of a city", PLACES "keyword=long" },
    { "places of a ZIP prefix", PLACES "keyword=9080" },
    { "places of the gazetteer", PLACES "keyword=hartford" },
};

// One recorded value: a plain text ("total=3967", "10669@L1280=0.71") or a filter's counts, option by
// option in the answer's order.
struct Value
{
    using Counts = std::vector<std::pair<std::string, std::string>>; // option, count

    std::string label;
    std::optional<Counts> counts = std::nullopt;

    // As compared and reported: "specialties{Cardiology:3,Pediatrics:1}".
    std::string text() const
    {
        if (!counts)
            return label;
        std::string listed;
        for (const auto &[option, count] : *counts)
            listed += (listed.empty() ? "" : ",") + option + ":" + count;
        return label + "{" + listed + "}";
    }
};

// A JSON value as the answer wrote it (a number as its shortest text, null as null).
std::string text(const Json &value)
{
    return value.is_string() ? value.get<std::string>() : value.dump();
}

// A member of an answer's object; null when it is missing, which then differs from the record.
const Json &member(const Json &object, const char *key)
{
    static const Json missing;
    if (!object.is_object())
        return missing;
    const auto found = object.find(key);
    return found == object.end() ? missing : *found;
}

Value filterValue(const Json &filter)
{
    Value value { text(member(filter, "clientProperty")), Value::Counts() };
    for (const auto &[option, count] : member(filter, "options").items())
        value.counts->emplace_back(option, text(count));
    return value;
}

// The recorded values of a doctor or location search: total_matches, each match as its ID (and a
// doctor's location) with its distance, each filter's counts (a group's name, then its children's).
std::vector<Value> searchValues(const Json &answer)
{
    std::vector<Value> values { { "total=" + text(member(member(answer, "criteria"), "total_matches")) } };
    for (const Json &match : member(answer, "matches")) {
        const std::string id = match.contains("provider_id")
            ? text(member(match, "provider_id")) + "@" + text(member(member(match, "address"), "location_id"))
            : text(member(match, "location_id"));
        values.push_back({ id + "=" + text(member(match, "distance")) });
    }
    for (const Json &filter : member(answer, "filter_counts")) {
        if (!member(filter, "groupChildren").is_array()) {
            values.push_back(filterValue(filter));
            continue;
        }
        values.push_back({ "[" + text(member(filter, "clientProperty")) + "]" });
        for (const Json &child : member(filter, "groupChildren"))
            values.push_back(filterValue(child));
    }
    return values;
}

// Each suggestion as its group, ID and distance.
std::vector<Value> typeaheadValues(const Json &answer)
{
    std::vector<Value> values;
    for (const Json &suggestion : member(answer, "typeahead_results"))
        values.push_back({ text(member(suggestion, "group_name")) + "/" + text(member(suggestion, "id")) + "="
                           + text(member(suggestion, "distance")) });
    return values;
}

// Each place as its label and point.
std::vector<Value> placeValues(const Json &answer)
{
    std::vector<Value> values;
    for (const Json &place : member(answer, "places"))
        values.push_back({ text(member(place, "label")) + "@" + text(member(place, "longitude")) + ","
                           + text(member(place, "latitude")) });
    return values;
}

std::vector<Value> recordedValues(const std::string &request, const Json &answer)
{
    if (request.starts_with(TYPEAHEAD))
        return typeaheadValues(answer);
    if (request.starts_with(PLACES))
        return placeValues(answer);
    return searchValues(answer);
}

std::vector<std::string> split(const std::string &line, const std::string &delimiter)
{
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = line.find(delimiter, start)) != std::string::npos; start = end + delimiter.size())
        parts.push_back(line.substr(start, end - start));
    parts.push_back(line.substr(start));
    return parts;
}

// The file of recorded answers. Its first line lists the filter options' names ("names | Cardiology
// | …"); the counts name each option by its place in that list, which keeps the file small. Every
// further line is a request and its values, separated by " | ".
class RecordedTable
{
public:
    using Rows = std::vector<std::pair<std::string, std::vector<Value>>>; // by request

    static std::optional<Rows> read(const std::string &path)
    {
        std::ifstream file(path);
        std::string line;
        if (!std::getline(file, line) || !line.starts_with(namesHeading))
            return std::nullopt;
        const std::vector<std::string> names = split(line.substr(namesHeading.size()), separator);
        Rows rows;
        while (std::getline(file, line)) {
            std::vector<std::string> parts = split(line, separator);
            std::vector<Value> values;
            for (auto part = parts.begin() + 1; part != parts.end(); ++part)
                values.push_back(decoded(*part, names));
            rows.emplace_back(parts.front(), std::move(values));
        }
        return rows;
    }

    static bool write(const std::string &path, const Rows &rows)
    {
        std::vector<std::string> names;
        std::map<std::string, size_t> codes;
        std::string body;
        for (const auto &[request, values] : rows) {
            body += request;
            for (const Value &value : values)
                body += separator + encoded(value, names, codes);
            body += '\n';
        }
        std::string heading = namesHeading;
        for (size_t i = 0; i < names.size(); ++i)
            heading += (i ? separator : "") + names[i];
        std::ofstream file(path, std::ios::trunc);
        file << heading << '\n' << body;
        return bool(file.flush());
    }

private:
    static inline const std::string namesHeading = "names | ";

    static std::string encoded(const Value &value, std::vector<std::string> &names,
                               std::map<std::string, size_t> &codes)
    {
        if (!value.counts)
            return value.label;
        Value coded { value.label, Value::Counts() };
        for (const auto &[option, count] : *value.counts) {
            const auto [code, added] = codes.emplace(option, names.size());
            if (added)
                names.push_back(option);
            coded.counts->emplace_back(std::to_string(code->second), count);
        }
        return coded.text();
    }

    // A value as written; a code that names no option stays as it is, and then differs.
    static Value decoded(const std::string &part, const std::vector<std::string> &names)
    {
        const size_t open = part.find('{');
        if (open == std::string::npos || !part.ends_with('}'))
            return { part };
        Value value { part.substr(0, open), Value::Counts() };
        const std::string listed = part.substr(open + 1, part.size() - open - 2);
        if (listed.empty())
            return value;
        for (const std::string &option : split(listed, ",")) {
            const size_t colon = option.find(':');
            const std::string code = option.substr(0, colon);
            const size_t index = std::strtoul(code.c_str(), nullptr, 10);
            value.counts->emplace_back(index < names.size() ? names[index] : code,
                                       colon == std::string::npos ? "" : option.substr(colon + 1));
        }
        return value;
    }
};

// A digest of the generated records that the answers come from: IDs, names, points, where the
// doctors practise, flags, ratings and soonest times. When it differs from the recorded one, the
// generator made other records and the answers cannot be compared.
std::string datasetDigest(const service::Dataset &dataset)
{
    std::string canonical;
    const auto add = [&](const auto &...fields) { ((canonical += fields, canonical += '\t'), ...); };
    // Numbers whatever the locale; doubles with six decimals.
    const auto number = [](auto value) {
        char digits[64];
        if constexpr (std::is_floating_point_v<decltype(value)>)
            return std::string(
                digits,
                std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, 6).ptr);
        else
            return std::string(digits, std::to_chars(digits, digits + sizeof digits, value).ptr);
    };
    for (const service::ImageLocation &l : dataset.locations)
        add(l.id, l.name, number(l.point.latitude), number(l.point.longitude), number(l.flags));
    for (const service::ImageDoctor &d : dataset.doctors) {
        add(d.id, d.npi, d.wholeName, number(d.flags), number(d.rating.average.value_or(-1)),
            number(d.rating.count), number(d.soonestDays.value_or(-1)), number(d.soonestMinute));
        for (const uint32_t location : d.locations)
            add(dataset.locations[location].id);
    }
    uint64_t hash = 0xcbf29ce484222325ULL; // FNV-1a
    for (const char c : canonical)
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001b3ULL;
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
    return std::string(hex) + " of " + number(dataset.doctors.size()) + " doctors and "
        + number(dataset.locations.size()) + " locations";
}

// A Saturday at 10:15 Pacific, one to two weeks before today: before any soonest appointment
// (which are days after the start day) and on the same weekday and hour whenever the test runs.
// On a Saturday morning some locations are open and others are not.
std::chrono::sys_seconds fixedMoment()
{
    using namespace std::chrono;
    sys_days day = sys_days(service::toPacific(floor<seconds>(system_clock::now())).date) - days(7);
    while (weekday(day) != Saturday)
        day -= days(1);
    return service::fromPacific(year_month_day(day), 10 * 60 + 15);
}

bool recording()
{
    return qEnvironmentVariableIntValue("VOZURIVE_RECORD_TABLE") == 1;
}

} // namespace

class tst_SearchTable : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServiceFixture> m_service;
    std::map<std::string, std::vector<Value>> m_expected; // by request
    RecordedTable::Rows m_recorded; // in the table's order

private Q_SLOTS:
    void initTestCase()
    {
        m_service = std::make_unique<ServiceFixture>(4000, 300);
        const auto now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now());
        m_service->server().shiftClock(fixedMoment() - now);
        if (recording())
            return;
        const auto rows = RecordedTable::read(tableFile);
        QVERIFY2(rows, qPrintable(QString::fromStdString("cannot read " + tableFile)));
        m_expected.insert(rows->begin(), rows->end());
    }

    void cleanupTestCase()
    {
        if (!recording())
            return;
        if (m_recorded.size() != table.size() + 1) {
            qWarning("not every row ran: %s left as it was", tableFile.c_str());
            return;
        }
        QVERIFY2(RecordedTable::write(tableFile, m_recorded),
                 qPrintable(QString::fromStdString("cannot write " + tableFile)));
        qInfo("recorded %zu requests in %s", m_recorded.size(), tableFile.c_str());
    }

    void generatedDatasetIsTheRecordedOne()
    {
        const std::string digest = datasetDigest(m_service->dataset());
        if (recording()) {
            m_recorded.emplace_back(datasetKey, std::vector<Value> { { digest } });
            return;
        }
        const auto expected = m_expected.find(datasetKey);
        QVERIFY2(expected != m_expected.end() && expected->second.size() == 1,
                 "the table holds no dataset digest: record the table again (VOZURIVE_RECORD_TABLE=1)");
        QVERIFY2(
            expected->second.front().text() == digest,
            qPrintable(QString::fromStdString("the generator made other records than those the table was "
                                              "recorded on: digest "
                                              + expected->second.front().text() + ", now " + digest)));
    }

    void answersAsRecorded_data()
    {
        QTest::addColumn<QString>("request");
        for (const TableRow &row : table)
            QTest::newRow(row.name) << QString::fromLatin1(row.request);
    }

    void answersAsRecorded()
    {
        QFETCH(QString, request);
        const std::string path = request.toStdString();
        const auto reply = m_service->get(request);
        QVERIFY2(reply.status == 200,
                 qPrintable(u"%1 answered %2: %3"_s.arg(request).arg(reply.status).arg(reply.body.c_str())));
        const Json answer = Json::parse(reply.body, nullptr, false);
        QVERIFY2(!answer.is_discarded(), qPrintable(request + u" answered no JSON"_s));
        std::vector<Value> values = recordedValues(path, answer);
        if (recording()) {
            m_recorded.emplace_back(path, std::move(values));
            return;
        }
        const auto expected = m_expected.find(path);
        QVERIFY2(
            expected != m_expected.end(),
            qPrintable(request + u" is not recorded: record the table again (VOZURIVE_RECORD_TABLE=1)"_s));
        const std::vector<Value> &was = expected->second;
        for (size_t i = 0; i < std::max(was.size(), values.size()); ++i) {
            const std::string before = i < was.size() ? was[i].text() : "(nothing)";
            const std::string now = i < values.size() ? values[i].text() : "(nothing)";
            QVERIFY2(before == now,
                     qPrintable(u"%1: value %2 was \"%3\", is now \"%4\""_s.arg(request).arg(i + 1).arg(
                         QString::fromStdString(before), QString::fromStdString(now))));
        }
    }
};

QTEST_GUILESS_MAIN(tst_SearchTable)
#include "tst_SearchTable.moc"
