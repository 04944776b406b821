// Appointment slots in the service's answers: the demo's slots agree with its soonest times, the
// slots endpoint is bounded, ordered and refuses bad requests, and a feed's slots decide a doctor's
// soonest time, open scheduling and place in the soonest order.
#include "ServiceFixture.h"

#include "time/PacificTime.h"

#include <QtTest>

#include <nlohmann/json.hpp>

using namespace vozurive;
using namespace vozurive::test;
using service::Slot;
using service::SlotsByRecord;

namespace {

// Any status other than the expected one logs the path and body and yields a null JSON value, so
// the failure surfaces in the caller's own checks instead of being asserted here.
nlohmann::json answerOf(const ServiceFixture &service, const QString &path, int status = 200)
{
    const auto reply = service.get(path);
    if (reply.status != status)
        qWarning() << path << reply.status << QString::fromStdString(reply.body);
    return reply.status == status ? nlohmann::json::parse(reply.body) : nlohmann::json();
}

// Floored to whole seconds, the unit that iso() takes, so expected times can be compared with the
// answers as exact text.
std::int64_t nowSeconds()
{
    return std::chrono::floor<std::chrono::seconds>(std::chrono::system_clock::now())
        .time_since_epoch()
        .count();
}

std::string iso(std::int64_t seconds)
{
    return service::isoUtc(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
}

// Each slot lasts 1800 seconds, half an hour. The location stays unset; a test that asks by
// location has to fill it in itself.
Slot slotAt(std::int64_t start, bool free, std::string link = {}, std::string phone = {})
{
    Slot slot;
    slot.start = start;
    slot.end = start + 1800;
    slot.free = free;
    slot.bookingLink = std::move(link);
    slot.bookingPhone = std::move(phone);
    return slot;
}

} // namespace

// One fixture, built before the first test, serves them all, so a test may change only the slot
// feed, which cleanup() resets.
class tst_Slots : public QObject
{
    Q_OBJECT

    std::unique_ptr<ServiceFixture> m_service;

    // Gives the first match in dataset order, as a reference into the fixture's dataset, so
    // callers can tell two doctors apart by address. With no match qFatal ends the run, which is
    // why nothing is returned after the loop.
    const service::ImageDoctor &doctorWhere(const std::function<bool(const service::ImageDoctor &)> &pass)
    {
        for (const auto &doctor : m_service->dataset().doctors) {
            if (pass(doctor))
                return doctor;
        }
        qFatal("no such doctor in the dataset");
    }

private Q_SLOTS:
    void initTestCase() { m_service = std::make_unique<ServiceFixture>(120, 20); }
    // Runs after each test function and data row. Replacing feed 0 with an empty one keeps a
    // test's slots from deciding the soonest times seen by the next.
    void cleanup() { m_service->server().slotBook().replaceFeed(0, {}); }

    void demoSlotsAgreeWithTheSoonestTimes()
    {
        // The dataset was saved and loaded: a generated file keeps its demo slots.
        QVERIFY(m_service->dataset().generated);
        int withSoonest = 0;
        for (size_t i = 0; i < 40; ++i) {
            const auto &doctor = m_service->dataset().doctors[i];
            const QString id = QString::fromStdString(std::string(doctor.id));
            const auto detail = answerOf(*m_service, "/api/v1/vozurive/detail?ID=" + id);
            // 60 is the longest period the endpoint accepts (61 is refused in badRequests), which
            // gives the soonest time the best chance of lying inside it.
            const auto answer = answerOf(*m_service, "/api/v1/vozurive/slots?ID=" + id + "&days=60");
            QVERIFY(answer["id_type"] == "doctor");
            QVERIFY(answer["days"] == 60);
            const auto &soonest = detail["detail"]["soonest_new_patient"];
            if (soonest.is_null()) {
                QVERIFY2(answer["slots"].empty(), std::string(doctor.id).c_str()); // takes no new patients
                continue;
            }
            ++withSoonest;
            QVERIFY(!answer["slots"].empty());
            const auto &first = answer["slots"][0];
            QVERIFY(first["start"] == soonest);
            const std::string locationPhone(
                m_service->dataset()
                    .locations[*m_service->dataset().findLocation(first["location_id"].get<std::string>())]
                    .details()
                    .phone);
            // A doctor's own phone takes precedence; the phone of the slot's location is expected
            // only when the doctor has none.
            const std::string_view providerPhone = doctor.details().providerPhone;
            QCOMPARE(first["booking_phone"].get<std::string>(),
                     providerPhone.empty() ? locationPhone : std::string(providerPhone));
            for (const auto &slot : answer["slots"]) {
                QVERIFY(!slot.contains("booking_link"));
                // Both are JSON strings, compared as text; for UTC times in one ISO format that is
                // also the order in time.
                QVERIFY(slot["start"] < slot["end"]);
                QVERIFY(slot.contains("location_name"));
            }
        }
        // Without this count the test would pass even if every doctor had a null soonest time and
        // the loop checked no slots.
        QVERIFY(withSoonest > 10);
    }

    void badRequests_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("status");
        // 0 and 61 lie just outside the accepted range, whose upper end, 60, the demo test uses
        // successfully.
        QTest::newRow("days 0") << "ID=5990&days=0" << 400;
        QTest::newRow("days 61") << "ID=5990&days=61" << 400;
        QTest::newRow("days text") << "ID=5990&days=soon" << 400;
        QTest::newRow("days fraction") << "ID=5990&days=1.5" << 400;
        QTest::newRow("no ID") << "days=3" << 400;
        QTest::newRow("unknown name") << "ID=5990&when=1" << 400;
        // A well-formed request for a record that does not exist gets 404, unlike the malformed
        // ones above.
        QTest::newRow("unknown ID") << "ID=nobody" << 404;
    }

    void badRequests()
    {
        QFETCH(QString, query);
        QFETCH(int, status);
        const auto reply = m_service->get("/api/v1/vozurive/slots?" + query);
        QCOMPARE(reply.status, status);
        QCOMPARE(reply.contentType, std::string("application/json"));
        // An error is JSON too, and its body repeats the HTTP status as a number.
        QVERIFY(nlohmann::json::parse(reply.body)["status"] == status);
    }

    void feedSlotsDecideSoonestAndOpenScheduling()
    {
        // Starting without open scheduling means that a true value later can only come from the
        // feed. The location list must not be empty because its front is read below.
        const auto &doctor = doctorWhere([](const service::ImageDoctor &d) {
            return !d.has(service::DoctorFlag::openScheduling) && d.soonestDays && !d.locations.empty();
        });
        // It must be another doctor, since the feed is keyed by doctor id, and one without open
        // scheduling, so that the flag staying false means something.
        const auto &phoned = doctorWhere([&](const service::ImageDoctor &d) {
            return &d != &doctor && d.soonestDays && !d.has(service::DoctorFlag::openScheduling);
        });
        const std::string location(m_service->dataset().locations[doctor.locations.front()].id);
        const std::int64_t now = nowSeconds();
        SlotsByRecord feed;
        auto &own = feed[std::string(doctor.id)];
        // Free and earliest of all, so it would become the soonest time if slots already begun
        // were counted.
        own.push_back(slotAt(now - 600, true, "https://book.example.org/begun")); // has begun
        // Earlier than the expected soonest slot but taken, so it must be neither listed nor
        // counted.
        own.push_back(slotAt(now + 1800, false, "https://book.example.org/busy"));
        own.push_back(slotAt(now + 3600, true, "https://book.example.org/a?slot=1"));
        // An unacceptable link costs the slot only its link: it is still listed, with its phone.
        own.push_back(slotAt(now + 7200, true, "javascript:alert(1)", "5105550100"));
        own.push_back(slotAt(now + 9000, true, "http://book.example.org/plain"));
        // Twenty days ahead, beyond the 14 days requested below.
        own.push_back(slotAt(now + 20 * 86400, true, "https://book.example.org/late"));
        for (Slot &slot : own)
            slot.locationId = location;
        feed[std::string(phoned.id)] = { slotAt(now + 5400, true, {}, "5105550199") };
        m_service->server().slotBook().replaceFeed(0, feed);

        const QString id = QString::fromStdString(std::string(doctor.id));
        const auto detail = answerOf(*m_service, "/api/v1/vozurive/detail?ID=" + id)["detail"];
        QCOMPARE(detail["soonest_new_patient"].get<std::string>(), iso(now + 3600));
        QVERIFY(detail["open_scheduling"] == true);
        QVERIFY(detail["flags"]["open_scheduling"] == true);
        // Only booking phones: the directory's flags stay.
        const auto phonedDetail = answerOf(*m_service,
                                           "/api/v1/vozurive/detail?ID="
                                               + QString::fromStdString(std::string(phoned.id)))["detail"];
        QCOMPARE(phonedDetail["soonest_new_patient"].get<std::string>(), iso(now + 5400));
        QVERIFY(phonedDetail["open_scheduling"] == false);

        // The endpoint: free ones not begun within the days, ordered, https links only.
        const auto answer = answerOf(*m_service, "/api/v1/vozurive/slots?ID=" + id + "&days=14");
        std::vector<std::string> starts;
        std::vector<std::string> links;
        for (const auto &slot : answer["slots"]) {
            starts.push_back(slot["start"]);
            // The empty default for a missing link keeps links and starts at matching indexes.
            links.push_back(slot.value("booking_link", ""));
        }
        QVERIFY(std::is_sorted(starts.begin(), starts.end()));
        QVERIFY(std::find(starts.begin(), starts.end(), iso(now - 600)) == starts.end());
        QVERIFY(std::find(starts.begin(), starts.end(), iso(now + 1800)) == starts.end());
        QVERIFY(std::find(starts.begin(), starts.end(), iso(now + 20 * 86400)) == starts.end());
        // Of the six slots fed, those at 3600, 7200 and 9000 seconds remain, and the checks below
        // index them as 0, 1 and 2.
        QCOMPARE(starts.front(), iso(now + 3600));
        QCOMPARE(links.front(), std::string("https://book.example.org/a?slot=1"));
        QCOMPARE(answer["slots"][0]["location_id"].get<std::string>(), location);
        QCOMPARE(answer["slots"][1]["start"].get<std::string>(), iso(now + 7200));
        QVERIFY(!answer["slots"][1].contains("booking_link"));
        QVERIFY(answer["slots"][1]["booking_phone"] == "5105550100");
        QVERIFY(!answer["slots"][2].contains("booking_link"));
        // The slot at twenty days does not set this, as it lies outside the requested period.
        QVERIFY(answer["more"] == false);

        // The location's slots hold those of its doctors held at it.
        const auto atLocation =
            answerOf(*m_service, "/api/v1/vozurive/slots?ID=" + QString::fromStdString(location));
        QVERIFY(atLocation["id_type"] == "location");
        QCOMPARE(atLocation["slots"][0]["start"].get<std::string>(), iso(now + 3600));

        // The soonest order follows: both come before every demo doctor (whose soonest is a day or
        // more away), the sooner first.
        const auto search = answerOf(
            *m_service, "/api/v1/vozurive/doctors?sort_by_code=APP&max_radius_miles=5000&max_rows=5");
        QVERIFY(search.contains("matches"));
        QCOMPARE(search["matches"][0]["provider_id"].get<std::string>(), std::string(doctor.id));
        QCOMPARE(search["matches"][0]["calculated_soonest"]["soonest_new_patient"].get<std::string>(),
                 iso(now + 3600));
        QVERIFY(search["matches"][0]["open_scheduling"] == true);
        // The slot at 5400 seconds puts this doctor right behind the one at 3600, so a slot with
        // only a phone counts for the order too.
        QCOMPARE(search["matches"][1]["provider_id"].get<std::string>(), std::string(phoned.id));
    }

    void boundedWithMore()
    {
        const auto &doctor = m_service->dataset().doctors.front();
        const std::int64_t now = nowSeconds();
        SlotsByRecord feed;
        // The last slot starts at 60 + 699 * 600 = 419460 seconds, under five days ahead, so the
        // 500 below comes from the cap on rows and not from the period.
        for (int i = 0; i < 700; ++i)
            feed[std::string(doctor.id)].push_back(
                slotAt(now + 60 + i * 600, true, "https://book.example.org/" + std::to_string(i)));
        m_service->server().slotBook().replaceFeed(0, feed);
        const auto answer = answerOf(
            *m_service, "/api/v1/vozurive/slots?ID=" + QString::fromStdString(std::string(doctor.id)));
        QCOMPARE(answer["slots"].size(), size_t(500));
        QVERIFY(answer["more"] == true);
        // The request names no days, so this is the default period.
        QVERIFY(answer["days"] == 14);
        QCOMPARE(answer["slots"][0]["start"].get<std::string>(), iso(now + 60));
    }
};

QTEST_GUILESS_MAIN(tst_Slots)
#include "tst_Slots.moc"
