#include "search/LocationSearch.h"

#include "geo/GeoPoint.h"
#include "search/FacetCounts.h"
#include "search/IndexBits.h"
#include "search/IndexOrder.h"
#include "search/SearchRequest.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace vozurive::service {
namespace {

struct Match
{
    uint32_t location;
    double distance;
    int64_t key; // the place in the order's first criterion: name or rating; 0 by distance
};

// The place of each location in the order `before` gives, equal ones in the same place.
template<typename Before> std::vector<int64_t> ranks(size_t count, Before before)
{
    const std::vector<uint32_t> order = indexOrder(count, before);
    std::vector<int64_t> rank(count);
    int64_t place = 0;
    for (size_t i = 0; i < order.size(); ++i) {
        if (i > 0 && before(order[i - 1], order[i]))
            ++place;
        rank[order[i]] = place;
    }
    return rank;
}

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

// The open-hours flags, which are computed at the time of the request.
constexpr uint32_t openHoursFlags = flagBit(LocationFlag::openNow) | flagBit(LocationFlag::openTodayBefore8)
    | flagBit(LocationFlag::openTodayAfter5) | flagBit(LocationFlag::openBefore8)
    | flagBit(LocationFlag::openAfter5) | flagBit(LocationFlag::openWeekends);

} // namespace

LocationSearch::LocationSearch(const Dataset &dataset, const LocationDistances &distances)
    : m_dataset(dataset)
    , m_distances(distances)
{
    const auto &locations = dataset.locations;
    m_nameRank = ranks(locations.size(),
                       [&](uint32_t a, uint32_t b) { return locations[a].sortName < locations[b].sortName; });
    m_ratingRank = ranks(locations.size(), [&](uint32_t a, uint32_t b) {
        const Rating &x = locations[a].rating;
        const Rating &y = locations[b].rating;
        return std::make_pair(x.average.value_or(-1.0), x.count)
            > std::make_pair(y.average.value_or(-1.0), y.count);
    });
}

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
    std::optional<IndexBits> candidates;
    const auto narrow = [&](const IndexBits &with) {
        if (candidates)
            *candidates &= with;
        else
            candidates = with;
    };
    if (!request.keywordWords.empty()) {
        IndexBits keyword(locations.size());
        for (uint32_t i : m_dataset.locationKeywords().matchAll(request.keywordWords))
            keyword.set(i);
        narrow(keyword);
    }
    if (!request.nameWords.empty()) {
        // A doctor's name finds the locations where the doctor practises.
        IndexBits named(locations.size());
        for (uint32_t doctor : m_dataset.doctorNames().matchAll(request.nameWords)) {
            for (uint32_t location : m_dataset.doctorLocations(doctor))
                named.set(location);
        }
        narrow(named);
    }

    const auto distanceTable = m_distances.from(request.origin);
    const std::vector<double> &distance = distanceTable->miles();
    FacetCounts facets = makeFacets(m_dataset, query);
    // The open-hours flags of every location are only needed when a filter asks for one of them;
    // else only those of the returned matches.
    const bool filtersOpenHours = facets.filtersFlags(openHoursFlags);
    const std::vector<int64_t> *keys = request.sortCode == "N" ? &m_nameRank
        : request.sortCode == "R"                                ? &m_ratingRank
                                                                 : nullptr;
    std::vector<Match> matches;
    // The locations within the radius lead the nearest-first order, which is the order by
    // distance (equally far ones by location).
    for (const uint32_t i : distanceTable->nearestFirst()) {
        const double miles = distance[i];
        if (miles > request.radiusMiles)
            break;
        const LocationRecord &l = locations[i];
        if ((candidates && !candidates->test(i)) || (l.isPharmacy ? !includePharmacies : !includeLocations))
            continue;
        if ((!request.locationNameWords.empty()
             && !wordsMatch(request.locationNameWords, m_dataset.locationNameWords(i)))
            || !matchesAny(l.specialties, specialties) || !matchesAny(l.ailments, ailments)
            || !matchesAny(l.insurances, insurances) || !matchesAny(l.languages, languages))
            continue;
        FacetCounts::RecordView view;
        view.lists = { l.typeNames, l.services };
        view.flags = filtersOpenHours ? l.flags | openFlags(l, context.now) : l.flags;
        if (facets.add(view))
            matches.push_back({ i, miles, keys ? (*keys)[i] : 0 });
    }

    const size_t total = matches.size();
    if (keys) {
        keepFirst(matches, request.maxRows, [](const Match &a, const Match &b) {
            return std::tie(a.key, a.distance, a.location) < std::tie(b.key, b.distance, b.location);
        });
    } else {
        matches.resize(std::min(matches.size(), request.maxRows));
    }
    for (const Match &match : matches) {
        const LocationRecord &l = locations[match.location];
        FacetCounts::RecordView view;
        view.lists = { l.typeNames, l.services };
        view.flags = l.flags | openFlags(l, context.now);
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
