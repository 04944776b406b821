/*
 * Tests how published slot feeds are read, from the manifest down to the slots a record receives.
 * A scripted server or a temporary folder supplies a manifest and NDJSON files; SlotFeedReader
 * follows the manifest, and SlotRecordMatcher ties the actors of a schedule to dataset records, so
 * a slot reaches a record through its schedule. Later tests put SlotFeed and SlotFeedPoller on top
 * of the reader and check conditional polling, outages and delivery by feed index. The tests share
 * one generated dataset, except where the records come from an import. The last test checks the
 * ISO time parser alone.
 */
#include "ServiceFixture.h"
#include "demo/DatasetGenerator.h"
#include "slots/SlotBook.h"
#include "slots/SlotFeed.h"
#include "slots/SlotFeedPoller.h"
#include "slots/SlotFeedReader.h"
#include "support/ScriptedHttpServer.h"
#include "time/IsoInstant.h"

#include <nlohmann/json.hpp>

#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

using namespace vozurive;
using namespace vozurive::service;
using nlohmann::json;

namespace {

constexpr const char *linkExtension =
    "http://fhir-registry.smarthealthit.org/StructureDefinition/booking-deep-link";
constexpr const char *phoneExtension =
    "http://fhir-registry.smarthealthit.org/StructureDefinition/booking-phone";
constexpr std::int64_t day = 24 * 3600;
constexpr std::int64_t firstDay = 1893456000; // 2030-01-01T00:00:00Z

// A JSON dump escapes line breaks inside strings, so each resource fills exactly one line whatever
// its text holds. An empty vector gives an empty text, which serves as a file without resources.
std::string lines(const std::vector<json> &resources)
{
    std::string text;
    for (const json &resource : resources)
        text += resource.dump() + "\n";
    return text;
}

// The slot lasts 1200 seconds, so a start of 10:00 gives an end of 10:20. It names only its
// schedule, by a reference such as "Schedule/doc", which makes the schedule the one way from a
// slot to a doctor or location. Without extensions it has neither a booking link nor a phone.
json slot(const std::string &id, const std::string &schedule, std::int64_t start, const std::string &status,
          json extensions = json::array())
{
    return { { "resourceType", "Slot" },
             { "id", id },
             { "schedule", { { "reference", "Schedule/" + schedule } } },
             { "status", status },
             { "start", isoUtc(std::chrono::sys_seconds(std::chrono::seconds(start))) },
             { "end", isoUtc(std::chrono::sys_seconds(std::chrono::seconds(start + 1200))) },
             { "extension", std::move(extensions) } };
}

json schedule(const std::string &id, const std::vector<std::string> &actors)
{
    json references = json::array();
    for (const std::string &actor : actors)
        references.push_back({ { "reference", actor } });
    // The visit type stands on the schedule and not on its slots, so a reading that shows it on a
    // slot must have carried it over.
    return { { "resourceType", "Schedule" },
             { "id", id },
             { "actor", references },
             { "serviceType",
               json::array({ { { "coding", json::array({ { { "display", "New patient visit" } } }) } } }) } };
}

// The identifier system is a parameter, so this also makes resources known by a location ID or by
// a system that matches nothing. Callers pass {} as the resource, which is a null json; the first
// assignment by key turns it into an object.
json withNpi(json resource, const std::string &type, const std::string &id, const std::string &system,
             const std::string &value)
{
    resource["resourceType"] = type;
    resource["id"] = id;
    resource["identifier"] = json::array({ { { "system", system }, { "value", value } } });
    return resource;
}

// A feed served over loopback: a manifest and the NDJSON files it lists.
class ScriptedFeed
{
public:
    // Registers the manifest and one route per entry of files. The manifest lists outputs, or the
    // five default files when outputs is empty, whatever files holds. A caller that relies on the
    // default therefore has to pass all five names, the unused ones with an empty text. A later
    // server.on() for the same path replaces the route made here, which is how tests swap in a
    // special answer.
    void serve(const std::map<std::string, std::string> &files,
               const std::vector<std::pair<std::string, std::string>> &outputs = {})
    {
        json manifest = { { "transactionTime", "2030-01-01T00:00:00Z" },
                          { "output", json::array() },
                          { "error", json::array() } };
        for (const auto &[type, name] : outputs.empty() ? defaultOutputs() : outputs)
            manifest["output"].push_back({ { "type", type }, { "url", url(name) } });
        server.on("/$bulk-publish", test::ScriptedHttpServer::Response { 200, manifest.dump() });
        for (const auto &[name, text] : files)
            server.on("/" + name,
                      test::ScriptedHttpServer::Response { 200, text, "application/fhir+ndjson" });
    }

    std::string url(const std::string &name) const { return server.baseUrl().toStdString() + "/" + name; }
    std::string manifestUrl() const { return url("$bulk-publish"); }

    static std::vector<std::pair<std::string, std::string>> defaultOutputs()
    {
        // Listed out of order: schedules name locations that come later in the manifest.
        return { { "Slot", "slots-1.ndjson" },
                 { "Schedule", "schedules.ndjson" },
                 { "Location", "locations.ndjson" },
                 { "Practitioner", "people.ndjson" },
                 { "Slot", "slots-2.ndjson" } };
    }

    test::ScriptedHttpServer server;
};

} // namespace

// Qt Test runs the private slots on one instance, in the order of their declaration. A slot whose
// name ends in _data fills the table of rows for its namesake. The members below are therefore
// built once and shared, and a test must not change them.
class SlotFeedsTest : public QObject
{
    Q_OBJECT

private:
    DatasetDraft m_draft = DatasetGenerator().generate(40, 8);
    // Built from m_draft, so it has to stay declared after it: members are initialised in the
    // order of their declaration.
    Dataset m_dataset = Dataset::build(m_draft);

    const DoctorRecord &doctor() const { return m_draft.doctors[3]; }
    const LocationRecord &place() const { return m_draft.locations[m_draft.doctors[3].locations[0]]; }
    // A location other than the doctor's.
    const LocationRecord &other() const
    {
        return m_draft.locations[m_draft.locations[0].id == place().id ? 1 : 0];
    }

    // Two weeks of a doctor at one of its locations (free on even hours, busy on odd ones), a
    // location's own schedule found by the dataset location ID it carries, and a schedule of
    // nobody in the dataset.
    std::map<std::string, std::string> twoWeeks() const
    {
        // Fourteen days of four hours make 56 slots, 28 in each file. Hours 10 and 12 are even and
        // thus free, 9 and 11 are busy. That leaves the doctor 28 free slots, the earliest on the
        // first day at 10:00.
        std::vector<json> first;
        std::vector<json> second;
        for (int d = 13; d >= 0; --d) { // unordered on purpose
            for (int hour = 9; hour < 13; ++hour) {
                const std::string id = "s" + std::to_string(d) + "-" + std::to_string(hour);
                const json link = { { "url", linkExtension },
                                    { "valueUrl", "https://book.example.org/?slot=" + id } };
                (d < 7 ? first : second)
                    .push_back(slot(id, "doc", firstDay + d * day + hour * 3600, hour % 2 ? "busy" : "free",
                                    json::array({ link })));
            }
        }
        second.push_back(
            slot("phone-only", "own", firstDay + 3600, "free",
                 json::array({ { { "url", phoneExtension }, { "valueString", "(555) 010-2000" } } })));
        second.push_back(slot("stranger", "nobody", firstDay, "free"));
        // The schedules show three outcomes of matching. "doc" resolves through the NPI of its
        // practitioner and of its location, so its slots go to both records; "own" resolves
        // through a location ID; "nobody" ends at a location with an identifier that matches
        // nothing. A reading of this feed therefore has slots for three records and counts one
        // unmatched schedule with one slot.
        return {
            { "slots-1.ndjson", lines(first) },
            { "slots-2.ndjson", lines(second) },
            { "schedules.ndjson",
              lines({ schedule("doc", { "Practitioner/pr1", "Location/here" }),
                      schedule("own", { "Location/ours" }), schedule("nobody", { "Location/elsewhere" }) }) },
            { "locations.ndjson",
              lines({ withNpi({}, "Location", "here", std::string(SlotRecordMatcher::npiSystem), place().npi),
                      withNpi({}, "Location", "ours", std::string(SlotRecordMatcher::locationIdSystem),
                              other().id),
                      withNpi({}, "Location", "elsewhere", "urn:other", "1") }) },
            { "people.ndjson",
              lines({ withNpi({}, "Practitioner", "pr1", std::string(SlotRecordMatcher::npiSystem),
                              doctor().npi) }) }
        };
    }

private slots:
    void readsTheFreeSlotsOfMatchedRecords()
    {
        QVERIFY(!doctor().npi.empty() && !place().npi.empty());
        ScriptedFeed feed;
        feed.serve(twoWeeks());
        const SlotRecordMatcher matcher(m_dataset);
        const SlotFeedReading reading = SlotFeedReader(feed.manifestUrl(), matcher).read({}, {});

        const std::vector<Slot> &mine = reading.slotsByRecord.at(doctor().id);
        QCOMPARE(mine.size(), size_t(14 * 2)); // the busy half is left out
        for (size_t i = 0; i < mine.size(); ++i) {
            QVERIFY(i == 0 || mine[i - 1].start < mine[i].start);
            QCOMPARE(mine[i].locationId, place().id);
            QCOMPARE(mine[i].serviceType, std::string("New patient visit"));
            QVERIFY(mine[i].bookingLink.starts_with("https://book.example.org/?slot="));
        }
        QCOMPARE(mine.front().start, firstDay + 10 * 3600);
        QCOMPARE(mine.front().end, firstDay + 10 * 3600 + 1200);
        QCOMPARE(reading.slotsByRecord.at(place().id).size(), mine.size()); // the location offers them too

        const std::vector<Slot> &own = reading.slotsByRecord.at(other().id);
        QCOMPARE(own.size(), size_t(1));
        QCOMPARE(own[0].bookingPhone, std::string("(555) 010-2000"));
        QVERIFY(own[0].bookingLink.empty());

        QCOMPARE(reading.unmatchedSchedules, size_t(1));
        QCOMPARE(reading.unmatchedSlots, size_t(1));
        QCOMPARE(reading.skippedLines, size_t(0));
    }

    // Only an https link is kept; the phone stays whatever the link.
    void keepsOnlyHttpsBookingLinks_data()
    {
        QTest::addColumn<QString>("link");
        QTest::addColumn<bool>("kept");
        QTest::newRow("https") << u"https://book.example.org/a?b=c"_s << true;
        QTest::newRow("javascript") << u"javascript:alert(1)"_s << false;
        QTest::newRow("file") << u"file:///etc/passwd"_s << false;
        QTest::newRow("data") << u"data:text/html,<b>x</b>"_s << false;
        QTest::newRow("http to another host") << u"http://book.example.org/a"_s << false;
        // The feed itself is read over http on loopback in this test, but that exception does not
        // extend to the booking links inside it.
        QTest::newRow("http on loopback") << u"http://127.0.0.1/a"_s << false;
        QTest::newRow("10 kB") << u"https://book.example.org/"_s + QString(10000, u'a') << false;
        QTest::newRow("markup") << u"https://book.example.org/<script>"_s << false;
    }

    void keepsOnlyHttpsBookingLinks()
    {
        QFETCH(QString, link);
        QFETCH(bool, kept);
        ScriptedFeed feed;
        // Both extensions sit on one slot, so each row also shows that a refused link costs
        // neither the slot nor its phone.
        const json extensions =
            json::array({ { { "url", linkExtension }, { "valueUrl", link.toStdString() } },
                          { { "url", phoneExtension }, { "valueString", "555\n<b>0100</b>" } } });
        feed.serve({ { "locations.ndjson", "" },
                     { "people.ndjson", "" },
                     { "schedules.ndjson", lines({ schedule("a", { "Location/x" }) }) },
                     { "slots-1.ndjson", lines({ slot("1", "a", firstDay, "free", extensions) }) },
                     { "slots-2.ndjson", "" } });
        json location = withNpi({}, "Location", "x", std::string(SlotRecordMatcher::locationIdSystem),
                                m_draft.locations[1].id);
        // Registered after serve(), this takes the place of the empty locations file. Without it
        // the schedule's actor would match no record, and the at() below would throw.
        feed.server.on("/locations.ndjson", test::ScriptedHttpServer::Response { 200, lines({ location }) });
        const SlotRecordMatcher matcher(m_dataset);
        const SlotFeedReading reading = SlotFeedReader(feed.manifestUrl(), matcher).read({}, {});
        const Slot &only = reading.slotsByRecord.at(m_draft.locations[1].id).at(0);
        QCOMPARE(only.bookingLink, kept ? link.toStdString() : std::string());
        QCOMPARE(only.bookingPhone, std::string("555 <b>0100</b>")); // one plain line, shown as text
    }

    // A Schedule's actor is found by NPI (doctors by their NPI, NPPES organisations as "L"+NPI)
    // or by the ID a FHIR import gave the record.
    void matchesImportedRecords_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("how");
        QTest::newRow("doctor by NPI") << u"nppes"_s << u"practitioner npi"_s;
        QTest::newRow("location by NPI") << u"nppes"_s << u"location npi"_s;
        QTest::newRow("doctor by FHIR ID") << u"fhir"_s << u"practitioner id"_s;
        QTest::newRow("doctor by role ID") << u"fhir"_s << u"role id"_s;
        QTest::newRow("location by FHIR ID") << u"fhir"_s << u"location id"_s;
    }

    void matchesImportedRecords()
    {
        QFETCH(QString, source);
        QFETCH(QString, how);
        const auto imported = source == u"nppes" ? test::ServiceFixture::importedFromNppes(20, 4)
                                                 : test::ServiceFixture::importedFromFhir(20, 4);
        const Dataset &dataset = imported->dataset();
        const bool doctor = how.startsWith(u"practitioner") || how.startsWith(u"role");
        const std::string expected(doctor ? dataset.doctors[2].id.view() : dataset.locations[1].id.view());
        // For "P-123" find() gives 1 and the rest is "123". An ID without a dash comes through
        // whole, since npos + 1 wraps around to 0.
        const std::string bareId = expected.substr(expected.find('-') + 1); // "P-<id>" → "<id>"
        std::string actor;
        // Both stay empty in the three rows that match by ID, so there the actor reference alone
        // has to lead to the record. In the NPI rows the reference is an arbitrary name, and only
        // the identifier of the resource listed here gives the match.
        std::vector<json> people;
        std::vector<json> places;
        if (how == u"practitioner npi") {
            actor = "Practitioner/someone";
            people.push_back(withNpi({}, "Practitioner", "someone", std::string(SlotRecordMatcher::npiSystem),
                                     std::string(dataset.doctors[2].npi)));
        } else if (how == u"location npi") {
            actor = "Location/somewhere";
            places.push_back(withNpi({}, "Location", "somewhere", std::string(SlotRecordMatcher::npiSystem),
                                     std::string(dataset.locations[1].npi)));
        } else if (how == u"practitioner id") {
            actor = "Practitioner/" + bareId;
        } else if (how == u"role id") {
            actor = "PractitionerRole/" + bareId;
        } else {
            actor = "Location/" + bareId;
        }
        ScriptedFeed feed;
        feed.serve({ { "locations.ndjson", lines(places) },
                     { "people.ndjson", lines(people) },
                     { "schedules.ndjson", lines({ schedule("a", { actor }) }) },
                     { "slots-1.ndjson", lines({ slot("1", "a", firstDay, "free") }) },
                     { "slots-2.ndjson", "" } });
        const SlotRecordMatcher matcher(dataset);
        const SlotFeedReading reading = SlotFeedReader(feed.manifestUrl(), matcher).read({}, {});
        QCOMPARE(reading.unmatchedSchedules, size_t(0));
        QCOMPARE(reading.slotsByRecord.size(), size_t(1));
        QCOMPARE(reading.slotsByRecord.begin()->first, expected);
    }

    // Each bound fails the read with a message that names it; a line too long is skipped.
    void boundsAHostileFeed_data()
    {
        QTest::addColumn<QString>("hostile");
        QTest::addColumn<QString>("message");
        QTest::newRow("manifest too large") << u"manifest"_s << u"an answer larger than 4096 bytes"_s;
        QTest::newRow("too many files") << u"outputs"_s << u"more than 3 files"_s;
        QTest::newRow("file too large") << u"file"_s << u"Slot file"_s;
        QTest::newRow("too many slots") << u"slots"_s << u"more than 20 free slots"_s;
        QTest::newRow("not a manifest") << u"not json"_s << u"not a $bulk-publish manifest"_s;
        QTest::newRow("file at a refused address") << u"address"_s << u"not an https URL"_s;
        QTest::newRow("redirect to another scheme") << u"redirect"_s << u"not followed"_s;
    }

    void boundsAHostileFeed()
    {
        QFETCH(QString, hostile);
        QFETCH(QString, message);
        SlotFeedLimits limits;
        limits.maxManifestBytes = 4096;
        limits.maxOutputFiles = 3;
        limits.maxFileBytes = 8192;
        limits.maxSlots = 20;
        std::vector<json> feedSlots;
        // 21 slots exceed the bound of 20 but take only about 3.4 kB of the 8192 bytes allowed, so
        // nothing but their number can fail. 200 slots take about 32 kB and exceed both bounds;
        // that row expects the message about the file.
        for (int i = 0; i < (hostile == u"slots" ? 21 : hostile == u"file" ? 200 : 1); ++i)
            feedSlots.push_back(slot(std::to_string(i), "a", firstDay + i * 3600, "free"));
        ScriptedFeed feed;
        // Listed by hand because the five default files would exceed the bound of three whatever
        // the row. Exactly three are accepted, and the "outputs" row adds a fourth entry for a
        // file already listed, so entries count and not distinct files.
        std::vector<std::pair<std::string, std::string>> outputs = { { "Location", "locations.ndjson" },
                                                                     { "Schedule", "schedules.ndjson" },
                                                                     { "Slot", "slots.ndjson" } };
        if (hostile == u"outputs")
            outputs.emplace_back("Slot", "slots.ndjson");
        feed.serve({ { "locations.ndjson",
                       lines({ withNpi({}, "Location", "x", std::string(SlotRecordMatcher::locationIdSystem),
                                       m_draft.locations[0].id) }) },
                     { "schedules.ndjson", lines({ schedule("a", { "Location/x" }) }) },
                     { "slots.ndjson", lines(feedSlots) } },
                   outputs);
        // This is valid JSON padded with 5000 spaces, above the bound of 4096, so nothing but its
        // size speaks against it.
        if (hostile == u"manifest")
            feed.server.on(
                "/$bulk-publish",
                test::ScriptedHttpServer::Response { 200, "{\"output\":[" + std::string(5000, ' ') + "]}" });
        if (hostile == u"not json")
            feed.server.on("/$bulk-publish",
                           test::ScriptedHttpServer::Response { 200, "<html>" + std::string(100, '[') });
        if (hostile == u"address")
            feed.server.on("/$bulk-publish",
                           test::ScriptedHttpServer::Response {
                               200,
                               json { { "output",
                                        json::array({ { { "type", "Slot" },
                                                        { "url", "http://example.org/s.ndjson" } } }) } }
                                   .dump() });
        // The URL in the manifest is acceptable here. The refused scheme turns up only in the
        // server's answer, so the address check has to cover redirect targets too.
        if (hostile == u"redirect")
            feed.server.on("/slots.ndjson",
                           test::ScriptedHttpServer::Response {
                               302, "", "text/plain", {}, { { "Location", "ftp://127.0.0.1/s" } } });
        const SlotRecordMatcher matcher(m_dataset);
        // Only std::runtime_error is caught, so each bound has to be reported as one. The
        // exceptions of nlohmann::json derive from std::exception directly and would escape this
        // handler, which matters for the row that answers with HTML.
        try {
            SlotFeedReader(feed.manifestUrl(), matcher, limits).read({}, {});
            QFAIL("the feed was read");
        } catch (const std::runtime_error &error) {
            QVERIFY2(QString::fromStdString(error.what()).contains(message), error.what());
        }
    }

    void skipsLinesBeyondTheBound()
    {
        SlotFeedLimits limits;
        limits.maxLineBytes = 1024;
        json big = slot("big", "a", firstDay, "free");
        big["comment"] = std::string(2000, 'x');
        ScriptedFeed feed;
        feed.serve({ { "locations.ndjson",
                       lines({ withNpi({}, "Location", "x", std::string(SlotRecordMatcher::locationIdSystem),
                                       m_draft.locations[0].id) }) },
                     { "people.ndjson", "" },
                     { "schedules.ndjson", lines({ schedule("a", { "Location/x" }) }) },
                     { "slots-1.ndjson",
                       lines({ big, slot("small", "a", firstDay, "free") }) + std::string(200, '[') + "\n" },
                     { "slots-2.ndjson", "" } });
        const SlotRecordMatcher matcher(m_dataset);
        const SlotFeedReading reading = SlotFeedReader(feed.manifestUrl(), matcher, limits).read({}, {});
        // One skipped line is "big", whose comment alone has 2000 characters against a bound of
        // 1024. The other is the run of 200 brackets, which fits the bound but is not complete
        // JSON. The slot between them is still read, so a bad line does not end the file.
        QCOMPARE(reading.skippedLines, size_t(2));
        QCOMPARE(reading.freeSlots, size_t(1));
    }

    // A local manifest names its files by paths next to it, never outside its folder.
    void readsALocalManifest()
    {
        QTemporaryDir folder;
        const std::string root = folder.path().toStdString();
        // The unnamed stream is closed at the end of the statement, so the text is written before
        // anything reads it. Opening truncates the file, which lets the manifest be written anew
        // for each case.
        const auto write = [&](const std::string &name, const std::string &text) {
            std::ofstream(root + "/" + name) << text;
        };
        write("locations.ndjson",
              lines({ withNpi({}, "Location", "x", std::string(SlotRecordMatcher::locationIdSystem),
                              m_draft.locations[0].id) }));
        write("schedules.ndjson", lines({ schedule("a", { "Location/x" }) }));
        write("slots.ndjson", lines({ slot("1", "a", firstDay, "free") }));
        const auto manifest = [&](const std::string &slotFile) {
            write("$bulk-publish",
                  json { { "output",
                           json::array({ { { "type", "Location" }, { "url", "locations.ndjson" } },
                                         { { "type", "Schedule" }, { "url", "schedules.ndjson" } },
                                         { { "type", "Slot" }, { "url", slotFile } } }) } }
                      .dump());
        };
        const SlotRecordMatcher matcher(m_dataset);
        // One reader serves all three manifests. It is built before the first of them exists, so
        // the file has to be opened by each read() and not by the constructor.
        const SlotFeedReader reader(root + "/$bulk-publish", matcher);
        manifest("slots.ndjson");
        QCOMPARE(reader.read({}, {}).freeSlots, size_t(1));
        for (const std::string outside : { "../slots.ndjson", "/etc/passwd" }) {
            manifest(outside);
            QVERIFY_THROWS_EXCEPTION(std::runtime_error, reader.read({}, {}));
        }
    }

    // The second poll asks with the validators of the first answer; a 304 keeps the slots, and the
    // next poll waits for max-age but never less than a minute.
    void pollsConditionally_data()
    {
        QTest::addColumn<QString>("cacheControl");
        QTest::addColumn<int>("interval");
        QTest::newRow("max-age beyond a minute") << u"public, max-age=300"_s << 300;
        QTest::newRow("max-age=0") << u"max-age=0"_s << 60;
        QTest::newRow("none") << QString() << 60;
    }

    void pollsConditionally()
    {
        QFETCH(QString, cacheControl);
        QFETCH(int, interval);
        ScriptedFeed feed;
        feed.serve(twoWeeks());
        json body = { { "output", json::array() } };
        for (const auto &[type, name] : ScriptedFeed::defaultOutputs())
            body["output"].push_back({ { "type", type }, { "url", feed.url(name) } });
        // Replaces the fixed route of serve(), because the answer now depends on the request: the
        // tag handed out before gets a 304 without a body, anything else the full manifest. Body
        // and cacheControl are captured by reference and must live until the last poll.
        feed.server.on("/$bulk-publish", [&](const test::ScriptedHttpServer::RecordedRequest &request) {
            std::vector<std::pair<std::string, std::string>> headers = {
                { "ETag", "\"v1\"" }, { "Last-Modified", "Tue, 01 Jan 2030 00:00:00 GMT" }
            };
            if (!cacheControl.isEmpty())
                headers.emplace_back("Cache-Control", cacheControl.toStdString());
            if (request.header("if-none-match") == "\"v1\"")
                return test::ScriptedHttpServer::Response { 304, "", "application/json", {}, headers };
            return test::ScriptedHttpServer::Response { 200, body.dump(), "application/json", {}, headers };
        });
        const SlotRecordMatcher matcher(m_dataset);
        std::vector<std::string> log;
        SlotFeed slotFeed(SlotFeedReader(feed.manifestUrl(), matcher),
                          [&](const std::string &line) { log.push_back(line); });

        // poll() sets the next time from a clock reading somewhere inside the call. Times taken
        // before and after it bracket that moment, so the interval can be checked without waiting:
        // with max-age=300 the next poll lies between 300 seconds after the one and 300 seconds
        // after the other.
        const auto before = std::chrono::steady_clock::now();
        const auto first = slotFeed.poll({});
        QVERIFY(first && first->contains(doctor().id));
        QVERIFY(slotFeed.nextPoll() >= before + std::chrono::seconds(interval));
        QVERIFY(slotFeed.nextPoll() <= std::chrono::steady_clock::now() + std::chrono::seconds(interval));
        QVERIFY(QString::fromStdString(log.back()).contains(u"schedules and 1 slots match no record"));

        feed.server.clearRequests();
        QVERIFY(!slotFeed.poll({})); // unchanged: the slots handed over before stand
        const auto asked = feed.server.requests();
        QCOMPARE(asked.size(), size_t(1)); // no NDJSON file read again
        QCOMPARE(asked[0].header("if-none-match"), std::string("\"v1\""));
        QCOMPARE(asked[0].header("if-modified-since"), std::string("Tue, 01 Jan 2030 00:00:00 GMT"));
        QVERIFY(slotFeed.status().lastSuccess);
        // poll() returns nothing after a failure too, as anOutageKeepsTheLastSlots() shows. The
        // empty lastError is what tells an unchanged feed from a failed one.
        QVERIFY(slotFeed.status().lastError.empty());
    }

    // An outage keeps the slots of the last good poll, and /healthz says when the feed last
    // succeeded and what failed since.
    void anOutageKeepsTheLastSlots()
    {
        ScriptedFeed feed;
        feed.serve(twoWeeks());
        const SlotRecordMatcher matcher(m_dataset);
        SlotBook book;
        // The query holds a marker word that /healthz must not repeat, neither in the source nor
        // in an error text that quotes the address.
        SlotFeed slotFeed(SlotFeedReader(feed.manifestUrl() + "?key=secret", matcher),
                          [](const std::string &) {});
        book.replaceFeed(0, *slotFeed.poll({}));
        const auto succeeded = slotFeed.status().lastSuccess;
        QVERIFY(succeeded);

        feed.server.goDown();
        // A failed poll returns nothing, so there is nothing to pass to replaceFeed(), and the
        // book keeps what the first poll put there: the 28 free slots of the doctor.
        QVERIFY(!slotFeed.poll({}));
        QCOMPARE(book.slotsBetween(doctor().id, firstDay, firstDay + 14 * day).size(), size_t(28));
        QCOMPARE(slotFeed.status().lastSuccess, succeeded);
        QVERIFY(!slotFeed.status().lastError.empty());

        ServerSettings settings = test::ServiceFixture::smallSettings();
        // Asks for the status at each call instead of copying it once. The lambda holds slotFeed
        // by reference, which works because slotFeed is declared before the service and so
        // outlives it.
        settings.slotFeeds = [&] { return std::vector<SlotFeedStatus> { slotFeed.status() }; };
        test::ServiceFixture service(m_draft, settings);
        const json health = json::parse(service.get(u"/healthz"_s).body);
        QCOMPARE(health["status"], "ok");
        const json &reported = health["slotFeeds"][0];
        QCOMPARE(reported["source"], feed.manifestUrl()); // without the query and its key
        QCOMPARE(reported["lastSuccess"], isoUtc(*succeeded));
        QVERIFY(reported["lastError"].get<std::string>().find("cannot read") != std::string::npos);
        QVERIFY(health.dump().find("secret") == std::string::npos);

        // A service that reads no feed answers as it did before feeds were read.
        test::ServiceFixture plain(m_draft, test::ServiceFixture::smallSettings());
        QVERIFY(!json::parse(plain.get(u"/healthz"_s).body).contains("slotFeeds"));
    }

    // The poller reads every feed at once when started, hands each one's slots over by its index,
    // and stops at once.
    void pollerDeliversEachFeedAndStops()
    {
        ScriptedFeed feed;
        feed.serve(twoWeeks());
        // The delivery callback and the test share the map, so both take this lock. The two are
        // declared before the poller and so destroyed after it, which keeps them valid for its
        // callbacks.
        std::mutex mutex;
        std::map<size_t, size_t> delivered; // feed → records
        // The first source does not exist, so the good one has index 1. Its delivery also shows
        // that a failing feed neither holds up the next one nor shifts its index.
        SlotFeedPoller poller(
            m_dataset, { "/nonexistent/$bulk-publish", feed.manifestUrl() },
            [&](size_t index, SlotsByRecord given) {
                std::lock_guard lock(mutex);
                delivered[index] = given.size();
            },
            [](const std::string &) {});
        poller.start();
        // QTRY_VERIFY evaluates its argument repeatedly until it holds or time runs out. Taking
        // the lock inside the lambda frees it between the attempts, so the poller can deliver in
        // the meantime.
        QTRY_VERIFY([&] {
            std::lock_guard lock(mutex);
            return delivered.contains(1);
        }());
        const auto statuses = poller.statuses();
        QCOMPARE(statuses.size(), size_t(2));
        QVERIFY(!statuses[0].lastError.empty());
        QVERIFY(statuses[1].lastSuccess);
        // A failed read delivers nothing at all. An empty map would be a delivery too, and a
        // receiver that replaces its slots would lose the old ones.
        QVERIFY(!delivered.contains(0));
        QCOMPARE(delivered[1], size_t(3));
        // The answers of serve() carry no Cache-Control, so the feed's next poll is a minute away.
        // Finishing in under five seconds means that stop() breaks off that wait.
        QElapsedTimer timer;
        timer.start();
        poller.stop();
        QVERIFY(timer.elapsed() < 5000);
    }

    void parsesIsoInstants_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("seconds"); // -1: refused
        QTest::newRow("UTC") << u"2030-01-01T00:00:00Z"_s << qint64(firstDay);
        QTest::newRow("fraction") << u"2030-01-01T00:00:00.125Z"_s << qint64(firstDay);
        // 19:00 on the day before, five hours behind UTC, is midnight UTC. In the next row 05:30
        // less an offset of 5:30 gives the same instant.
        QTest::newRow("hour offset") << u"2029-12-31T19:00:00-05"_s << qint64(firstDay);
        QTest::newRow("offset with colon") << u"2030-01-01T05:30:00+05:30"_s << qint64(firstDay);
        QTest::newRow("no seconds") << u"2030-01-01T00:00Z"_s << qint64(firstDay);
        // Without an offset the text does not fix an instant, so it is refused rather than taken
        // as UTC or local time.
        QTest::newRow("no offset") << u"2030-01-01T00:00:00"_s << qint64(-1);
        QTest::newRow("no such day") << u"2030-02-30T00:00:00Z"_s << qint64(-1);
        QTest::newRow("trailing text") << u"2030-01-01T00:00:00Zjunk"_s << qint64(-1);
        QTest::newRow("date only") << u"2030-01-01"_s << qint64(-1);
    }

    void parsesIsoInstants()
    {
        QFETCH(QString, text);
        QFETCH(qint64, seconds);
        const auto parsed = parseIsoInstant(text.toStdString());
        QCOMPARE(parsed ? qint64(parsed->time_since_epoch().count()) : qint64(-1), seconds);
    }
};

QTEST_GUILESS_MAIN(SlotFeedsTest)
#include "tst_SlotFeeds.moc"
