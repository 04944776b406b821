// The service's own slot feed: the manifest and its files are consistent, conditional requests get
// 304, another service reads it back to the same slots, and the demo's soonest times and the
// openScheduling filter follow the slots.
#include "ServiceFixture.h"
#include "slots/SlotFeedPoller.h"
#include "time/IsoInstant.h"

#include <QtTest>

#include <nlohmann/json.hpp>

#include <set>

using namespace vozurive;
using namespace vozurive::test;
using nlohmann::json;

namespace {

const QString manifestPath = "/api/v1/vozurive/$bulk-publish";

// Any status but 200 gives a null json after a warning. Looking up a key or position in a null
// json that is not const creates the entry and yields null again, so a chain of lookups on a
// failed answer ends in null and does not throw. The wait in anotherServiceReadsItBack() relies on
// this.
json answerOf(const ServiceFixture &service, const QString &path)
{
    const auto reply = service.get(path);
    if (reply.status != 200)
        qWarning() << path << reply.status << QString::fromStdString(reply.body);
    return reply.status == 200 ? json::parse(reply.body) : json();
}

// The lines of an NDJSON text, each parsed.
std::vector<json> ndjson(const std::string &text)
{
    // min() turns npos into the length of the text, so a last line without a line break is read
    // too. For the three characters 1, line break, 2 the passes cover 0 to 1 and 2 to 3; start is
    // then 4 and the loop ends. An empty line would reach json::parse() and throw.
    std::vector<json> resources;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = std::min(text.find('\n', start), text.size());
        resources.push_back(json::parse(text.substr(start, end - start)));
        start = end + 1;
    }
    return resources;
}

// "Location/L1" asked for as Location gives "L1", asked for as Practitioner it gives an empty
// string. A value without the "reference" key makes at() throw.
std::string referenceId(const json &reference, const std::string &type)
{
    const std::string text = reference.at("reference");
    return text.starts_with(type + "/") ? text.substr(type.size() + 1) : std::string();
}

// The filter object of a client property among an answer's filter counts.
const json *filterOf(const json &filters, const std::string &clientProperty)
{
    // Searches depth first, the children of a group before the next filter. The result points into
    // the json passed in, so that json must outlive it; nullptr means that no level has the
    // property. contains() comes first because [] on a const object requires the key to exist.
    for (const json &filter : filters) {
        if (filter.value("clientProperty", "") == clientProperty)
            return &filter;
        if (filter.contains("groupChildren") && filter["groupChildren"].is_array()) {
            if (const json *child = filterOf(filter["groupChildren"], clientProperty))
                return child;
        }
    }
    return nullptr;
}

} // namespace

// Each test starts services of its own, except conditionalRequests(), whose rows share one. The
// expected values come mostly from the service's other answers or its dataset, so the tests check
// agreement between answers rather than fixed times.
class tst_SlotPublishing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void manifestAndFilesAreConsistent()
    {
        ServiceFixture service(120, 20);
        const auto reply = service.get(manifestPath + "?_since=2020-01-01T00:00:00Z");
        QCOMPARE(reply.status, 200);
        const json manifest = json::parse(reply.body);
        QCOMPARE(manifest["request"].get<std::string>(), (service.baseUrl() + manifestPath).toStdString());
        QVERIFY(manifest["transactionTime"].get<std::string>().ends_with("Z"));
        QCOMPARE(manifest["error"], json::array());

        // A type may be spread over several files, so the resources are gathered by type first.
        // References are checked after this loop, when the files have all been read and their
        // order no longer matters.
        std::map<std::string, std::vector<json>> byType;
        for (const json &output : manifest["output"]) {
            const std::string url = output["url"];
            QVERIFY2(url.starts_with(service.baseUrl().toStdString() + manifestPath.toStdString() + "/"),
                     url.c_str());
            const auto file = service.get(QString::fromStdString(url));
            QCOMPARE(file.status, 200);
            QCOMPARE(file.contentType, std::string("application/fhir+ndjson"));
            for (json &resource : ndjson(file.body)) {
                QCOMPARE(resource["resourceType"], output["type"]);
                byType[output["type"]].push_back(std::move(resource));
            }
        }
        QCOMPARE(byType["Location"].size(), service.dataset().locations.size());

        std::set<std::string> locations;
        for (const json &location : byType["Location"]) {
            // insert().second is false for an ID that is already in the set, so this check and
            // those for schedules and slots fail on duplicates.
            QVERIFY(locations.insert(location["id"]).second);
            QCOMPARE(location["identifier"][0]["system"], json("urn:vozurive:location-id"));
            QCOMPARE(location["identifier"][0]["value"], location["id"]);
        }
        std::set<std::string> practitioners;
        for (const json &practitioner : byType["Practitioner"])
            practitioners.insert(practitioner["id"]);
        std::set<std::string> schedules;
        for (const json &schedule : byType["Schedule"]) {
            QVERIFY(schedules.insert(schedule["id"]).second);
            QVERIFY(practitioners.contains(referenceId(schedule["actor"][0], "Practitioner")));
            QCOMPARE(schedule["actor"][0]["identifier"]["system"], json("http://hl7.org/fhir/sid/us-npi"));
            QVERIFY(locations.contains(referenceId(schedule["actor"][1], "Location")));
        }
        std::set<std::string> slotIds;
        size_t free = 0;
        for (const json &slot : byType["Slot"]) {
            QVERIFY(slotIds.insert(slot["id"]).second);
            QVERIFY(schedules.contains(referenceId(slot["schedule"], "Schedule")));
            QVERIFY(slot["status"] == "free" || slot["status"] == "busy");
            free += slot["status"] == "free" ? 1 : 0;
            // This compares strings. It orders the times correctly because ISO times of one format
            // and one offset sort as text.
            QVERIFY(slot["start"] < slot["end"]);
            const json &extension = slot["extension"];
            QCOMPARE(extension.size(), size_t(1)); // the demo has booking phones, no links
            QCOMPARE(extension[0]["url"],
                     json("http://fhir-registry.smarthealthit.org/StructureDefinition/booking-phone"));
        }
        QVERIFY(free > 0 && free < byType["Slot"].size());
        // The slots are split: no file holds them all.
        QVERIFY(std::count_if(manifest["output"].begin(), manifest["output"].end(),
                              [](const json &output) { return output["type"] == "Slot"; })
                > 1);

        httplib::Client client("127.0.0.1", service.port());
        client.set_read_timeout(10);
        const auto head = client.Head((manifestPath + "/Slot-0.ndjson").toStdString());
        QVERIFY(head && head->status == 200 && head->body.empty());
        QCOMPARE(service.get(manifestPath + "/Slot-999.ndjson").status, 404);
        QCOMPARE(service.get(manifestPath + "/Nothing-0.ndjson").status, 404);
    }

    void conditionalRequests_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value"); // ETAG and DATE stand for the answer's own
        QTest::addColumn<int>("status");
        QTest::newRow("same tag") << "If-None-Match"
                                  << "ETAG" << 304;
        // The replaced text brings the tag's own quotes along, so this becomes a list of a foreign
        // tag and the weak form of the right one. If-None-Match compares weakly, so the W/ prefix
        // does not prevent a match.
        QTest::newRow("weak among others") << "If-None-Match"
                                           << "\"other\", W/ETAG" << 304;
        QTest::newRow("any") << "If-None-Match"
                             << "*" << 304;
        QTest::newRow("another tag") << "If-None-Match"
                                     << "\"slots-1-2-3\"" << 200;
        QTest::newRow("same date") << "If-Modified-Since"
                                   << "DATE" << 304;
        QTest::newRow("later date") << "If-Modified-Since"
                                    << "Fri, 01 Jan 2100 00:00:00 GMT" << 304;
        QTest::newRow("earlier date") << "If-Modified-Since"
                                      << "Sat, 01 Jan 2000 00:00:00 GMT" << 200;
        QTest::newRow("not a date") << "If-Modified-Since"
                                    << "yesterday" << 200;
    }

    void conditionalRequests()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(int, status);
        // Static, so that the rows share one service started once. The tag and date are still
        // fetched afresh in each row and for each path.
        static ServiceFixture service(40, 8);
        httplib::Client client("127.0.0.1", service.port());
        client.set_read_timeout(10);
        for (const std::string &path :
             { manifestPath.toStdString(), manifestPath.toStdString() + "/Location-0.ndjson" }) {
            const auto first = client.Get(path);
            QVERIFY(first && first->status == 200);
            QCOMPARE(first->get_header_value("Cache-Control"), std::string("max-age=60"));
            QString sent = value;
            sent.replace("ETAG", QString::fromStdString(first->get_header_value("ETag")));
            sent.replace("DATE", QString::fromStdString(first->get_header_value("Last-Modified")));
            const auto again = client.Get(path, { { field.toStdString(), sent.toStdString() } });
            QVERIFY(again);
            QCOMPARE(again->status, status);
            // A 304 must carry no body. A 200 must repeat the first body exactly, so the published
            // content must not change between two requests.
            QVERIFY(status == 200 ? again->body == first->body : again->body.empty());
        }
    }

    void anotherServiceReadsItBack()
    {
        // Few doctors: six weeks of demo slots each make a feed of tens of thousands of lines.
        ServiceFixture first(40, 20);
        // The poller matches the feed's entries against this dataset, generated with the same
        // numbers as both services. The comparison needs the generator to give the same records
        // each time, or the IDs below would not be found.
        const service::Dataset dataset =
            service::Dataset::build(service::DatasetGenerator().generate(40, 20));
        // Breaks a circle: the settings of the second service refer to the poller, while the
        // poller delivers into that service, which does not exist yet. The pointer is filled in
        // under the lock before the poller starts, as a delivery that finds it null is dropped.
        ServiceFixture *reading = nullptr;
        std::mutex deliveries;
        service::SlotFeedPoller poller(
            dataset, { (first.baseUrl() + manifestPath).toStdString() },
            [&](size_t feed, service::SlotsByRecord read) {
                std::lock_guard lock(deliveries);
                if (reading)
                    reading->server().slotBook().replaceFeed(feed, std::move(read));
            },
            [](const std::string &) {});
        service::ServerSettings settings = ServiceFixture::smallSettings();
        settings.slotFeeds = [&] { return poller.statuses(); };
        ServiceFixture second(40, 20, settings);
        {
            std::lock_guard lock(deliveries);
            reading = &second;
        }
        poller.start();
        // A bound on the wait, not a speed goal: a sanitizer build reads the feed ten times slower.
        QTRY_VERIFY_WITH_TIMEOUT(!answerOf(second, "/healthz")["slotFeeds"][0]["lastSuccess"].is_null(),
                                 60000);
        const json health = answerOf(second, "/healthz")["slotFeeds"][0];
        QVERIFY(health["lastError"].is_null());
        QVERIFY(second.server().slotBook().generation() > 0);

        std::vector<std::string> ids;
        for (size_t i = 0; i < 6; ++i)
            ids.emplace_back(dataset.doctors[i * 6].id);
        ids.emplace_back(dataset.locations[3].id);
        // Counts the slots compared, because two empty lists are equal as well. Without the check
        // on this sum the test could pass with no slots on either side.
        size_t compared = 0;
        for (const std::string &id : ids) {
            const QString path = "/api/v1/vozurive/slots?days=60&ID=" + QString::fromStdString(id);
            const json mine = answerOf(first, path);
            const json theirs = answerOf(second, path);
            QCOMPARE(theirs["slots"], mine["slots"]);
            QCOMPARE(theirs["more"], mine["more"]);
            compared += mine["slots"].size();
            const QString detail = "/api/v1/vozurive/detail?ID=" + QString::fromStdString(id);
            QCOMPARE(answerOf(second, detail)["detail"]["soonest_new_patient"],
                     answerOf(first, detail)["detail"]["soonest_new_patient"]);
        }
        QVERIFY(compared > 100);
        // The second service is declared after the poller and so destroyed before it. Polling has
        // to end here, while the pointer used by the callback is still valid.
        poller.stop();
    }

    void demoSoonestFollowsItsSlots()
    {
        ServiceFixture service(120, 20);
        const QString search = "/api/v1/vozurive/doctors?sort_by_code=APP&max_radius_miles=5000&max_rows=200";
        const json before = answerOf(service, search)["matches"];
        const json &earliest = before[0];
        const QString id = QString::fromStdString(earliest["provider_id"]);
        const std::string stored = earliest["calculated_soonest"]["soonest_new_patient"];
        const json offered = answerOf(service, "/api/v1/vozurive/slots?days=60&ID=" + id)["slots"];
        QCOMPARE(offered[0]["start"].get<std::string>(), stored);
        QVERIFY(offered.size() >= 2);

        // One second after the first free slot began.
        const auto storedTime = *service::parseIsoInstant(stored);
        // Moves the service's clock by the gap to the first slot plus one second. With the real
        // time at 12:00:00 and the slot at 15:00:00 the shift is 3:00:01, so the service sees
        // 15:00:01. Rounding now down keeps the difference in whole seconds.
        service.server().shiftClock(
            storedTime - std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())
            + std::chrono::seconds(1));
        const json detail = answerOf(service, "/api/v1/vozurive/detail?ID=" + id)["detail"];
        QCOMPARE(detail["soonest_new_patient"], offered[1]["start"]);
        const json after = answerOf(service, search)["matches"];
        std::vector<std::string> soonest;
        for (const json &match : after) {
            if (match.contains("calculated_soonest"))
                soonest.push_back(match["calculated_soonest"]["soonest_new_patient"]);
            if (match["provider_id"] == earliest["provider_id"])
                QCOMPARE(match["calculated_soonest"]["soonest_new_patient"], offered[1]["start"]);
        }
        QVERIFY(std::is_sorted(soonest.begin(), soonest.end()));
        // The list has just been found sorted, so its front is the earliest time. If that is later
        // than the passed one, no match still shows the old slot.
        QVERIFY(soonest.front() > stored);
        // A location's providers say the same.
        const std::string location = offered[1]["location_id"];
        const json place =
            answerOf(service, "/api/v1/vozurive/detail?ID=" + QString::fromStdString(location));
        // Without this flag the loop would also pass when the location does not list the doctor at
        // all.
        bool listed = false;
        for (const json &provider : place["detail"]["providers"]) {
            if (provider["provider_id"] == earliest["provider_id"]) {
                QCOMPARE(provider["soonest_new_patient"], offered[1]["start"]);
                listed = true;
            }
        }
        QVERIFY(listed);
    }

    void openSchedulingCountAgreesWithTheCards()
    {
        ServiceFixture service(120, 20);
        const auto &doctors = service.dataset().doctors;
        // Picks a doctor whose own record lacks the flag, so that only the slot put into the book
        // below can make it count as open.
        const auto doctor = std::find_if(doctors.begin(), doctors.end(), [](const service::ImageDoctor &d) {
            return !d.has(service::DoctorFlag::openScheduling) && !d.locations.empty();
        });
        QVERIFY(doctor != doctors.end());
        const std::int64_t now = std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())
                                     .time_since_epoch()
                                     .count();
        // Begins in an hour, so it is still ahead when the searches run, and carries a booking
        // link.
        service::Slot slot;
        slot.start = now + 3600;
        slot.end = now + 5400;
        slot.bookingLink = "https://book.example.org/a";
        service.server().slotBook().replaceFeed(0, { { std::string(doctor->id), { slot } } });

        // 200 rows are more than the 120 doctors, so the matches fit in one answer and the cards
        // can be compared with counts over the whole result.
        const QString search = "/api/v1/vozurive/doctors?max_radius_miles=5000&max_rows=200";
        const json all = answerOf(service, search);
        const json *counted = filterOf(all["filter_counts"], "openScheduling");
        QVERIFY(counted);
        const int cards =
            int(std::count_if(all["matches"].begin(), all["matches"].end(),
                              [](const json &match) { return match["open_scheduling"] == true; }));
        QCOMPARE((*counted)["options"]["true"].get<int>(), cards);

        const json open = answerOf(service, search + "&open_scheduling=true");
        QCOMPARE(open["criteria"]["total_matches"].get<int>(), cards);
        // Equal counts could still leave this doctor out on both sides, so its presence is checked
        // by itself.
        QVERIFY(std::any_of(open["matches"].begin(), open["matches"].end(),
                            [&](const json &match) { return match["provider_id"] == doctor->id; }));
        for (const json &match : open["matches"])
            QVERIFY(match["open_scheduling"] == true);
    }
};

QTEST_GUILESS_MAIN(tst_SlotPublishing)
#include "tst_SlotPublishing.moc"
