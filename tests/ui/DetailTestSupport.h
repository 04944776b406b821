/*
 * Builds a detail screen from JSON alone and holds a test until the screen can be examined. An
 * answer starts as a record fixture, which a test may alter, and is then both parsed into a record
 * and handed to the screen in its raw form. The options come from a separate JSON document in
 * which headers can lose their descriptions. DetailScreen joins these in a window, and its
 * constructor returns after the first display pass or a failed build.
 */
#pragma once

#include "CardTestSupport.h"
#include "core/options/SearchOptions.h"
#include "core/search/SearchDetailServiceResponse.h"
#include "support/ParsedJson.h"
#include "ui/detail/SearchDetail.h"

#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

namespace vozurive::test {

// Doctor options that publish the descriptions the detail screen's headers use, and the age
// groups. Entries in `leaveOut` are not published at all; those in `withoutDescription` are
// published without their description.
inline Json detailOptionsJson(const QStringList &leaveOut = {}, const QStringList &withoutDescription = {})
{
    // keyword is the one mapping that has no description even when nothing is left out.
    Json mappings = {
        { "keyword", { { "dataType", "string" }, { "filterType", "hidden" } } },
        { "scheduling",
          { { "dataType", "string" }, { "filterType", "hidden" }, { "description", "Scheduling" } } },
        { "insurances",
          { { "criteriaProperty", "insurance" },
            { "dataType", "string[]" },
            { "filterType", "pickMultiple" },
            { "description", "Insurance plans accepted" } } },
        { "seesPatients",
          { { "dataType", "string" }, { "filterType", "hidden" }, { "description", "Ages seen" } } },
        { "education",
          { { "dataType", "string" },
            { "filterType", "hidden" },
            { "description", "Education and training" } } },
        { "seesNewborns",
          { { "dataType", "boolean" }, { "filterType", "hidden" }, { "description", "Newborns" } } },
        { "seesAdults",
          { { "dataType", "boolean" }, { "filterType", "hidden" }, { "description", "Adults" } } },
        { "seesGeriatrics",
          { { "dataType", "boolean" }, { "filterType", "hidden" }, { "description", "Seniors" } } },
    };
    for (const QString &key : leaveOut)
        mappings.erase(key.toStdString());
    // Runs after the removals above, so a key named in both lists is no longer there to edit.
    for (const QString &key : withoutDescription)
        mappings[key.toStdString()].erase("description");
    return { { "sort_by_code", { optionEntry("D", "Distance", true) } },
             { "output_mode", { optionEntry("for_app_list", "List", true) } },
             { "max_radius_miles", { optionEntry(25, "25 miles", true) } },
             { "fieldMappings", mappings } };
}

inline std::shared_ptr<const SearchOptions> detailOptions(const QStringList &leaveOut = {},
                                                          const QStringList &withoutDescription = {})
{
    // Doctor options come first, location options second. The two lists change the doctor side
    // alone; the location side keeps its mappings and descriptions.
    return std::make_shared<const SearchOptions>(
        SearchOptionsForType::fromJson(test::parsed(detailOptionsJson(leaveOut, withoutDescription))),
        SearchOptionsForType::fromJson(test::parsed(detailOptionsJson())));
}

// The detail answers of the fixtures, the first location of the doctor given a location name.
inline Json doctorDetailAnswer(const std::function<void(Json &detail)> &change = {})
{
    Json answer = fixture(u"records/doctor-detail.json"_s);
    // Set before `change` runs, so a test can still overwrite or erase the name and the
    // directions.
    answer["detail"]["locations"][0]["address"]["location_name"] = "Harbor Heart Clinic";
    answer["detail"]["locations"][0]["address"]["location_directions"] = "https://maps.example.org/?q=100";
    if (change)
        change(answer["detail"]);
    return answer;
}

inline Json locationDetailAnswer(const std::function<void(Json &detail)> &change = {})
{
    Json answer = fixture(u"records/location-detail.json"_s);
    if (change)
        change(answer["detail"]);
    return answer;
}

inline SearchDetailRecord recordOf(const Json &answer)
{
    const SearchDetailServiceResponse response = SearchDetailServiceResponse::fromJson(test::parsed(answer));
    // The answer must parse to a doctor or a location: without a doctor, the location is taken as
    // present.
    if (response.doctor())
        return SearchDetailRecord(*response.doctor());
    return SearchDetailRecord(*response.location());
}

// A detail screen on its own, in a window of the given size, waited for until its display pass
// is shown.
struct DetailScreen
{
    // The window holds the screen as the page stack does: the screen fills it.
    std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
    // Owned by the window through its layout, so it lives as long as the window and must not be
    // deleted separately.
    SearchDetail *screen;

    DetailScreen(const Json &answer, const AppContext &context, std::shared_ptr<const SearchOptions> options,
                 QSize size = { 800, 900 }, const DetailVisibilityToggles &toggles = {},
                 const QString &returnTo = u"matches"_s)
    {
        screen = new SearchDetail(recordOf(answer), answer, context, std::move(options), returnTo, toggles);
        auto *layout = new QVBoxLayout(window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        // Listens before the window is shown, since a pass that ends during show() would otherwise
        // be missed.
        QSignalSpy shown(screen, &SearchDetail::displayPassShown);
        window->resize(size);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            qFatal("the detail screen is not shown");
        // wait() sees later signals only, so a pass already counted is accepted first. If 5
        // seconds bring none, a failed build still counts as ready; anything else aborts the run.
        if (!shown.count() && !shown.wait(5000) && !screen->buildFailed())
            qFatal("no display pass");
    }

    SearchDetail *operator->() const { return screen; }
    SearchDetail *get() const { return screen; }
};

} // namespace vozurive::test
