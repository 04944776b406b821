// Measures the detail screen on the offscreen platform: from a detail answer that has been read to
// the display pass painted, for a doctor with 12 locations, 20 insurances and 6 education entries
// and for a location with 300 providers; and a resize's new display pass. Each figure is the median
// of several runs, printed with its goal.

#include "core/log/CustomLogger.h"
#include "core/options/SearchOptions.h"
#include "core/search/SearchDetailServiceResponse.h"
#include "core/settings/AppSettings.h"
#include "support/Fixtures.h"
#include "support/ParsedJson.h"
#include "ui/app/AppContext.h"
#include "ui/app/PageRequests.h"
#include "ui/detail/SearchDetail.h"
#include "ui/shell/Navigator.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace Qt::StringLiterals;

using namespace vozurive;

namespace {

// An odd count, so the median is a run that was really measured: the fifth of nine sorted values.
constexpr int runs = 9;

Json described(const char *description)
{
    return { { "dataType", "string" }, { "filterType", "hidden" }, { "description", description } };
}

// A small set of options with one entry per list, plus descriptions for some detail fields. main
// parses it twice, once for each of the two types that SearchOptions takes.
Json optionsJson()
{
    return { { "sort_by_code", { test::optionEntry("D", "Distance", true) } },
             { "output_mode", { test::optionEntry("for_app_list", "List", true) } },
             { "max_radius_miles", { test::optionEntry(25, "25 miles", true) } },
             { "fieldMappings",
               { { "scheduling", described("Scheduling") },
                 { "insurances", described("Insurance plans accepted") },
                 { "seesPatients", described("Ages seen") },
                 { "education", described("Education and training") },
                 { "seesChildren", described("Children") },
                 { "seesAdults", described("Adults") } } } };
}

// The number goes into the name, street and directions so that the addresses differ: i = 3 gives
// "300 Ocean Blvd". The one-line address repeats the same parts as the separate fields.
Json address(int i)
{
    const std::string id = std::to_string(i);
    return { { "location_name", "Harbor Clinic " + id },
             { "address", id + "00 Ocean Blvd, Long Beach, CA 90802" },
             { "address_line1", id + "00 Ocean Blvd" },
             { "city", "Long Beach" },
             { "state_code", "CA" },
             { "zip_code", "90802" },
             { "location_directions", "https://maps.example.org/?q=" + id } };
}

Json contactInfo()
{
    return { { "phone_number", "562-555-0100" },
             { "location_phone_number", "562-555-0200" },
             { "fax_number", "562-555-0203" },
             { "email_address", "clinic@example.org" } };
}

// Its 12 locations, 20 insurances and 6 education entries are named in the label main prints, so
// change both together.
Json doctorAnswer()
{
    Json locations = Json::array();
    for (int i = 0; i < 12; ++i) {
        // Distances run from 0.5 to 11.5, while the coordinates are the same for all of them.
        locations.push_back({ { "location_id", "L-" + std::to_string(i) },
                              { "address", address(i) },
                              { "contact_info", contactInfo() },
                              { "coordinates", { { "longitude", -118.19 }, { "latitude", 33.77 } } },
                              { "distance", 0.5 + i } });
    }
    Json insurances = Json::array();
    for (int i = 0; i < 20; ++i)
        insurances.push_back("Insurance plan number " + std::to_string(i));
    Json education = Json::array();
    for (int i = 0; i < 6; ++i) {
        education.push_back(
            { { "education_type", i % 2 ? "Cardiology Fellowship" : "Internal Medicine Residency" },
              { "school_name", "University of the Harbor, campus " + std::to_string(i) },
              { "year_graduated", 2000 + i } });
    }
    Json detail = { { "provider_id", "P-1" },
                    { "name", { { "whole_name", "Dana Q. Whitfield, MD" } } },
                    { "distance", 2.5 },
                    { "rating", { { "average", 4.5 }, { "count", 12 } } },
                    { "specialties", { "Cardiology", "Family Medicine", "Internal Medicine" } },
                    { "insurances", insurances },
                    { "contact_info", { { "phone_number", "562-555-0100" } } },
                    { "flags",
                      { { "accept_new_patients", true },
                        { "video_visits", true },
                        { "uses_health_systems_emr", true },
                        { "sees_children", true },
                        { "sees_adults", true } } },
                    { "attributes", { { "bio_html", "<p>Dr. Whitfield treats hearts.</p>" } } },
                    { "education", education },
                    { "locations", locations } };
    return { { "id_type", "doctor" }, { "ID", "P-1" }, { "detail", detail } };
}

// The heavy part is the list of 300 providers; provider_count and the label in main state the same
// number.
Json locationAnswer()
{
    Json providers = Json::array();
    for (int i = 0; i < 300; ++i) {
        providers.push_back({ { "provider_id", "P-" + std::to_string(i) },
                              { "name", { { "whole_name", "Doctor Number " + std::to_string(i) + ", MD" } } },
                              { "specialties", { "Family Medicine", "Cardiology" } } });
    }
    Json detail = {
        { "location_id", "L-1" },
        { "name", "Harbor Clinic - Long Beach" },
        { "distance", 1.25 },
        { "rating", { { "average", 3.5 }, { "count", 9 } } },
        { "address", address(1) },
        { "contact_info", contactInfo() },
        { "reserve_my_spot", { { "hold_my_place", false } } },
        { "provider_count", 300 },
        { "flags", { { "accept_walk_ins", true }, { "onsite_lab_draws", true } } },
        { "open_when", { { "now", true } } },
        { "attributes", { { "bio_html", "<p>Open late.</p>" } } },
        { "provider_location_hours",
          { { { "service_type_name", "Urgent Care" }, { "description", "Daily 8-8" }, { "open_now", true } },
            { { "service_type_name", "Laboratory" }, { "description", "Mon-Fri 8-5" } } } },
        { "services", { { { "service_id", "S-1" }, { "name", "Laboratory" } } } },
        { "service_names", { "Laboratory", "X-Ray" } },
        { "providers", providers }
    };
    return { { "id_type", "location" }, { "ID", "L-1" }, { "detail", detail } };
}

// Takes a copy, so sorting leaves the caller's runs in order. The list must not be empty.
double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Runs the event loop until the screen's next display pass is shown, then paints it.
bool waitForDisplay(SearchDetail *screen, bool &shown)
{
    // Gives up after ten seconds, so a display pass that does not come ends the benchmark with a
    // message instead of hanging it.
    QElapsedTimer deadline;
    deadline.start();
    while (!shown) {
        // `shown` is set by a signal handler, so events have to be processed here for the loop to
        // end.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (deadline.elapsed() > 10000)
            return false;
    }
    // repaint() paints before it returns, so the caller's clock includes the painting; update()
    // would only schedule it.
    screen->repaint();
    return true;
}

struct Figures
{
    std::vector<double> open;
    std::vector<double> resize;
};

// Saves a picture of the page at the top when a folder is given (--shots <folder>).
void shoot(Navigator &navigator, const QString &folder, const QString &name)
{
    // Without a folder nothing is saved. The folder must already exist, since saving a picture
    // does not create it.
    if (!folder.isEmpty())
        navigator.grab().save(folder + u'/' + name + u".png"_s);
}

// Opens a fresh screen on each run, times it up to the painted display pass, then optionally times
// a resize of the same screen before removing it. `answer` has to hold a doctor or a location,
// because the record is made from one or the other.
Figures measure(Navigator &navigator, const AppContext &context,
                const std::shared_ptr<const SearchOptions> &searchOptions, const Json &answer,
                bool withResize, const QString &shots, const QString &name)
{
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        // The run before may have left the window at 700 by 800. The size is restored and its
        // events handled before the clock starts.
        navigator.resize(800, 900);
        QCoreApplication::processEvents();
        QElapsedTimer clock;
        // Turning the JSON into the response and the record falls inside the measured time, as do
        // building and pushing the screen.
        clock.start();
        // The answer as a card has read it, then the page.
        const SearchDetailServiceResponse response =
            SearchDetailServiceResponse::fromJson(test::parsed(answer));
        SearchDetailRecord record = response.doctor() ? SearchDetailRecord(*response.doctor())
                                                      : SearchDetailRecord(*response.location());
        bool shown = false;
        auto *screen = new SearchDetail(std::move(record), response.rawAnswer(), context, searchOptions);
        // Connected before the push, so a pass shown during the push is not missed. The handler
        // refers to this run's `shown`, which must outlive the screen's last signal.
        QObject::connect(screen, &SearchDetail::displayPassShown, [&shown] { shown = true; });
        navigator.push(screen);
        if (!waitForDisplay(screen, shown))
            qFatal("no display pass");
        figures.open.push_back(clock.nsecsElapsed() / 1e6);
        // Pictures are taken after the time is noted, and on the first run only, so they do not
        // add to a figure.
        if (run == 0)
            shoot(navigator, shots, name);
        if (withResize) {
            // Lets work left over from opening finish first. `shown` is cleared after this wait,
            // or a late pass from the opening could be taken for the one the resize causes.
            QTest::qWait(20);
            shown = false;
            clock.restart();
            // Both width and height change, from 800 by 900 to 700 by 800.
            navigator.resize(700, 800);
            if (!waitForDisplay(screen, shown))
                qFatal("no display pass after the resize");
            figures.resize.push_back(clock.nsecsElapsed() / 1e6);
            if (run == 0)
                shoot(navigator, shots, name + u"-resized"_s);
        }
        navigator.pop();
        // Carries out pending deleteLater calls now, outside the timed part, so they do not fall
        // into the next run.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return figures;
}

// A figure equal to the goal still counts as ok. A miss is only printed and leaves the exit status
// at 0.
void print(const char *what, const std::vector<double> &values, double goal)
{
    const double figure = median(values);
    std::printf("%-46s median %6.1f ms (goal <= %2.0f ms) %s\n", what, figure, goal,
                figure <= goal ? "ok" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication, which picks its platform when it is constructed. A
    // platform already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // Passes on only the entries that contain "Error", so ordinary log lines do not mix with the
    // figures.
    CustomLogger::setSink([](const QString &entry) {
        if (entry.contains(QLatin1String("Error")))
            std::fprintf(stderr, "%s\n", qPrintable(entry));
    });
    // The context holds plain pointers to `pages` and `settings`. Both are declared before the
    // navigator and so are destroyed after it and the screens it still owns.
    PageRequests pages;
    AppSettings settings { QString() };
    AppContext context;
    // A loopback address, so the figures do not depend on a remote service.
    settings.setServiceUrl(u"http://127.0.0.1:9"_s);
    context.settings = &settings;
    const auto searchOptions =
        std::make_shared<const SearchOptions>(SearchOptionsForType::fromJson(test::parsed(optionsJson())),
                                              SearchOptionsForType::fromJson(test::parsed(optionsJson())));
    context.pages = &pages;
    Navigator navigator;
    // An empty page at the bottom, so that the pop after each run does not remove the navigator's
    // first page.
    navigator.push(new QWidget);
    navigator.resize(800, 900);
    navigator.show();
    // Painting a window that is not yet shown would do nothing, and the cost of first showing it
    // should not fall into the first run.
    if (!QTest::qWaitForWindowExposed(&navigator))
        qFatal("no window");

    const QStringList arguments = QCoreApplication::arguments();
    // The index is -1 when the option is absent, and the option needs a value after it. "--shots
    // out" gives "out", while a final "--shots" gives an empty folder name and so no pictures.
    const qsizetype shotsAt = arguments.indexOf(u"--shots"_s);
    const QString shots =
        shotsAt > 0 && shotsAt + 1 < arguments.size() ? arguments.at(shotsAt + 1) : QString();
    // The name becomes the picture's file name: doctor.png, and doctor-resized.png after the
    // resize.
    const Figures doctor =
        measure(navigator, context, searchOptions, doctorAnswer(), true, shots, u"doctor"_s);
    const Figures location =
        measure(navigator, context, searchOptions, locationAnswer(), true, shots, u"location"_s);
    std::printf("detail screen, %d runs each, from a read answer to the display pass painted\n", runs);
    // The last argument is the goal in milliseconds; opening a doctor has the tightest one, 33,
    // and the other three have 50.
    print("doctor (12 locations, 20 insurances, 6 educ.)", doctor.open, 33);
    print("location (300 providers)", location.open, 50);
    print("resize, doctor: new display pass", doctor.resize, 50);
    print("resize, location: new display pass", location.resize, 50);
    return 0;
}
