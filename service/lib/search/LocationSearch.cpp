#include "search/LocationSearch.h"

#include "geo/GeoPoint.h"
#include "search/FacetCounts.h"
#include "search/SearchRequest.h"

#include <algorithm>
#include <tuple>

namespace vozurive::service {
namespace {

struct Match
{
    uint32_t location;
    double distance;
    uint32_t flags; // stored and open-hours flags at the time of the request
};

FacetCounts::FlagFacet flag(const char *clientProperty, const char *wireName, LocationFlag bit)
{
    return { clientProperty, wireName,
             SearchOptionsCatalog::description(SearchKind::locations, clientProperty), unsigned(bit) };
}

FacetCounts makeFacets(const Dataset &dataset, const QueryValues &query)
{
    std::vector<FacetCounts::ListFacet> lists = {
        { "locationType", "location_type",
          SearchOptionsCatalog::description(SearchKind::locations, "locationType"), TermKind::locationType },
        { "services", "services", SearchOptionsCatalog::description(SearchKind::locations, "services"),
          TermKind::service },
    };
    std::vector<FacetCounts::FlagGroup> groups = {
        { "openHours",
          "Hours",
          { flag("openNow", "open_now", LocationFlag::openNow),
            flag("openTodayBefore8", "open_today_before_8", LocationFlag::openTodayBefore8),
            flag("openTodayAfter5", "open_today_after_5", LocationFlag::openTodayAfter5),
            flag("openBefore8", "open_before_8", LocationFlag::openBefore8),
            flag("openAfter5", "open_after_5", LocationFlag::openAfter5),
            flag("openWeekends", "open_weekends", LocationFlag::openWeekends) } },
        { "onSite",
          "At this location",
          { flag("acceptWalkIns", "accept_walk_ins", LocationFlag::acceptWalkIns),
            flag("onsiteImaging", "onsite_imaging", LocationFlag::onsiteImaging),
            flag("onsiteLabDraws", "onsite_lab_draws", LocationFlag::onsiteLabDraws),
            flag("holdMyPlace", "hold_my_place", LocationFlag::holdMyPlace) } },
    };
    return FacetCounts(dataset, std::move(lists), std::nullopt, std::move(groups), query);
}

} // namespace

std::string LocationSearch::run(const QueryValues &query, const AnswerContext &context) const
{
    const SearchRequest request = SearchRequest::from(SearchKind::locations, query);
    const auto specialties = selectedTerms(m_dataset, TermKind::specialty, query, "specialties");
    const auto ailments = selectedTerms(m_dataset, TermKind::ailment, query, "ailments");
    const auto insurances = selectedTerms(m_dataset, TermKind::insurance, query, "insurances");
    const auto languages = selectedTerms(m_dataset, TermKind::language, query, "languages");
    const bool includeLocations = query.flag("include_locations").value_or(true);
    const bool includePharmacies = query.flag("include_pharmacies").value_or(false);

    const auto &locations = m_dataset.locations;
    std::vector<bool> candidate(locations.size(), true);
    if (!request.keywordWords.empty()) {
        std::fill(candidate.begin(), candidate.end(), false);
        for (uint32_t i : m_dataset.locationKeywords().matchAll(request.keywordWords))
            candidate[i] = true;
    }
    if (!request.nameWords.empty()) {
        // A doctor's name finds the locations where the doctor practises.
        std::vector<bool> named(locations.size(), false);
        for (uint32_t doctor : m_dataset.doctorNames().matchAll(request.nameWords)) {
            for (uint32_t location : m_dataset.doctors[doctor].locations)
                named[location] = true;
        }
        for (size_t i = 0; i < locations.size(); ++i)
            candidate[i] = candidate[i] && named[i];
    }

    const auto distanceTable = m_distances.from(request.origin);
    const std::vector<double> &distance = distanceTable->miles();
    FacetCounts facets = makeFacets(m_dataset, query);
    std::vector<Match> matches;
    for (uint32_t i = 0; i < locations.size(); ++i) {
        const ImageLocation &l = locations[i];
        if (!candidate[i] || (l.isPharmacy ? !includePharmacies : !includeLocations))
            continue;
        const double miles = distance[i];
        if (miles > request.radiusMiles)
            continue;
        if ((!request.locationNameWords.empty()
             && !wordsMatch(request.locationNameWords, m_dataset.locationNameWords(i)))
            || !matchesAny(l.specialties, specialties) || !matchesAny(l.ailments, ailments)
            || !matchesAny(l.insurances, insurances) || !matchesAny(l.languages, languages))
            continue;
        FacetCounts::RecordView view;
        view.lists = { l.typeNames, l.services };
        view.flags = l.flags | openFlags(l, context.now);
        if (facets.add(view))
            matches.push_back({ i, miles, view.flags });
    }

    const size_t total = matches.size();
    const auto rating = [&](const Match &m) {
        return std::make_pair(locations[m.location].rating.average.value_or(-1.0),
                              locations[m.location].rating.count);
    };
    const auto name = [&](const Match &m) -> const TextRef & { return locations[m.location].sortName; };
    const auto before = [&](const Match &a, const Match &b) {
        if (request.sortCode == "N")
            return std::tie(name(a), a.distance, a.location) < std::tie(name(b), b.distance, b.location);
        if (request.sortCode == "R" && rating(a) != rating(b))
            return rating(a) > rating(b);
        return std::tie(a.distance, a.location) < std::tie(b.distance, b.location);
    };
    keepFirst(matches, request.maxRows, before);
    for (const Match &match : matches) {
        FacetCounts::RecordView view;
        view.lists = { locations[match.location].typeNames, locations[match.location].services };
        view.flags = match.flags;
        facets.addReturned(view);
    }

    JsonWriter out;
    out.beginObject();
    out.key("matches").beginArray();
    for (const Match &match : matches)
        RecordJson::locationMatch(out, m_dataset, match.location, match.distance, context);
    out.endArray();
    request.writeAnswerEnd(out, total, facets, context.started);
    return out.take();
}

} // namespace vozurive::service
