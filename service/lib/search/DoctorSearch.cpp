#include "search/DoctorSearch.h"

#include "geo/GeoPoint.h"
#include "search/FacetCounts.h"
#include "search/IndexOrder.h"
#include "search/SearchRequest.h"

#include <algorithm>
#include <limits>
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

// The place of each doctor in the order `order` lists them by `before`, equal doctors in the same
// place.
template<typename Before> std::vector<int64_t> ranks(const std::vector<uint32_t> &order, Before before)
{
    std::vector<int64_t> rank(order.size());
    int64_t place = 0;
    for (size_t i = 0; i < order.size(); ++i) {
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

constexpr double excluded = std::numeric_limits<double>::infinity();

// A soonest key (minutes after the start of the service's start day, Pacific) as an instant, and an
// instant as a key.
int64_t secondsOfKey(int64_t key, const AnswerContext &context)
{
    const auto day = std::chrono::year_month_day(context.serviceStartDay + std::chrono::days(key / 1440));
    return fromPacific(day, int(key % 1440)).time_since_epoch().count();
}

int64_t keyOfSeconds(int64_t seconds, const AnswerContext &context)
{
    const PacificMoment moment = toPacific(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
    return int64_t((std::chrono::sys_days(moment.date) - context.serviceStartDay).count()) * 1440
        + moment.minuteOfDay;
}

// Where each doctor matches: at its nearest eligible location, or, closest only, at its nearest
// location when that is eligible. Plain arrays, since it is asked for every doctor.
struct EligibleLocations
{
    const double *milesIfEligible; // by location; `excluded` when it does not pass the filters
    const double *miles; // by location
    const uint32_t *firstLocation; // the dataset's location lists of all doctors
    const uint32_t *locationList;
    bool closestOnly;

    // The location where the doctor matches and its miles; `excluded` miles when there is none.
    [[gnu::always_inline]] std::pair<uint32_t, double> nearest(uint32_t doctor) const
    {
        const uint32_t *first = locationList + firstLocation[doctor];
        const uint32_t *last = locationList + firstLocation[doctor + 1];
        if (first == last)
            return { 0, excluded };
        if (closestOnly) {
            const uint32_t closest =
                *std::min_element(first, last, [&](uint32_t a, uint32_t b) { return miles[a] < miles[b]; });
            return { closest, milesIfEligible[closest] };
        }
        // The first of the nearest eligible locations, without a branch per location: which one
        // is nearer cannot be predicted.
        uint32_t nearest = *first;
        double nearestMiles = excluded;
        for (const uint32_t *location = first; location != last; ++location) {
            const double candidate = milesIfEligible[*location];
            const bool nearer = candidate < nearestMiles;
            nearestMiles = nearer ? candidate : nearestMiles;
            nearest = nearer ? *location : nearest;
        }
        return { nearest, nearestMiles };
    }

    // Whether the doctor matches somewhere, told without finding where when it can be.
    [[gnu::always_inline]] bool any(uint32_t doctor) const
    {
        if (closestOnly)
            return nearest(doctor).second != excluded;
        const uint32_t *last = locationList + firstLocation[doctor + 1];
        for (const uint32_t *location = locationList + firstLocation[doctor]; location != last; ++location) {
            if (milesIfEligible[*location] != excluded)
                return true;
        }
        return false;
    }
};

// The first `keep` matches in an order, from all of them collected.
template<typename Before> class BestMatches
{
public:
    // `most`: how many matches there can be at most.
    BestMatches(size_t keep, size_t most)
        : m_keep(keep)
    {
        m_matches.reserve(most);
    }

    static constexpr bool needsLocation = true;
    void offer(const Match &match) { m_matches.push_back(match); }
    size_t offered() const { return m_matches.size(); }
    // The kept matches in order.
    std::vector<Match> take()
    {
        keepFirst(m_matches, m_keep, Before());
        return std::move(m_matches);
    }

private:
    size_t m_keep;
    std::vector<Match> m_matches;
};

// The first `keep` matches in an order of the doctors that does not depend on the request (a
// sort key), equal keys by distance, then doctor. While the doctors go by, the matching ones are
// only marked; then they are visited in the order of their keys, and their locations found, until
// `keep` matches and every match with the last key taken are found. Cheaper than collecting every
// match with its location and selecting among them when most doctors match.
class FirstInKeyOrder
{
public:
    // `order`: the doctors sorted by `keys`.
    FirstInKeyOrder(size_t keep, const std::vector<uint32_t> &order, const int64_t *keys,
                    const EligibleLocations &locations)
        : m_keep(keep)
        , m_order(order)
        , m_keys(keys)
        , m_locations(locations)
        , m_matched(order.size(), 0)
    { }

    static constexpr bool needsLocation = false;
    void mark(uint32_t doctor)
    {
        m_matched[doctor] = 1;
        ++m_count;
    }
    size_t offered() const { return m_count; }
    // The kept matches in order.
    std::vector<Match> take()
    {
        std::vector<Match> matches;
        for (uint32_t doctor : m_order) {
            if (!m_matched[doctor])
                continue;
            if (matches.size() >= m_keep && (m_keep == 0 || m_keys[doctor] != matches.back().key))
                break;
            const auto [location, miles] = m_locations.nearest(doctor);
            matches.push_back({ doctor, location, miles, m_keys[doctor] });
        }
        keepFirst(matches, m_keep, ByKey());
        return matches;
    }

private:
    size_t m_keep;
    const std::vector<uint32_t> &m_order;
    const int64_t *m_keys;
    const EligibleLocations &m_locations;
    std::vector<uint8_t> m_matched; // by doctor
    size_t m_count = 0;
};

} // namespace

DoctorSearch::DoctorSearch(const Dataset &dataset, const LocationDistances &distances)
    : m_dataset(dataset)
    , m_distances(distances)
    , m_matchParts(dataset, matchPartsBudget)
{
    const auto &doctors = dataset.doctors;
    const size_t count = doctors.size();
    m_flags.reserve(count);
    m_genderChoice.reserve(count);
    m_soonest.reserve(count);
    m_facetTermStarts.reserve(count * facetLists + 1);
    m_facetTermStarts.push_back(0);
    for (const ImageDoctor &d : doctors) {
        for (const auto *list : { &d.specialties, &d.languages, &d.insurances, &d.affiliations }) {
            m_facetTerms.insert(m_facetTerms.end(), list->begin(), list->end());
            m_facetTermStarts.push_back(uint32_t(m_facetTerms.size()));
        }
        m_flags.push_back(d.flags);
        // The gender filter's choice: Female, Male, or neither for a doctor of unknown gender.
        m_genderChoice.push_back(int8_t(d.gender == 'F' ? 0 : d.gender == 'M' ? 1 : -1));
        // Days and minutes as the client's order has always compared them.
        m_soonest.push_back(RecordJson::soonestKey(d));
    }
    const auto byName = [&](uint32_t a, uint32_t b) { return doctors[a].sortName < doctors[b].sortName; };
    m_nameOrder = indexOrder(count, byName);
    m_nameRank = ranks(m_nameOrder, byName);
    const auto byRating = [&](uint32_t a, uint32_t b) {
        const Rating &x = doctors[a].rating;
        const Rating &y = doctors[b].rating;
        return std::make_pair(x.average.value_or(-1.0), x.count)
            > std::make_pair(y.average.value_or(-1.0), y.count);
    };
    m_ratingOrder = indexOrder(count, byRating);
    m_ratingRank = ranks(m_ratingOrder, byRating);
    m_soonestOrder = indexOrder(count, [&](uint32_t a, uint32_t b) { return m_soonest[a] < m_soonest[b]; });
}

int64_t DoctorSearch::advanceDemoKeys(const AnswerContext &context) const
{
    const int64_t nowKey = RecordJson::minutesAfterStartDay(context);
    int64_t nextChange = std::numeric_limits<int64_t>::max();
    // The doctors whose stored soonest has begun lead the stored order; only those whose key has
    // begun since are asked for their demo slots again.
    for (const uint32_t doctor : m_soonestOrder) {
        if (m_soonest[doctor] > nowKey) {
            if (m_soonest[doctor] < std::numeric_limits<int>::max())
                nextChange = std::min(nextChange, secondsOfKey(m_soonest[doctor], context));
            break;
        }
        // A doctor whom a feed knows takes its key from the feed.
        const std::string id(m_dataset.doctors[doctor].id);
        if (m_demoKeys[doctor] <= nowKey && !context.slotBook->feedSummary(id, context.nowSeconds).known) {
            const auto next = context.slotBook->soonestFree(id, context.nowSeconds);
            m_demoKeys[doctor] = next ? keyOfSeconds(next->start, context) : std::numeric_limits<int>::max();
        }
        // A demo slot starts on a whole minute; one second later it has begun.
        if (m_demoKeys[doctor] < std::numeric_limits<int>::max()) {
            const int64_t begun = secondsOfKey(m_demoKeys[doctor], context) + 1;
            if (begun > context.nowSeconds)
                nextChange = std::min(nextChange, begun);
        }
    }
    return nextChange;
}

std::shared_ptr<const DoctorSearch::SlotSoonest> DoctorSearch::slotSoonest(const AnswerContext &context) const
{
    if (!context.slotBook)
        return nullptr;
    const auto feeds = context.slotBook->feeds();
    const bool fed =
        std::any_of(feeds->begin(), feeds->end(), [](const auto &feed) { return feed && !feed->empty(); });
    const bool demoBegun = context.slotBook->hasDemo() && !m_soonestOrder.empty()
        && RecordJson::demoSoonestHasBegun(m_dataset.doctors[m_soonestOrder.front()], context);
    if (!fed && !demoBegun)
        return nullptr;
    const uint64_t generation = context.slotBook->generation();
    std::lock_guard lock(m_slotSoonestMutex);
    if (m_slotSoonest && m_slotSoonest->generation == generation
        && context.nowSeconds < m_slotSoonest->validUntil)
        return m_slotSoonest;
    auto made = std::make_shared<SlotSoonest>();
    made->generation = generation;
    made->validUntil = std::numeric_limits<int64_t>::max();
    if (context.slotBook->hasDemo()) {
        if (m_demoKeys.empty())
            m_demoKeys = m_soonest;
        made->validUntil = advanceDemoKeys(context);
        made->keys = m_demoKeys;
    } else {
        made->keys = m_soonest;
    }
    made->flags = m_flags;
    for (const auto &feed : *feeds) {
        if (!feed)
            continue;
        for (const auto &[id, slots] : *feed) {
            const auto doctor = m_dataset.findDoctor(id);
            if (!doctor)
                continue;
            const FeedSummary summary = context.slotBook->feedSummary(id, context.nowSeconds);
            if (!summary.known)
                continue;
            int64_t key = std::numeric_limits<int>::max();
            if (summary.soonestFree) {
                key = keyOfSeconds(*summary.soonestFree, context);
                made->validUntil = std::min(made->validUntil, *summary.soonestFree + 1);
            }
            made->keys[*doctor] = key;
            if (summary.bookable)
                made->flags[*doctor] |= flagBit(DoctorFlag::openScheduling);
        }
    }
    made->order =
        indexOrder(made->keys.size(), [&](uint32_t a, uint32_t b) { return made->keys[a] < made->keys[b]; });
    m_slotSoonest = std::move(made);
    return m_slotSoonest;
}

FacetCounts::RecordView DoctorSearch::facetView(uint32_t doctor, const uint32_t *flags) const
{
    FacetCounts::RecordView view;
    const uint32_t *starts = m_facetTermStarts.data() + size_t(doctor) * facetLists;
    for (size_t i = 0; i < facetLists; ++i)
        view.lists[i] = std::span(m_facetTerms.data() + starts[i], starts[i + 1] - starts[i]);
    view.choice = m_genderChoice[doctor];
    view.flags = flags[doctor];
    return view;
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
    // The care team as doctors, so that telling a match's membership reads no record.
    std::vector<uint32_t> myProviders;
    for (const std::string &id : query.list("my_providers")) {
        if (const auto doctor = m_dataset.findDoctor(id))
            myProviders.push_back(*doctor);
    }

    const auto &locations = m_dataset.locations;
    const auto distanceTable = m_distances.from(request.origin);
    const std::vector<double> &distance = distanceTable->miles();
    // Each location once: its distance when it passes the location filters, else infinity.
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
    const auto slotted = slotSoonest(context);
    const auto fed = byRating || byName ? nullptr : slotted;
    const uint32_t *flags = slotted ? slotted->flags.data() : m_flags.data();
    const std::vector<int64_t> &sortKeys = byRating ? m_ratingRank
        : byName                                    ? m_nameRank
        : fed                                       ? fed->keys
                                                    : m_soonest;
    const std::vector<uint32_t> &doctorsByKey = byRating ? m_ratingOrder
        : byName                                         ? m_nameOrder
        : fed                                            ? fed->order
                                                         : m_soonestOrder;
    const bool filtersRecords = services || ailments || appointmentTypes;
    FacetCounts facets = makeFacets(m_dataset, query);
    const bool filtersFacets = facets.filters();
    const EligibleLocations eligible { eligibleMiles.data(), distance.data(),
                                       m_dataset.locationListStarts().data(),
                                       m_dataset.locationLists().data(), closestOnly };
    // The matches in the requested order, as many as the answer holds, and how many there are.
    const auto search = [&](auto best) {
        // A doctor matches where `eligible` says when it passes every filter. Written for the loop
        // over every doctor: plain arrays, and the record itself only read when a filter needs it.
        const int64_t *keys = sortKeys.data();
        const auto passesFilters = [&](uint32_t index) __attribute__((always_inline))
        {
            if (filtersRecords) {
                const ImageDoctor &d = m_dataset.doctors[index];
                if (!matchesAny(d.services, services) || !matchesAny(d.ailments, ailments)
                    || !matchesAny(d.appointmentTypes, appointmentTypes))
                    return false;
            }
            return !filtersFacets || facets.add(facetView(index, flags));
        };
        const auto consider = [&](uint32_t index) __attribute__((always_inline))
        {
            if constexpr (decltype(best)::needsLocation) {
                const auto [location, miles] = eligible.nearest(index);
                if (miles != excluded && passesFilters(index))
                    best.offer({ index, location, miles, keys[index] });
            } else {
                if (eligible.any(index) && passesFilters(index))
                    best.mark(index);
            }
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
                   : search(FirstInKeyOrder(request.maxRows, doctorsByKey, sortKeys.data(), eligible));
    for (const Match &match : matches)
        facets.addReturned(facetView(match.doctor, flags));
    JsonWriter out;
    out.reserve(2048 + matches.size() * 1536);
    out.beginObject();
    out.key("matches").beginArray();
    RecordJson::DoctorMatchParts scratch;
    for (const Match &match : matches) {
        const bool mine =
            std::find(myProviders.begin(), myProviders.end(), match.doctor) != myProviders.end();
        RecordJson::doctorMatch(out, m_dataset, match.doctor,
                                m_matchParts.parts(match.doctor, context, scratch), match.location,
                                match.distance, mine);
    }
    out.endArray();
    request.writeAnswerEnd(out, total, facets, context.started);
    return out.take();
}

} // namespace vozurive::service
