// Reading speed of search answers: a doctor answer and a location answer of 1,000 matches each,
// every field filled, read into SearchResponse (nesting check, JSON parse and records) and, on the same
// bytes, parsed as plain JSON with nlohmann and with simdjson's DOM parser. Prints MB/s for each and, last,
// the ratios of the reading times: typed reading against the plain nlohmann parse, and typed reading against
// the simdjson DOM parse beside its goal. The same DOM parse followed by a visit of every value that keeps
// nothing is timed too: the least a reading that checks every value costs.
#include "core/json/JsonParse.h"
#include "core/search/SearchResponse.h"

#include <QCoreApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <simdjson.h>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// answer() pushes exactly this many matches. The option counts in filterCounts() are literals that
// add up to 1,000 and do not follow a change here.
constexpr int kMatches = 1000;
// An odd count has a true middle: bestSeconds() sorts 15 times and returns the one at index 7. It
// must stay above zero, as an empty list has no middle.
constexpr int kRounds = 15;
// The typed reading should take at most this many times as long as a fast DOM parse of the bytes.
constexpr double kSimdjsonRatioGoal = 2.0;

std::string id(const char *prefix, int number)
{
    return prefix + std::to_string(number);
}

// The values depend only on i, so every run builds the same address. For i = 41 the suite is 41 %
// 40 = 1 and total_location_count is 1 + 41 % 5 = 2.
Json address(int i)
{
    return { { "location_name", "Harbor Clinic " + std::to_string(i) },
             { "address", std::to_string(100 + i) + " Ocean Blvd, Long Beach, CA 90802" },
             { "address_line1", std::to_string(100 + i) + " Ocean Blvd" },
             { "address_line2", "Suite " + std::to_string(i % 40) },
             { "city", "Long Beach" },
             { "state_code", "CA" },
             { "zip_code", "90802" },
             { "location_directions",
               "https://maps.example.org/?q=" + std::to_string(100 + i) + "+Ocean+Blvd" },
             { "location_id", id("L-", i) },
             { "total_location_count", 1 + i % 5 } };
}

Json urls(const std::string &key)
{
    return { { "website_url", "https://care.example.org/" + key },
             { "photo_profile_url", "https://images.example.org/" + key + ".jpg" },
             { "video_profile_url", "https://video.example.org/" + key },
             { "page_url", "https://care.example.org/p/" + key } };
}

// doctorMatch() and locationMatch() both start from this object and add their own fields, so a
// field added here shows up in both answers.
Json common(int i, const std::string &key)
{
    // For i = 7 the npi is "1000000007", the distance 0.25 + 0.07 = 0.32, the average 3.0 + 2 *
    // 0.5 = 4.0 and the count 17. The averages run from 3.0 to 5.0 in steps of a half.
    return { { "npi", std::to_string(1000000000 + i) },
             { "distance", 0.25 + i * 0.01 },
             { "urls", urls(key) },
             { "rating", { { "average", 3.0 + (i % 5) * 0.5 }, { "count", 10 + i } } },
             { "specialties",
               { "Pediatric Cardiology", "Family Medicine", "Cardiology", "Internal Medicine" } },
             { "languages", { "spanish", "English", "ASL", "Vietnamese" } },
             { "insurances", { "Medicare", "Aetna", "blue Shield", "Kaiser", "Cigna" } } };
}

Json doctorMatch(int i)
{
    Json match = common(i, id("P-", i));
    match["provider_id"] = id("P-", i);
    match["name"] = "Dana Q. Whitfield " + std::to_string(i) + ", MD";
    // Stored as the number 0 or 1, unlike the flags below, whose comparisons give JSON booleans.
    match["on_my_careteam"] = i % 2;
    // Both pairs of braces matter: a list of key and value pairs becomes an object, while the
    // inner braces alone would become an array of two texts.
    match["calculated_soonest"] = { { "soonest_new_patient", "2024-07-15T17:30:00Z" } };
    match["address"] = address(i);
    match["contact_info"] = {
        { "phone_number", "562-555-0100" },    { "phone_number_alt", "562-555-0101" },
        { "phone_number_alt_type", "Mobile" }, { "provider_phone_number", "562-555-0102" },
        { "fax_number", "562-555-0103" },      { "email_address", id("doctor", i) + "@example.org" }
    };
    match["accept_new_patients"] = i % 3 == 0;
    match["open_scheduling"] = i % 4 == 0;
    match["video_visits"] = i % 2 == 0;
    // This and the next line test the same remainder in opposite ways, so exactly one of the two
    // is true for each doctor; is_pcp holds for one in five.
    match["is_pcp"] = i % 5 == 0;
    match["is_specialist"] = i % 5 != 0;
    match["uses_health_systems_emr"] = true;
    return match;
}

Json point(int i)
{
    // The coordinates are an array with the longitude first, as GeoJSON orders them: i = 10 gives
    // -118.18, 33.78.
    return { { "type", "Point" }, { "coordinates", { -118.19 + i * 0.001, 33.77 + i * 0.001 } } };
}

Json locationMatch(int i)
{
    Json match = common(i, id("L-", i));
    match["location_id"] = id("L-", i);
    match["name"] = "Harbor Heart Clinic - Long Beach " + std::to_string(i);
    match["address"] = address(i);
    // The same position that point(i) gives for geo_location below, here under named fields, so
    // the two formulas have to change together.
    match["coordinates"] = { { "longitude", -118.19 + i * 0.001 }, { "latitude", 33.77 + i * 0.001 } };
    match["contact_info"] = {
        { "phone_number", "562-555-0100" },        { "location_phone_number", "562-555-0200" },
        { "office_phone_number", "562-555-0201" }, { "appt_phone_number", "562-555-0202" },
        { "fax_number", "562-555-0203" },          { "email_address", id("clinic", i) + "@example.org" }
    };
    match["reserve_my_spot"] = { { "hold_my_place", i % 2 == 0 }, { "clockwise_id", id("CW-", i) } };
    match["attributes"] = { { "bio_html", "<p>Open late every day.</p>" },
                            { "content_type", "clinic" },
                            { "location_or_pharmacy", "location" } };
    match["flags"] = { { "has_video_profile", false },      { "accept_walk_ins", true },
                       { "onsite_imaging", i % 2 == 0 },    { "onsite_lab_draws", true },
                       { "uses_health_systems_emr", true }, { "disabled", false } };
    // Json::array() makes the outer list an array whatever it holds; the inner list of pairs
    // becomes the one object in it. The other lists of objects below are built the same way.
    match["location_ids"] =
        Json::array({ { { "external_id_type", "epic" }, { "external_id", id("EPIC-", i) } } });
    match["open_when"] = { { "hours", "Open today 8 AM - 8 PM" },
                           { "now", true },
                           { "today_before_8", false },
                           { "today_after_5", true },
                           { "before_8", false },
                           { "after_5", true },
                           { "weekends", true } };
    match["provider_location_hours_id"] = id("PLH-", i);
    match["provider_location_hours"] = Json::array({ { { "service_type_name", "Urgent Care" },
                                                       { "is_open_hours", true },
                                                       { "description", "Daily 8-8" },
                                                       { "open_now", true } },
                                                     { { "service_type_name", "Laboratory" },
                                                       { "is_open_hours", true },
                                                       { "description", "Mon-Fri 7-5" },
                                                       { "open_now", false } } });
    match["ailments_treated"] = { "Flu", "Sprains", "Fever" };
    match["services"] =
        Json::array({ { { "service_id", id("S-", i) },
                        { "service_type_code", "LAB" },
                        { "name", "Laboratory" },
                        { "website_url", "https://care.example.org/s/" + std::to_string(i) } } });
    match["service_names"] = { "Laboratory", "X-Ray" };
    match["location_types"] = Json::array({ { { "location_type_id", "T-1" },
                                              { "name", "Urgent Care" },
                                              { "location_medical_group", "Reduvazo Medical Group" },
                                              { "category", "care" },
                                              { "cache_name", "urgent-care" } } });
    match["location_type_names"] = { "Urgent Care", "Reduvazo Medical Group", "Imaging", "Laboratory" };
    // Each location names the next match as its associated one. The last, i = 999, names "L-1000",
    // an id that no match in the answer has.
    match["associated_locations"] =
        Json::array({ { { "location_id", id("L-", i + 1) },
                        { "location_name", "Harbor Imaging" },
                        { "website_url", "https://care.example.org/l/" + std::to_string(i + 1) },
                        { "address", "102 Ocean Blvd, Long Beach, CA 90802" },
                        { "geo_location", point(i + 1) } } });
    match["links"] = Json::array({ { { "name", "Book online" },
                                     { "website_url", "https://care.example.org/book" },
                                     { "link_type", "booking" },
                                     { "link_types", "booking,web" },
                                     { "link_provider_id", "P-1001" },
                                     { "link_location_id", id("L-", i) },
                                     { "link_service_id", id("S-", i) },
                                     { "sequence", 1 } } });
    match["geo_location"] = point(i);
    match["provider_count"] = 12 + i % 7;
    return match;
}

Json filterCounts()
{
    // Each filter's counts add up to 1,000: 510 + 490, 400 + 350 + 250 and 334 + 666. The 334 is
    // also how many doctors accept new patients, as i % 3 is 0 for 334 values of i below 1,000.
    return Json::array(
        { { { "clientProperty", "gender" },
            { "description", "Gender" },
            { "filterType", "pickOne" },
            { "criteriaProperty", "gender" },
            { "options", { { "Female", 510 }, { "Male", 490 } } },
            { "valueMap", { { "F", "Female" }, { "M", "Male" } } } },
          { { "clientProperty", "specialties" },
            { "description", "Specialties" },
            { "filterType", "pickMultiple" },
            { "options",
              { { "Cardiology", 400 }, { "Family Medicine", 350 }, { "Internal Medicine", 250 } } } },
          { { "clientProperty", "acceptNewPatients" },
            { "description", "Accepting new patients" },
            { "filterType", "boolean" },
            { "options", { { "true", 334 }, { "false", 666 } } } } });
}

std::string answer(SearchResponseType type)
{
    // An explicit array rather than a default value, which is null, so that the field would be an
    // array even with no matches.
    Json matches = Json::array();
    for (int i = 0; i < kMatches; ++i)
        matches.push_back(type == SearchResponseType::doctors ? doctorMatch(i) : locationMatch(i));
    const Json body = {
        { "matches", std::move(matches) },
        { "duration", "120ms" },
        { "search_type", type == SearchResponseType::doctors ? "doctors" : "locations" },
        { "criteria",
          { { "sort_by_code", "D" }, { "sort_description", "Distance" }, { "max_radius_miles", 25 } } },
        { "filter_counts", filterCounts() }
    };
    return body.dump();
}

[[noreturn]] void unparsable()
{
    std::fprintf(stderr, "simdjson could not parse the answer\n");
    std::exit(1);
}

// Visits every value under the element, as any reading that checks them all must; counts the bytes of
// keys and texts so that the visit cannot be left out.
std::size_t visitAll(simdjson::dom::element element)
{
    // Keys and texts add their length in bytes and any other single value adds 1: {"a":["xy",5]}
    // gives 1 for the key, 2 for the text and 1 for the number, 4 in all. The recursion goes as
    // deep as the answer is nested.
    std::size_t bytes = 0;
    switch (element.type()) {
    case simdjson::dom::element_type::OBJECT:
        for (const simdjson::dom::key_value_pair field : simdjson::dom::object(element))
            bytes += field.key.size() + visitAll(field.value);
        return bytes;
    case simdjson::dom::element_type::ARRAY:
        for (const simdjson::dom::element item : simdjson::dom::array(element))
            bytes += visitAll(item);
        return bytes;
    case simdjson::dom::element_type::STRING:
        return std::string_view(element).size();
    default:
        return 1;
    }
}

// Returns the median of kRounds timings in seconds, not the shortest, so a single round slowed by
// something else does not set the figure. read has to do the same work each time it is called.
template<typename Read> double bestSeconds(Read read)
{
    std::vector<double> times;
    for (int round = 0; round < kRounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        read();
        // The duration is worked out before push_back() runs, so growing the vector is not part of
        // the time.
        times.push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    std::sort(times.begin(), times.end());
    return times[times.size() / 2];
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // Seconds summed over both answers. The final ratios divide these sums, so the slower answer
    // weighs more: typed times of 10 and 30 ms against plain times of 8 and 12 ms give 40 / 20 =
    // 2.00, not the 1.88 that averaging 1.25 and 2.50 would give.
    double typedTotal = 0;
    double plainTotal = 0;
    double simdjsonTotal = 0;
    double visitTotal = 0;
    // One parser for all rounds, as a program reading many answers would keep it.
    simdjson::dom::parser parser;
    for (const SearchResponseType type : { SearchResponseType::doctors, SearchResponseType::locations }) {
        const std::string bytes = answer(type);
        // Megabytes of 1,000,000 bytes, not of 1,048,576.
        const double megabytes = double(bytes.size()) / 1e6;
        // Each timed lambda adds to this in every round and the sum is printed as the checksum, so
        // the compiler cannot drop readings whose results are otherwise unused.
        std::size_t sink = 0;
        // The answer as the network layer hands it over; the parse and the records are timed.
        const QByteArray received = QByteArray::fromStdString(bytes);
        const double typed = bestSeconds([&] {
            // The response is destroyed at the end of the lambda, so freeing the records is timed
            // as well, just as the plain reading below times freeing its tree.
            const SearchResponse response =
                SearchResponse::fromJson(u"card"_s, type, json::parseAnswer(received));
            sink += std::size_t(response.matchCount());
        });
        const double plain = bestSeconds([&] { sink += nlohmann::ordered_json::parse(bytes).size(); });
        // The padded copy that simdjson reads from is made once, outside the timed parse.
        const simdjson::padded_string padded(bytes);
        const double simd = bestSeconds([&] {
            // Only a view into the document that the parser owns; the next parse() overwrites it,
            // so it must not leave the round.
            simdjson::dom::array matches;
            // An error from parse() passes through the lookup of the field, so this one check
            // covers bytes that cannot be parsed, a missing field and a field that is not an
            // array.
            if (parser.parse(padded)["matches"].get(matches) != simdjson::SUCCESS)
                unparsable();
            sink += matches.size();
        });
        // Parses the bytes again instead of walking an earlier document, so that this time holds
        // parse and visit together and can be divided by the time of the parse alone.
        const double visit = bestSeconds([&] {
            simdjson::dom::element root;
            if (parser.parse(padded).get(root) != simdjson::SUCCESS)
                unparsable();
            sink += visitAll(root);
        });
        const char *name = type == SearchResponseType::doctors ? "doctors" : "locations";
        std::printf("%s: %.2f MB, %d matches, checksum %zu\n", name, megabytes, kMatches, sink);
        std::printf("%s typed SearchResponse: %.1f MB/s (%.2f ms)\n", name, megabytes / typed, typed * 1e3);
        std::printf("%s plain ordered_json:   %.1f MB/s (%.2f ms)\n", name, megabytes / plain, plain * 1e3);
        std::printf("%s simdjson DOM parse:   %.1f MB/s (%.2f ms)\n", name, megabytes / simd, simd * 1e3);
        std::printf("%s simdjson DOM parse and a visit of every value, nothing kept: %.2f ms\n", name,
                    visit * 1e3);
        typedTotal += typed;
        plainTotal += plain;
        simdjsonTotal += simd;
        visitTotal += visit;
    }
    std::printf("ratio typed/plain: %.2f\n", typedTotal / plainTotal);
    std::printf("ratio parse and visit / simdjson DOM parse: %.2f\n", visitTotal / simdjsonTotal);
    // The goal is only printed next to the ratio: the program returns 0 whether or not it is met.
    // The format shows no decimals, so a goal of 1.5 would appear as 2.
    std::printf("ratio typed reading / simdjson DOM parse: %.2f (goal <= %.0f)\n", typedTotal / simdjsonTotal,
                kSimdjsonRatioGoal);
    return 0;
}
