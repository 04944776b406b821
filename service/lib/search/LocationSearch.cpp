/*
 * Answers a location search by narrowing a bit set of all locations and then picking and ordering
 * the rows to return. The constructor sorts the locations by name and by rating once, so that a
 * request compares integer places. run() intersects the sets for radius, keyword and doctor name,
 * which are kept between requests, then takes one of three routes: testing each candidate when
 * filters are present, walking outwards by distance, or using a precomputed order. The routes end
 * in the same list of matches, from which the returned rows are counted into the facets and
 * written as JSON.
 */
#include "search/LocationSearch.h"

#include "geo/GeoPoint.h"
#include "search/FacetCounts.h"
#include "search/IndexBits.h"
#include "search/IndexOrder.h"
#include "search/OrderWalk.h"
#include "search/SearchRequest.h"

#include <algorithm>
#include <optional>
#include <tuple>

namespace vozurive::service {
namespace {

// A candidate row with what its ordering needs, so that sorting doesn't go back to the location
// records.
struct Match
{
    uint32_t location;
    double distance;
    int64_t key; // the place in the order's first criterion: name or rating; 0 by distance
};

FacetCounts::FlagFacet flag(const char *clientProperty, const char *wireName, LocationFlag bit)
{
    return { clientProperty, wireName,
             SearchOptionsCatalog::description(SearchKind::locations, clientProperty), unsigned(bit) };
}

// Built anew for each request, since it takes the query. run() fills a view's lists in the order
// given here, types and then services, so a change of order has to be made in both places.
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

// Holds references to the dataset and the distances, so both must outlive this object. The orders
// and the pharmacy set are computed here once and not refreshed: they describe the locations as
// they are at construction.
LocationSearch::LocationSearch(const Dataset &dataset, const LocationDistances &distances)
    : m_dataset(dataset)
    , m_distances(distances)
    , m_pharmacies(dataset.locations.size())
    , m_kept(keptBudget)
{
    const auto &locations = dataset.locations;
    // The same comparison must serve the sort and the ranks, because ranks() only compares
    // neighbours in the order. Sorted names A, B, B get the places 0, 1, 1.
    const auto byName = [&](uint32_t a, uint32_t b) { return locations[a].sortName < locations[b].sortName; };
    m_nameOrder = indexOrder(locations.size(), byName);
    m_nameRank = ranks(m_nameOrder, byName);
    // Higher averages come first, and the larger count decides between equal ones. A missing
    // average stands as -1.0: 4.8 from 10, 4.8 from 3 and no average get the places 0, 1 and 2.
    const auto byRating = [&](uint32_t a, uint32_t b) {
        const Rating &x = locations[a].rating;
        const Rating &y = locations[b].rating;
        return std::make_pair(x.average.value_or(-1.0), x.count)
            > std::make_pair(y.average.value_or(-1.0), y.count);
    };
    m_ratingOrder = indexOrder(locations.size(), byRating);
    m_ratingRank = ranks(m_ratingOrder, byRating);
    for (uint32_t i = 0; i < locations.size(); ++i) {
        if (locations[i].isPharmacy)
            m_pharmacies.set(i);
    }
}

std::shared_ptr<const IndexBits> LocationSearch::wordMatches(const TokenIndex &index, char which,
                                                             const std::vector<std::string> &words) const
{
    // The letter keeps a keyword set apart from a doctor-name set for the same words, and the
    // separator keeps the words "ab", "c" apart from "a", "bc".
    std::string key(1, which);
    for (const std::string &word : words) {
        key += '\x1f';
        key += word;
    }
    return m_kept.get(key, [&] {
        IndexBits matches(m_dataset.locations.size());
        // For 'k' the index yields location indexes directly; for another letter it yields doctor
        // indexes, which still have to be turned into locations. The letter must therefore fit the
        // index passed in.
        if (which == 'k') {
            for (const uint32_t location : index.matchAll(words))
                matches.set(location);
            return matches;
        }
        // A doctor's name finds the locations where the doctor practises.
        for (const uint32_t doctor : index.matchAll(words)) {
            for (const uint32_t location : m_dataset.doctorLocations(doctor))
                matches.set(location);
        }
        return matches;
    });
}

std::shared_ptr<const IndexBits> LocationSearch::within(const LocationDistances::Table &distances,
                                                        const GeoPoint &origin, int radiusMiles) const
{
    // The key holds the origin's exact bits, so only an identical origin and radius share a set.
    // The distance table isn't part of the key and must belong to this same origin.
    std::string key(1, 'r');
    key.append(reinterpret_cast<const char *>(&origin.longitude), sizeof(double));
    key.append(reinterpret_cast<const char *>(&origin.latitude), sizeof(double));
    key += std::to_string(radiusMiles);
    return m_kept.get(key, [&] {
        IndexBits near(m_dataset.locations.size());
        // They lead the nearest-first order.
        for (const uint32_t location : distances.nearestFirst()) {
            // A location exactly at the radius is kept; the first one beyond it ends the walk, as
            // the rest are at least as far.
            if (distances.miles()[location] > radiusMiles)
                break;
            near.set(location);
        }
        return near;
    });
}

std::string LocationSearch::run(const QueryValues &query, const AnswerContext &context) const
{
    const SearchRequest request = SearchRequest::from(SearchKind::locations, query);
    const auto specialties = selectedTerms(m_dataset, TermKind::specialty, query, "specialties");
    const auto ailments = selectedTerms(m_dataset, TermKind::ailment, query, "ailments");
    const auto insurances = selectedTerms(m_dataset, TermKind::insurance, query, "insurances");
    const auto languages = selectedTerms(m_dataset, TermKind::language, query, "languages");
    // Without these parameters, pharmacies are left out and other locations kept. If both are
    // false, the two steps below remove the pharmacies and then everything else, leaving an empty
    // set.
    const bool includeLocations = query.flag("include_locations").value_or(true);
    const bool includePharmacies = query.flag("include_pharmacies").value_or(false);

    const auto &locations = m_dataset.locations;
    const auto distanceTable = m_distances.from(request.origin);
    const std::vector<double> &distance = distanceTable->miles();
    // The locations within the radius with the keyword and the doctor's name, of the kinds asked for.
    IndexBits searched = *within(*distanceTable, request.origin, request.radiusMiles);
    // These steps narrow this request's own copy; the sets from the cache are shared and stay
    // unchanged.
    if (!request.keywordWords.empty())
        searched &= *wordMatches(m_dataset.locationKeywords(), 'k', request.keywordWords);
    if (!request.nameWords.empty())
        searched &= *wordMatches(m_dataset.doctorNames(), 'n', request.nameWords);
    if (!includePharmacies)
        searched.subtract(m_pharmacies);
    if (!includeLocations)
        searched &= m_pharmacies;

    FacetCounts facets = makeFacets(m_dataset, query);
    // Null keys mean order by distance, which is also what a sort code other than "N" or "R"
    // gives.
    const std::vector<int64_t> *keys = request.sortCode == "N" ? &m_nameRank
        : request.sortCode == "R"                              ? &m_ratingRank
                                                               : nullptr;
    const auto matchOf = [&](uint32_t i) { return Match { i, distance[i], keys ? (*keys)[i] : 0 }; };
    // The smaller place wins, so place 0 is the best rated or the first name. Equal places go by
    // distance, then by index: two locations of the same rating at 2.0 and 5.5 miles come out
    // nearest first. By distance the key is 0 for all, leaving distance and index to decide.
    const auto before = [](const Match &a, const Match &b) {
        return std::tie(a.key, a.distance, a.location) < std::tie(b.key, b.distance, b.location);
    };
    std::vector<Match> matches;
    size_t total = 0;
    // Only this route reads the record of each candidate. The other two take the total from the
    // bit count and read records just for the rows returned.
    if (!request.locationNameWords.empty() || specialties || ailments || insurances || languages
        || facets.filters()) {
        // The open-hours flags of every location are only needed when a filter asks for one of
        // them; else only those of the returned matches.
        const bool filtersOpenHours = facets.filtersFlags(openHoursFlags);
        searched.forEach([&](uint32_t i) {
            const ImageLocation &l = locations[i];
            if ((!request.locationNameWords.empty()
                 && !wordsMatch(request.locationNameWords, m_dataset.locationNameWords(i)))
                || !matchesAny(l.specialties, specialties) || !matchesAny(l.ailments, ailments)
                || !matchesAny(l.insurances, insurances) || !matchesAny(l.languages, languages))
                return;
            // Reached only by locations that pass the name, specialty, ailment, insurance and
            // language filters, so the facets never see the others here.
            FacetCounts::RecordView view;
            view.lists = { l.typeNames, l.services };
            view.flags = filtersOpenHours ? l.flags | openFlags(l, context.now) : l.flags;
            if (facets.add(view))
                matches.push_back(matchOf(i));
        });
        // The total is taken before the list is cut to the rows asked for.
        total = matches.size();
        keepFirst(matches, request.maxRows, before);
    } else if (!keys) {
        // By distance: the nearest-first order is the answer's.
        total = searched.count();
        // This order breaks ties by index as the comparison above does, so the rows need no
        // sorting and the walk can stop once enough are found.
        for (const uint32_t i : distanceTable->nearestFirst()) {
            if (matches.size() >= request.maxRows || distance[i] > request.radiusMiles)
                break;
            if (searched.test(i))
                matches.push_back(matchOf(i));
        }
    } else {
        total = searched.count();
        const auto &order = request.sortCode == "N" ? m_nameOrder : m_ratingOrder;
        // Either collects candidates by walking the precomputed order or takes every member of the
        // set.
        if (walkingPays(total, request.maxRows, locations.size())) {
            for (const uint32_t i : firstInKeyOrder(order, keys->data(), searched, request.maxRows))
                matches.push_back(matchOf(i));
        } else {
            searched.forEach([&](uint32_t i) { matches.push_back(matchOf(i)); });
        }
        // Needed after the walk as well: the precomputed order lists equal keys by index, while
        // the answer wants them by distance.
        keepFirst(matches, request.maxRows, before);
    }
    for (const Match &match : matches) {
        const ImageLocation &l = locations[match.location];
        FacetCounts::RecordView view;
        view.lists = { l.typeNames, l.services };
        // The open-hours flags are computed here whatever the filters, since the routes above may
        // have skipped them.
        view.flags = l.flags | openFlags(l, context.now);
        facets.addReturned(view);
    }

    JsonWriter out;
    out.beginObject();
    out.key("matches").beginArray();
    for (const Match &match : matches)
        RecordJson::locationMatch(out, m_dataset, match.location, match.distance, context);
    out.endArray();
    // Receives the total before the cut, not the number of rows written. The object begun above is
    // still open at this point.
    request.writeAnswerEnd(out, total, facets, context.started);
    return out.take();
}

} // namespace vozurive::service
