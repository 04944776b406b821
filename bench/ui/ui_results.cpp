// Measures the doctors panel with an answer of 1,000 matches from a scripted server, on the
// offscreen platform: the time from the answer having been read to the first cards painted, the
// longest time the UI thread was busy without a break from the answer's arrival to the first cards
// painted, the cards built at each step while the whole list is scrolled through, and the peak memory.

#include "SearchOptionsAnswer.h"
#include "core/log/CustomLogger.h"
#include "core/options/SearchOptions.h"
#include "core/services/NetworkManager.h"
#include "core/settings/AppSettings.h"
#include "support/ParsedJson.h"
#include "support/ScriptedHttpServer.h"
#include "ui/app/AppContext.h"
#include "ui/search/SearchTypeaheadWidget.h"
#include "ui/search/VozuriveWidget.h"
#include "ui/widgets/LazyCardList.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <sys/resource.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

constexpr int matchCount = 1000;
constexpr int runs = 7;
// No single stretch of UI-thread work from the answer's arrival to the first cards painted should
// hold the event loop longer than one frame.
constexpr double stallGoalMs = 16;

Json doctor(int i)
{
    const std::string id = std::to_string(i);
    return { { "provider_id", "P-" + id },
             { "npi", "10000" + id },
             { "name", "Doctor Number " + id + ", MD" },
             { "distance", 0.5 + i / 20.0 },
             { "urls", { { "website_url", "https://care.example.org/doctors/" + id } } },
             { "rating", { { "average", 3.5 + (i % 4) / 2.0 }, { "count", 10 + i } } },
             { "specialties", { "Cardiology", "Family Medicine", "Internal Medicine" } },
             { "languages", { "English", "Spanish" } },
             { "insurances", { "Medicare", "Aetna" } },
             { "on_my_careteam", i % 7 == 0 ? 1 : 0 },
             { "calculated_soonest", { { "soonest_new_patient", "2024-07-15T17:30:00Z" } } },
             { "address",
               { { "location_name", "Harbor Clinic " + id },
                 { "address", "100 Ocean Blvd, Long Beach, CA 90802" },
                 { "address_line1", "100 Ocean Blvd" },
                 { "city", "Long Beach" },
                 { "state_code", "CA" },
                 { "zip_code", "90802" },
                 { "location_directions", "https://maps.example.org/?q=100+Ocean+Blvd" },
                 { "location_id", "L-" + id } } },
             { "contact_info", { { "phone_number", "562-555-0100" } } },
             { "accept_new_patients", i % 2 == 0 },
             { "open_scheduling", i % 3 == 0 },
             { "video_visits", i % 5 == 0 },
             { "is_pcp", i % 2 == 1 },
             { "is_specialist", i % 2 == 0 },
             { "uses_health_systems_emr", i % 4 == 0 } };
}

std::string answerBody()
{
    Json matches = Json::array();
    for (int i = 0; i < matchCount; ++i)
        matches.push_back(doctor(i));
    return Json {
        { "matches", matches },
        { "duration", "5 ms" },
        { "search_type", "doctors" },
        { "criteria",
          { { "sort_by_code", "D" }, { "sort_description", "Distance" }, { "max_radius_miles", 25 } } },
        { "filter_counts", Json::array() }
    }.dump();
}

// Resident memory now, which unlike the peak goes down again when cards are released.
double residentMiB()
{
    std::ifstream statm("/proc/self/statm");
    long size = 0;
    long resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

long peakMemoryKiB()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// Notes when the first card of the list is painted.
class FirstPaint : public QObject
{
public:
    explicit FirstPaint(LazyCardList *list)
        : m_list(list)
    { }
    qint64 paintedAt = -1;
    QElapsedTimer *clock = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (paintedAt < 0 && event->type() == QEvent::Paint && m_list->count() > 0
            && watched == m_list->cardAt(0))
            paintedAt = clock->nsecsElapsed();
        return false;
    }

private:
    LazyCardList *m_list;
};

// Ticks every millisecond on the UI thread and keeps when each tick ran: a long gap between two
// ticks is a stretch during which the event loop could not run anything else.
class TickRecorder
{
public:
    explicit TickRecorder(const QElapsedTimer &clock)
        : m_clock(clock)
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { m_ticks.push_back(m_clock.nsecsElapsed()); });
    }

    void start()
    {
        m_ticks.clear();
        m_timer.start();
    }
    void stop() { m_timer.stop(); }
    bool tickedAfter(qint64 at) const { return !m_ticks.empty() && m_ticks.back() > at; }

    // The longest gap in ms from `from` through the ticks to the first tick after `to`: the longest
    // the event loop was held at once between the two moments (the stretch holding `to` included).
    double longestGapMs(qint64 from, qint64 to) const
    {
        qint64 previous = from;
        qint64 longest = 0;
        for (const qint64 tick : m_ticks) {
            if (tick <= from)
                continue;
            longest = std::max(longest, tick - previous);
            previous = tick;
            if (tick > to)
                break;
        }
        return longest / 1e6;
    }

private:
    const QElapsedTimer &m_clock;
    QTimer m_timer;
    std::vector<qint64> m_ticks;
};

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Scrolls through the whole list a viewport at a time, painting each step, and prints what that
// cost in time, cards and resident memory.
void scrollThroughEveryCard(LazyCardList *list)
{
    const double firstScreenMiB = residentMiB();
    QScrollBar *bar = list->verticalScrollBar();
    QElapsedTimer scrolling;
    scrolling.start();
    int steps = 0;
    int largestStep = 0;
    int previous = list->builtCount();
    QString trail;
    while (bar->value() < bar->maximum()) {
        bar->setValue(bar->value() + list->viewport()->height());
        list->viewport()->repaint();
        // What the event loop does between two scroll events: released cards go.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ++steps;
        const int built = list->builtCount();
        largestStep = std::max(largestStep, built - previous);
        trail += u" %1"_s.arg(list->liveCount());
        previous = built;
    }
    const double scrollMs = scrolling.nsecsElapsed() / 1e6;
    std::printf("cards existing after each step of one viewport (%d px):%s\n", list->viewport()->height(),
                qPrintable(trail));
    std::printf("scrolled through %d matches in %d steps: %.1f ms (%.2f ms per step), at most %d cards built "
                "in one step, %d cards in all\n",
                matchCount, steps, scrollMs, scrollMs / std::max(steps, 1), largestStep, list->builtCount());
    const double scrolledMiB = residentMiB();
    std::printf(
        "resident memory after scrolling through every card / with the first screen shown: %.1f / %.1f "
        "MiB = %.2f (goal 1.5)\n",
        scrolledMiB, firstScreenMiB, scrolledMiB / firstScreenMiB);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // The panel's log lines would only measure the terminal and are dropped, errors excepted; the time
    // the answer was read is taken from the "Found … doctor matches" line, written right after reading
    // and before any card is built.
    QElapsedTimer clock;
    qint64 readAt = -1;
    CustomLogger::setSink([&](const QString &entry) {
        if (entry.contains(QLatin1String("Found ")) && entry.contains(QLatin1String(" doctor matches")))
            readAt = clock.nsecsElapsed();
        else if (entry.contains(QLatin1String("error")))
            std::fprintf(stderr, "%s\n", qPrintable(entry));
    });

    test::ScriptedHttpServer server;
    const std::string body = answerBody();
    server.on("/api/v1/vozurive/doctors",
              test::ScriptedHttpServer::Response { 200, body, "application/json", {} });
    NetworkManager http;
    // The search's reply has finished: its bytes have all arrived. The manager tells before the
    // request's own continuation runs, so the reading starts after this moment.
    qint64 arrivedAt = -1;
    QObject::connect(&http, &QNetworkAccessManager::finished, [&](QNetworkReply *reply) {
        if (arrivedAt < 0 && reply->url().path().endsWith(u"/doctors"_s))
            arrivedAt = clock.nsecsElapsed();
    });
    TickRecorder ticks(clock);
    AppSettings settings { QString() };
    AppContext context;
    settings.setServiceUrl(server.baseUrl());
    context.settings = &settings;
    context.http = &http;
    const auto options = std::make_shared<const SearchOptions>(
        SearchOptionsForType::fromJson(test::parsed(bench::searchOptionsAnswer())),
        SearchOptionsForType::fromJson(test::parsed(bench::searchOptionsAnswer())));
    std::printf("answer: %d doctor matches, %.2f MB\n", matchCount, body.size() / 1e6);
    const long baseline = peakMemoryKiB();

    std::vector<double> readToPainted;
    std::vector<double> arrivalToRead;
    std::vector<double> stalls;
    int cardsAtFirstPaint = 0;
    for (int run = 0; run < runs; ++run) {
        auto panel = std::make_unique<VozuriveWidget>(VozuriveType::doctors, context, options,
                                                      ProfileImageType::square);
        panel->resize(480, 800);
        panel->show();
        if (!QTest::qWaitForWindowExposed(panel.get()))
            qFatal("the panel is not shown");
        FirstPaint firstPaint(panel->resultList());
        firstPaint.clock = &clock;
        application.installEventFilter(&firstPaint);
        QSignalSpy finished(panel.get(), &VozuriveWidget::searchFinished);
        clock.start();
        readAt = arrivedAt = -1;
        ticks.start();
        panel->typeahead()->lineEdit()->setText(u"doctor"_s);
        QTest::keyClick(panel->typeahead()->lineEdit(), Qt::Key_Return);
        QElapsedTimer deadline;
        deadline.start();
        while (firstPaint.paintedAt < 0) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (deadline.elapsed() > 30000) {
                std::fprintf(stderr, "no card painted: %d searches finished, %d cards built, read at %lld\n",
                             int(finished.count()), panel->resultList()->builtCount(), readAt);
                return 1;
            }
        }
        application.removeEventFilter(&firstPaint);
        // The stretch that painted the first cards counts up to the next tick after it.
        while (!ticks.tickedAfter(firstPaint.paintedAt))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        ticks.stop();
        if (arrivedAt < 0) {
            std::fprintf(stderr, "the search's reply was not seen finishing\n");
            return 1;
        }
        stalls.push_back(ticks.longestGapMs(arrivedAt, firstPaint.paintedAt));
        readToPainted.push_back((firstPaint.paintedAt - readAt) / 1e6);
        arrivalToRead.push_back((readAt - arrivedAt) / 1e6);
        cardsAtFirstPaint = panel->resultList()->builtCount();
        // Memory is compared in the first run, before later runs have grown the heap.
        if (run == 0)
            scrollThroughEveryCard(panel->resultList());
    }
    std::printf("answer arrived -> read (parse and typed reading), median of %d: %.2f ms\n", runs,
                median(arrivalToRead));
    std::printf(
        "answer read -> first cards painted, median of %d: %.2f ms (min %.2f, max %.2f; goal 16 ms)\n", runs,
        median(readToPainted), *std::min_element(readToPainted.begin(), readToPainted.end()),
        *std::max_element(readToPainted.begin(), readToPainted.end()));
    std::printf("longest UI-thread stall, answer arrived -> first cards painted, median of %d: %.2f ms "
                "(min %.2f, max %.2f; goal %.0f ms)\n",
                runs, median(stalls), *std::min_element(stalls.begin(), stalls.end()),
                *std::max_element(stalls.begin(), stalls.end()), stallGoalMs);
    std::printf("cards built for the first screen: %d of %d\n", cardsAtFirstPaint, matchCount);
    std::printf("peak memory: %.1f MiB (%.1f MiB before the searches)\n", peakMemoryKiB() / 1024.0,
                baseline / 1024.0);
    CustomLogger::setSink({});
    return 0;
}
