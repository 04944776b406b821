#include "DoctorSearch.h"

#include "FacetCounts.h"
#include "GeoPoint.h"
#include "SearchRequest.h"

#include <algorithm>
#include <limits>
#include <memory>
#include <set>
#include <tuple>

namespace vozurive::service {
namespace {

struct Match
{
    uint32_t doctor;
    uint32_t location;
    double distance;
    int64_t key; // the sort order's own key, see sortMatches()
};

FacetCounts::FlagFacet flag(const char *clientProperty, const char *wireName, DoctorFlag bit)
{
    return { clientProperty, wireName, SearchOptionsCatalog::description(SearchKind::doctors, clientProperty),
             unsigned(bit) };
}

FacetCounts::ListFacet list(const char *clientProperty, const char *wireName, TermKind kind)
{
    return { clientProperty, wireName, SearchOptionsCatalog::description(SearchKind::doctors, clientProperty),
             kind };
}

FacetCounts makeFacets(const Dataset &dataset, const QueryValues &query)
{
    std::vector<FacetCounts::ListFacet> lists = {
        list("specialties", "specialties", TermKind::specialty),
        list("languages", "languages", TermKind::language),
        list("insurances", "insurances", TermKind::insurance),
        list("affiliations", "affiliations", TermKind::affiliation),
    };
    FacetCounts::ChoiceFacet gender { "gender",
                                      "gender",
                                      SearchOptionsCatalog::description(SearchKind::doctors, "gender"),
                                      { { "F", "Female" }, { "M", "Male" } } };
    std::vector<FacetCounts::FlagGroup> groups = {
        { "availability",
          "Availability",
          { flag("acceptNewPatients", "accept_new_patients", DoctorFlag::acceptNewPatients),
            flag("openScheduling", "open_scheduling", DoctorFlag::openScheduling),
            flag("videoVisits", "video_visits", DoctorFlag::videoVisits),
            flag("tytocareVisits", "tytocare_visits", DoctorFlag::tytocareVisits),
            flag("hasVideoProfile", "has_video_profile", DoctorFlag::hasVideoProfile),
            flag("usesHealthSystemsEmr", "uses_health_systems_emr", DoctorFlag::usesHealthSystemsEmr) } },
        { "providerType",
          "Type of care",
          { flag("isPCP", "is_pcp", DoctorFlag::isPcp),
            flag("isSpecialist", "is_specialist", DoctorFlag::isSpecialist) } },
        { "seesPatients",
          SearchOptionsCatalog::description(SearchKind::doctors, "seesPatients"),
          { flag("seesNewborns", "sees_newborns", DoctorFlag::seesNewborns),
            flag("seesInfantsToddlers", "sees_infants_toddlers", DoctorFlag::seesInfantsToddlers),
            flag("seesChildren", "sees_children", DoctorFlag::seesChildren),
            flag("seesAdolescents", "sees_adolescents", DoctorFlag::seesAdolescents),
            flag("seesAdults", "sees_adults", DoctorFlag::seesAdults),
            flag("seesGeriatrics", "sees_geriatrics", DoctorFlag::seesGeriatrics) } },
    };
    return FacetCounts(dataset, std::move(lists), std::move(gender), std::move(groups), query);
}

FacetCounts::RecordView facetView(const DoctorRecord &d, uint32_t flags, bool female)
{
    FacetCounts::RecordView view;
    view.lists = { &d.specialties, &d.languages, &d.insurances, &d.affiliations };
    view.choice = female ? 0 : 1;
    view.flags = flags;
    return view;
}

// The place of each doctor in the order `before` gives, equal doctors in the same place.
template<typename Before> std::vector<int64_t> ranks(size_t count, Before before)
{
    std::vector<uint32_t> order(count);
    for (uint32_t i = 0; i < count; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), before);
    std::vector<int64_t> rank(count);
    int64_t place = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i > 0 && before(order[i - 1], order[i]))
            ++place;
        rank[order[i]] = place;
    }
    return rank;
}

// The orders of the answer. Each ends with the doctor, so it is total and the same matches come out
// in the same order however they are sorted:
//   APP  soonest appointment, distance, doctor       (key: soonest appointment)
//   D    distance, name, doctor                      (key: name's place)
//   N    name, distance, doctor                      (key: name's place)
//   R    rating (best first), distance, doctor       (key: rating's place)
struct ByDistance
{
    bool operator()(const Match &a, const Match &b) const
    {
        return std::tie(a.distance, a.key, a.doctor) < std::tie(b.distance, b.key, b.doctor);
    }
};

struct ByKey
{
    bool operator()(const Match &a, const Match &b) const
    {
        return std::tie(a.key, a.distance, a.doctor) < std::tie(b.key, b.distance, b.doctor);
    }
};

// The first `keep` matches in an order. They are all collected, then the first `keep` are
// selected and only they are sorted: keeping only the best while they go by costs more when most
// of them pass by a few places, and so does a partial sort of them all.
template<typename Before> class BestMatches
{
public:
    // `most`: how many matches there can be at most.
    BestMatches(size_t keep, size_t most)
        : m_keep(keep)
        , m_matches(new Match[most])
    { }

    void offer(const Match &match) { m_matches[m_count++] = match; }
    size_t offered() const { return m_count; }
    // The kept matches in order.
    std::vector<Match> take()
    {
        const size_t keep = std::min(m_keep, m_count);
        Match *const first = m_matches.get();
        std::nth_element(first, first + keep, first + m_count, Before());
        std::sort(first, first + keep, Before());
        return std::vector<Match>(m_matches.get(), m_matches.get() + keep);
    }

private:
    size_t m_keep;
    std::unique_ptr<Match[]> m_matches;
    size_t m_count = 0;
};

// The first `keep` matches in an order of the doctors that does not depend on the request (a
// sort key), equal keys by distance, then doctor. While the matches go by, each doctor's nearest
// location is only noted; then the doctors are visited in the order of their keys until `keep`
// matches and every match with the last key taken are found. Cheaper than collecting every match
// and selecting among them when most doctors match.
class FirstInKeyOrder
{
public:
    // `order`: the doctors sorted by `keys`; `miles`: by location.
    FirstInKeyOrder(size_t keep, const std::vector<uint32_t> &order, const int64_t *keys, const double *miles)
        : m_keep(keep)
        , m_order(order)
        , m_keys(keys)
        , m_miles(miles)
        , m_nearest(order.size(), none)
    { }

    void offer(const Match &match)
    {
        m_nearest[match.doctor] = match.location;
        ++m_count;
    }
    size_t offered() const { return m_count; }
    // The kept matches in order.
    std::vector<Match> take()
    {
        std::vector<Match> matches;
        for (uint32_t doctor : m_order) {
            const uint32_t location = m_nearest[doctor];
            if (location == none)
                continue;
            if (matches.size() >= m_keep && (m_keep == 0 || m_keys[doctor] != matches.back().key))
                break;
            matches.push_back({ doctor, location, m_miles[location], m_keys[doctor] });
        }
        const size_t keep = std::min(m_keep, matches.size());
        std::nth_element(matches.begin(), matches.begin() + ptrdiff_t(keep), matches.end(), ByKey());
        matches.resize(keep);
        std::sort(matches.begin(), matches.end(), ByKey());
        return matches;
    }

private:
    static constexpr uint32_t none = std::numeric_limits<uint32_t>::max();

    size_t m_keep;
    const std::vector<uint32_t> &m_order;
    const int64_t *m_keys;
    const double *m_miles;
    std::vector<uint32_t> m_nearest; // by doctor; none when it does not match
    size_t m_count = 0;
};

// The doctors sorted by their keys, equal keys by doctor.
std::vector<uint32_t> keyOrder(const std::vector<int64_t> &keys)
{
    std::vector<uint32_t> order(keys.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) { return keys[a] < keys[b]; });
    return order;
}

} // namespace

DoctorSearch::DoctorSearch(const Dataset &dataset, const LocationDistances &distances)
    : m_dataset(dataset)
    , m_distances(distances)
    , m_matchParts(dataset, matchPartsBudget)
{
    const auto &doctors = dataset.doctors;
    const size_t count = doctors.size();
    m_flags.reserve(count);
    m_female.reserve(count);
    m_soonest.reserve(count);
    for (const DoctorRecord &d : doctors) {
        m_flags.push_back(d.flags);
        m_female.push_back(d.gender == 'F' ? 1 : 0);
        // Days and minutes as the client's order has always compared them.
        m_soonest.push_back(d.soonestDays ? int64_t(*d.soonestDays) * 1440 + d.soonestMinute
                                          : int64_t(std::numeric_limits<int>::max()));
    }
    m_nameRank =
        ranks(count, [&](uint32_t a, uint32_t b) { return doctors[a].sortName < doctors[b].sortName; });
    m_ratingRank = ranks(count, [&](uint32_t a, uint32_t b) {
        const Rating &x = doctors[a].rating;
        const Rating &y = doctors[b].rating;
        return std::make_pair(x.average.value_or(-1.0), x.count)
            > std::make_pair(y.average.value_or(-1.0), y.count);
    });
    m_soonestOrder = keyOrder(m_soonest);
    m_nameOrder = keyOrder(m_nameRank);
    m_ratingOrder = keyOrder(m_ratingRank);
}

std::string DoctorSearch::run(const QueryValues &query, const AnswerContext &context) const
{
    const SearchRequest request = SearchRequest::from(SearchKind::doctors, query);
    const auto locationTypes = selectedTerms(m_dataset, TermKind::locationType, query, "location_type");
    const auto services = selectedTerms(m_dataset, TermKind::service, query, "services");
    const auto ailments = selectedTerms(m_dataset, TermKind::ailment, query, "ailments");
    const auto appointmentTypes =
        selectedTerms(m_dataset, TermKind::appointmentType, query, "appointment_types");
    const bool closestOnly = query.flag("show_only_closest_results").value_or(false);
    const auto myProviderList = query.list("my_providers");
    const std::set<std::string> myProviders(myProviderList.begin(), myProviderList.end());

    // Each location once: whether it passes the location filters.
    const auto &locations = m_dataset.locations;
    const auto distanceTable = m_distances.from(request.origin);
    const std::vector<double> &distance = distanceTable->miles();
    // Each location once: its distance when it passes the location filters, else infinity.
    constexpr double excluded = std::numeric_limits<double>::infinity();
    std::vector<double> eligibleMiles(locations.size());
    for (uint32_t i = 0; i < locations.size(); ++i) {
        const bool eligible = distance[i] <= request.radiusMiles
            && (request.locationNameWords.empty()
                || wordsMatch(request.locationNameWords, m_dataset.locationNameWords(i)))
            && matchesAny(locations[i].typeNames, locationTypes);
        eligibleMiles[i] = eligible ? distance[i] : excluded;
    }

    std::vector<uint32_t> candidates;
    const bool narrowed = !request.keywordWords.empty() || !request.nameWords.empty();
    if (!request.keywordWords.empty())
        candidates = m_dataset.doctorKeywords().matchAll(request.keywordWords);
    if (!request.nameWords.empty()) {
        const auto named = m_dataset.doctorNames().matchAll(request.nameWords);
        if (request.keywordWords.empty()) {
            candidates = named;
        } else {
            std::vector<uint32_t> both;
            std::set_intersection(candidates.begin(), candidates.end(), named.begin(), named.end(),
                                  std::back_inserter(both));
            candidates = std::move(both);
        }
    }

    const bool byRating = request.sortCode == "R";
    const bool byName = request.sortCode == "D" || request.sortCode == "N";
    const std::vector<int64_t> &sortKeys = byRating ? m_ratingRank : byName ? m_nameRank : m_soonest;
    const std::vector<uint32_t> &keyOrder = byRating ? m_ratingOrder : byName ? m_nameOrder : m_soonestOrder;
    const bool filtersRecords = services || ailments || appointmentTypes;
    FacetCounts facets = makeFacets(m_dataset, query);
    const bool filtersFacets = facets.filters();
    // The matches in the requested order, as many as the answer holds, and how many there are.
    const auto search = [&](auto best) {
        // A doctor matches at its nearest eligible location (or, closest only, at its nearest location
        // when that is eligible) when it passes every filter. Written for the loop over every doctor:
        // plain arrays, and the record itself only read when a filter needs it.
        const double *milesIfEligible = eligibleMiles.data();
        const double *miles = distance.data();
        const int64_t *keys = sortKeys.data();
        const uint32_t *firstLocation = m_dataset.locationListStarts().data();
        const uint32_t *locationList = m_dataset.locationLists().data();
        const auto consider = [&](uint32_t index) __attribute__((always_inline))
        {
            const uint32_t *first = locationList + firstLocation[index];
            const uint32_t *last = locationList + firstLocation[index + 1];
            if (first == last)
                return;
            uint32_t nearest = *first;
            double nearestMiles = excluded;
            if (closestOnly) {
                nearest = *std::min_element(first, last,
                                            [&](uint32_t a, uint32_t b) { return miles[a] < miles[b]; });
                nearestMiles = milesIfEligible[nearest];
            } else {
                // The first of the nearest eligible locations, without a branch per location:
                // which one is nearer cannot be predicted.
                for (const uint32_t *location = first; location != last; ++location) {
                    const double candidate = milesIfEligible[*location];
                    const bool nearer = candidate < nearestMiles;
                    nearestMiles = nearer ? candidate : nearestMiles;
                    nearest = nearer ? *location : nearest;
                }
            }
            if (nearestMiles == excluded)
                return;
            if (filtersRecords) {
                const DoctorRecord &d = m_dataset.doctors[index];
                if (!matchesAny(d.services, services) || !matchesAny(d.ailments, ailments)
                    || !matchesAny(d.appointmentTypes, appointmentTypes))
                    return;
            }
            if (filtersFacets
                && !facets.add(facetView(m_dataset.doctors[index], m_flags[index], m_female[index] != 0)))
                return;
            best.offer({ index, nearest, nearestMiles, keys[index] });
        };
        if (narrowed) {
            for (uint32_t index : candidates)
                consider(index);
        } else {
            for (uint32_t index = 0; index < m_dataset.doctors.size(); ++index)
                consider(index);
        }
        const size_t found = best.offered();
        return std::make_pair(found, best.take());
    };
    const size_t most = narrowed ? candidates.size() : m_dataset.doctors.size();
    const auto [total, matches] = request.sortCode == "D"
        ? search(BestMatches<ByDistance>(request.maxRows, most))
        : narrowed ? search(BestMatches<ByKey>(request.maxRows, most))
                   : search(FirstInKeyOrder(request.maxRows, keyOrder, sortKeys.data(), distance.data()));
    for (const Match &match : matches)
        facets.addReturned(
            facetView(m_dataset.doctors[match.doctor], m_flags[match.doctor], m_female[match.doctor] != 0));
    JsonWriter out;
    out.reserve(2048 + matches.size() * 1536);
    out.beginObject();
    out.key("matches").beginArray();
    RecordJson::DoctorMatchParts scratch;
    for (const Match &match : matches) {
        const bool mine = myProviders.count(m_dataset.doctors[match.doctor].id) > 0;
        RecordJson::doctorMatch(out, m_dataset, match.doctor,
                                m_matchParts.parts(match.doctor, context, scratch), match.location,
                                match.distance, mine);
    }
    out.endArray();
    request.writeAnswerEnd(out, total, facets, context.started);
    return out.take();
}

} // namespace vozurive::service
