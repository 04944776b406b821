/*
 * Answers a doctor search from tables laid out once, at construction, by doctor number: sort
 * orders, places within them, flags, and the set of doctors for each term, gender and flag. A run
 * starts from the doctors of the requested area, narrows them by words and unfaceted filters, lets
 * the facets filter and count what is left, and picks the first matches in the requested order for
 * the JSON answer. Live slots can replace the stored soonest keys and scheduling flags; that state
 * is kept between requests behind a mutex and made anew when the slot book changes or a soonest
 * slot has begun. Sets and keys share one numbering, so the tables must stay parallel.
 */
#include "search/DoctorSearch.h"

#include "geo/GeoPoint.h"
#include "search/FacetCounts.h"
#include "search/IndexOrder.h"
#include "search/OrderWalk.h"
#include "search/SearchRequest.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <tuple>
#include <unordered_set>

namespace vozurive::service {
namespace {

// One doctor in the answer, as numbers into the dataset. The key is copied in, so comparing two
// matches reads no record.
struct Match
{
    uint32_t doctor;
    uint32_t location;
    double distance;
    int64_t key; // the sort order's own key, see sortMatches()
};

// The enum value is a bit's position, not a mask: run() places its flag sets by the same number,
// and flagBit() makes the mask where one is needed.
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

// Positions matter here. run() and facetView() hand over terms by list position, so the lists must
// stay in the order in which the constructor stores them: specialties, languages, insurances,
// affiliations.
FacetCounts makeFacets(const Dataset &dataset, const QueryValues &query)
{
    std::vector<FacetCounts::ListFacet> lists = {
        list("specialties", "specialties", TermKind::specialty),
        list("languages", "languages", TermKind::language),
        list("insurances", "insurances", TermKind::insurance),
        list("affiliations", "affiliations", TermKind::affiliation),
    };
    // Female is choice 0 and Male choice 1, the numbers the constructor writes to m_genderChoice;
    // swapping them here alone would swap the filter's results.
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

// The orders of the answer. Each ends with the doctor, so it is total and the same matches come out
// in the same order however they are sorted:
//   APP  soonest appointment, distance, doctor       (key: soonest appointment)
//   D    distance, name, doctor                      (key: name's place)
//   N    name, distance, doctor                      (key: name's place)
//   R    rating (best first), distance, doctor       (key: rating's place)
struct ByDistance
{
    // std::tie compares field by field: of two matches 2.0 miles away with keys 7 and 9, the one
    // with key 7 comes first, whatever their doctor numbers.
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

// Infinity is greater than every real distance, so an excluded location loses each `<` comparison
// and needs no flag of its own.
constexpr double excluded = std::numeric_limits<double>::infinity();

// A soonest key (minutes after the start of the service's start day, Pacific) as an instant, and an
// instant as a key.
int64_t secondsOfKey(int64_t key, const AnswerContext &context)
{
    // The quotient is the day and the remainder the minute of that day: key 1530 is 1 day and 90
    // minutes, so 01:30 on the day after the start day. The key must not be negative, and the
    // value for "no appointment" must be kept out by the caller.
    const auto day = std::chrono::year_month_day(context.serviceStartDay + std::chrono::days(key / 1440));
    return fromPacific(day, int(key % 1440)).time_since_epoch().count();
}

int64_t keyOfSeconds(int64_t seconds, const AnswerContext &context)
{
    // The inverse of secondsOfKey(): 01:30 on the day after the start day gives 1 * 1440 + 90 =
    // 1530. Each calendar day counts 1440 minutes, also when the clocks change, so keys follow the
    // calendar and not elapsed time.
    const PacificMoment moment = toPacific(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
    return int64_t((std::chrono::sys_days(moment.date) - context.serviceStartDay).count()) * 1440
        + moment.minuteOfDay;
}

// Where each doctor matches: at its nearest eligible location, or, closest only, at its nearest
// location when that is eligible.
struct EligibleLocations
{
    // Borrowed, like `miles`, from the area that run() holds until it returns; this struct owns
    // nothing.
    const IndexBits &eligible; // the locations passing the radius and the location filters
    const double *miles; // by location
    const Dataset &dataset;
    bool closestOnly;

    // The location where the doctor matches and its miles; `excluded` miles when there is none.
    std::pair<uint32_t, double> nearest(uint32_t doctor) const
    {
        const auto locations = dataset.doctorLocations(doctor);
        // For a doctor without locations the number 0 is a filler; the excluded distance is what
        // tells.
        if (locations.empty())
            return { 0, excluded };
        if (closestOnly) {
            // Eligibility is tested after the minimum is taken. Testing it first would let a
            // doctor match at a farther location, which closest only rules out. Of equally near
            // locations min_element gives the first listed.
            const uint32_t closest =
                *std::min_element(locations.begin(), locations.end(),
                                  [&](uint32_t a, uint32_t b) { return miles[a] < miles[b]; });
            return { closest, eligible.test(closest) ? miles[closest] : excluded };
        }
        // The first of the nearest eligible locations.
        uint32_t nearest = locations.front();
        double nearestMiles = excluded;
        for (const uint32_t location : locations) {
            const double candidate = eligible.test(location) ? miles[location] : excluded;
            // The strict comparison keeps the first listed of equally near locations: with 3.0,
            // 1.2 and 1.2 miles, all eligible, the second is taken. When none is eligible, the
            // result stays at the first location with excluded miles.
            if (candidate < nearestMiles) {
                nearestMiles = candidate;
                nearest = location;
            }
        }
        return { nearest, nearestMiles };
    }

    Match match(uint32_t doctor, const int64_t *keys) const
    {
        const auto [location, distance] = nearest(doctor);
        return { doctor, location, distance, keys[doctor] };
    }
};

// The first `keep` matches in an order of the doctors that does not depend on the request (a sort
// key), equal keys by distance, then doctor: the doctors are walked in key order until `keep`
// matches and every match with the last key are found. `matched`: a set with test() and forEach().
template<typename Matched>
std::vector<Match> firstByKey(const Matched &matched, size_t total, size_t keep,
                              const std::vector<uint32_t> &order, const int64_t *keys,
                              const EligibleLocations &locations)
{
    std::vector<Match> matches;
    // Both branches must give the same answer after keepFirst(); the choice is one of cost,
    // between walking the order until enough matches are met and collecting every match.
    if (walkingPays(total, keep, order.size())) {
        // The walk knows keys but not distances, so it may not stop in the middle of equal keys.
        // With keep 2 and keys 5, 7, 7, 9 it has to bring both doctors with 7, and keepFirst()
        // then takes the nearer one.
        for (const uint32_t doctor : firstInKeyOrder(order, keys, matched, keep))
            matches.push_back(locations.match(doctor, keys));
    } else {
        matches.reserve(total);
        matched.forEach([&](uint32_t doctor) { matches.push_back(locations.match(doctor, keys)); });
    }
    keepFirst(matches, keep, ByKey());
    return matches;
}

// The `keep` nearest matches, equally near ones by key, then doctor: the eligible locations are
// walked outwards from the origin, a doctor matching at the first one that lists it, until `keep`
// matches and every match as near as the last of them are found.
template<typename Matched>
std::vector<Match> nearestMatches(const Matched &matched, size_t total, size_t keep,
                                  const NearbyDoctors &nearby, const NearbyDoctors::Doctors &area,
                                  const int64_t *keys, const EligibleLocations &locations)
{
    std::vector<Match> matches;
    // Needed before the walk, which reads matches[keep - 1].
    if (keep == 0)
        return matches;
    if (walkingPays(total, keep, matched.size())) {
        const std::vector<double> &miles = area.distances->miles();
        // A doctor can be listed at several locations. The insert succeeds the first time only,
        // and as locations come nearest first, that is the doctor's nearest eligible one.
        std::unordered_set<uint32_t> taken;
        for (const uint32_t location : area.distances->nearestFirst()) {
            // Locations come in rising distance, so past the first one outside the radius there
            // are no more to find.
            if (miles[location] > area.radiusMiles)
                break;
            if (!area.locations.test(location))
                continue;
            // Matches are added in rising distance, so matches[keep - 1] is the farthest one
            // needed. With keep 2 and matches at 1.0 and 3.0 miles, another location at 3.0 is
            // still walked, because the key decides between equally near doctors; one at 3.5 ends
            // the walk.
            if (matches.size() >= keep && miles[location] > matches[keep - 1].distance)
                break;
            for (const uint32_t doctor : nearby.doctorsAt(location)) {
                if (matched.test(doctor) && taken.insert(doctor).second)
                    matches.push_back({ doctor, location, miles[location], keys[doctor] });
            }
        }
        // Where each one matches is the first listed of its nearest eligible locations, as near
        // as the one where the walk met it.
        for (Match &match : matches)
            match.location = locations.nearest(match.doctor).first;
    } else {
        matches.reserve(total);
        matched.forEach([&](uint32_t doctor) { matches.push_back(locations.match(doctor, keys)); });
    }
    keepFirst(matches, keep, ByDistance());
    return matches;
}

} // namespace

// Lays the records out as columns indexed by doctor, then derives orders and member sets from
// them. The columns must be filled first, since the soonest order and the sets read them.
DoctorSearch::DoctorSearch(const Dataset &dataset, const LocationDistances &distances)
    : m_dataset(dataset)
    , m_nearby(dataset, distances)
    , m_matchParts(dataset, matchPartsBudget)
    , m_wordMatches(wordMatchesBudget)
{
    const auto &doctors = dataset.doctors;
    const size_t count = doctors.size();
    m_flags.reserve(count);
    m_genderChoice.reserve(count);
    m_soonest.reserve(count);
    // List i of doctor d runs from start d * facetLists + i to the next start, hence the one extra
    // entry. If the first doctor has 2, 1, 3 and 0 terms, the starts begin 0, 2, 3, 6, 6; an empty
    // list still takes its entry, or all later doctors would shift.
    m_facetTermStarts.reserve(count * facetLists + 1);
    m_facetTermStarts.push_back(0);
    for (const ImageDoctor &d : doctors) {
        // The same order of lists as in listKinds below and in makeFacets().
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
    // The place stands in for the name as an integer key. Doctors with the same name have to share
    // a place, or distance would have no say between them, so ranks() gets the comparison too.
    m_nameRank = ranks(m_nameOrder, byName);
    // Best first, hence `>`. A doctor without an average counts as -1 and comes after those rated
    // 0 or more; with equal averages the larger count leads, so 4.8 from 120 ratings goes before
    // 4.8 from 15.
    const auto byRating = [&](uint32_t a, uint32_t b) {
        const Rating &x = doctors[a].rating;
        const Rating &y = doctors[b].rating;
        return std::make_pair(x.average.value_or(-1.0), x.count)
            > std::make_pair(y.average.value_or(-1.0), y.count);
    };
    m_ratingOrder = indexOrder(count, byRating);
    m_ratingRank = ranks(m_ratingOrder, byRating);
    m_soonestOrder = indexOrder(count, [&](uint32_t a, uint32_t b) { return m_soonest[a] < m_soonest[b]; });

    m_flagMembers.assign(doctorFlagCount, IndexBits(count));
    m_choiceMembers.assign(2, IndexBits(count));
    std::array<std::vector<std::vector<uint32_t>>, facetLists> termDoctors;
    const TermKind listKinds[facetLists] = { TermKind::specialty, TermKind::language, TermKind::insurance,
                                             TermKind::affiliation };
    for (size_t list = 0; list < facetLists; ++list)
        termDoctors[list].resize(dataset.terms(listKinds[list]).size());
    for (uint32_t doctor = 0; doctor < count; ++doctor) {
        // `bits & (bits - 1)` clears the lowest set bit, so the loop runs once per flag set: for
        // binary 1010 the doctor joins sets 1 and 3. Each flag's position must be below
        // doctorFlagCount.
        for (uint32_t bits = m_flags[doctor]; bits != 0; bits &= bits - 1)
            m_flagMembers[size_t(std::countr_zero(bits))].set(doctor);
        // A doctor of unknown gender has choice -1, which is no index, and joins neither set.
        if (m_genderChoice[doctor] >= 0)
            m_choiceMembers[size_t(m_genderChoice[doctor])].set(doctor);
        const uint32_t *starts = m_facetTermStarts.data() + size_t(doctor) * facetLists;
        for (size_t list = 0; list < facetLists; ++list) {
            for (uint32_t i = starts[list]; i < starts[list + 1]; ++i) {
                auto &members = termDoctors[list][m_facetTerms[i]];
                // Doctors are visited in rising order, so if a list names a term twice, the doctor
                // is already the last member. Each member list thus stays sorted and free of
                // duplicates.
                if (members.empty() || members.back() != doctor)
                    members.push_back(doctor);
            }
        }
    }
    for (size_t list = 0; list < facetLists; ++list) {
        // Terms without doctors get a set as well, since a set's position is its term's number.
        for (const auto &members : termDoctors[list])
            m_termMembers[list].emplace_back(members, count);
    }
}

// The doctors matching the words in the given index. One cache serves both indexes, so `which`
// must differ between them; run() uses 'k' for keywords and 'n' for names. The shared pointer
// keeps the set alive should the cache drop it meanwhile.
std::shared_ptr<const IndexBits> DoctorSearch::wordMatches(const TokenIndex &index, char which,
                                                           const std::vector<std::string> &words) const
{
    std::string key(1, which);
    for (const std::string &word : words) {
        // The separator keeps the words "ab", "c" apart from "a", "bc", which would otherwise
        // share a key. Word order is part of the key too, so the same words in another order are
        // kept separately.
        key += '\x1f';
        key += word;
    }
    return m_wordMatches.get(key, [&] {
        IndexBits matches(m_dataset.doctors.size());
        for (const uint32_t doctor : index.matchAll(words))
            matches.set(doctor);
        return matches;
    });
}

// Moves the demo keys on to the present and returns the second at which the next of them goes out
// of date. Call it with m_slotSoonestMutex held and m_demoKeys filled: it changes them in place,
// and keys moved on earlier are the starting point of the next call.
int64_t DoctorSearch::advanceDemoKeys(const AnswerContext &context) const
{
    const int64_t nowKey = RecordJson::minutesAfterStartDay(context);
    int64_t nextChange = std::numeric_limits<int64_t>::max();
    // The doctors whose stored soonest has begun lead the stored order; only those whose key has
    // begun since are asked for their demo slots again.
    for (const uint32_t doctor : m_soonestOrder) {
        // The order is by rising stored key, so the first doctor whose time is still to come ends
        // the loop. The start of that appointment is when the loop would reach one doctor further,
        // so the result cannot hold beyond it.
        if (m_soonest[doctor] > nowKey) {
            if (m_soonest[doctor] < std::numeric_limits<int>::max())
                nextChange = std::min(nextChange, secondsOfKey(m_soonest[doctor], context));
            break;
        }
        // A doctor whom a feed knows takes its key from the feed.
        const std::string id(m_dataset.doctors[doctor].id);
        // A key still ahead needs no new lookup, which spares most of the work when little time
        // has passed since the last call.
        if (m_demoKeys[doctor] <= nowKey && !context.slotBook->feedSummary(id, context.nowSeconds).known) {
            const auto next = context.slotBook->soonestFree(id, context.nowSeconds);
            // Without a free slot the key becomes the largest int, which sorts after every real
            // time.
            m_demoKeys[doctor] = next ? keyOfSeconds(next->start, context) : std::numeric_limits<int>::max();
        }
        // A demo slot starts on a whole minute; one second later it has begun.
        if (m_demoKeys[doctor] < std::numeric_limits<int>::max()) {
            const int64_t begun = secondsOfKey(m_demoKeys[doctor], context) + 1;
            // A doctor known to a feed may still have an old demo key here. Its time is past and
            // must not become the next change, or the result would be out of date as soon as it is
            // made.
            if (begun > context.nowSeconds)
                nextChange = std::min(nextChange, begun);
        }
    }
    return nextChange;
}

// The soonest keys, flags and order with live slots taken in, or null when the stored ones still
// hold: without a slot book, or with no feed content and no stored demo appointment begun. Callers
// must then use the stored tables.
std::shared_ptr<const DoctorSearch::SlotSoonest> DoctorSearch::slotSoonest(const AnswerContext &context) const
{
    if (!context.slotBook)
        return nullptr;
    const auto feeds = context.slotBook->feeds();
    const bool fed =
        std::any_of(feeds->begin(), feeds->end(), [](const auto &feed) { return feed && !feed->empty(); });
    // The front of the order has the earliest stored appointment; if that has not begun, none has.
    const bool demoBegun = context.slotBook->hasDemo() && !m_soonestOrder.empty()
        && RecordJson::demoSoonestHasBegun(m_dataset.doctors[m_soonestOrder.front()], context);
    if (!fed && !demoBegun)
        return nullptr;
    const uint64_t generation = context.slotBook->generation();
    // Held through the rebuild, so requests arriving together wait for one result instead of each
    // making it. It also guards m_demoKeys.
    std::lock_guard lock(m_slotSoonestMutex);
    if (m_slotSoonest && m_slotSoonest->generation == generation
        && context.nowSeconds < m_slotSoonest->validUntil)
        return m_slotSoonest;
    auto made = std::make_shared<SlotSoonest>();
    made->generation = generation;
    made->validUntil = std::numeric_limits<int64_t>::max();
    if (context.slotBook->hasDemo()) {
        // Filled from the stored keys once; later rebuilds go on from the keys already moved on.
        if (m_demoKeys.empty())
            m_demoKeys = m_soonest;
        made->validUntil = advanceDemoKeys(context);
        made->keys = m_demoKeys;
    } else {
        made->keys = m_soonest;
    }
    // A copy, as feeds may add open scheduling below while the stored flags stay as they are.
    made->flags = m_flags;
    for (const auto &feed : *feeds) {
        if (!feed)
            continue;
        for (const auto &[id, slots] : *feed) {
            // A feed can name an id that the dataset does not have; it is passed over.
            const auto doctor = m_dataset.findDoctor(id);
            if (!doctor)
                continue;
            const FeedSummary summary = context.slotBook->feedSummary(id, context.nowSeconds);
            if (!summary.known)
                continue;
            // A doctor known to a feed but without a free slot gets the "no appointment" key,
            // replacing any stored or demo key, and so sorts last by soonest.
            int64_t key = std::numeric_limits<int>::max();
            if (summary.soonestFree) {
                key = keyOfSeconds(*summary.soonestFree, context);
                // The slot counts until one second after its start. The earliest such moment over
                // all doctors limits the whole result: with slots starting at seconds 600 and 900,
                // it holds until 601.
                made->validUntil = std::min(made->validUntil, *summary.soonestFree + 1);
            }
            made->keys[*doctor] = key;
            if (summary.bookable)
                made->flags[*doctor] |= flagBit(DoctorFlag::openScheduling);
        }
    }
    // Sorted after the feeds have been applied, because the walk in firstByKey() relies on order
    // and keys agreeing.
    made->order =
        indexOrder(made->keys.size(), [&](uint32_t a, uint32_t b) { return made->keys[a] < made->keys[b]; });
    // Built from the merged flags, so that filtering by open scheduling and the flags counted for
    // returned matches agree.
    made->openScheduling = IndexBits(made->flags.size());
    for (uint32_t doctor = 0; doctor < made->flags.size(); ++doctor) {
        if (made->flags[doctor] & flagBit(DoctorFlag::openScheduling))
            made->openScheduling.set(doctor);
    }
    // The former result is replaced, not altered, so a request still holding it can read on
    // undisturbed.
    m_slotSoonest = std::move(made);
    return m_slotSoonest;
}

// The lists are views into m_facetTerms, not copies. The flags come from the caller, who chooses
// between the stored ones and those with live slots.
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
    const auto services = selectedTerms(m_dataset, TermKind::service, query, "services");
    const auto ailments = selectedTerms(m_dataset, TermKind::ailment, query, "ailments");
    const auto appointmentTypes =
        selectedTerms(m_dataset, TermKind::appointmentType, query, "appointment_types");
    const bool closestOnly = query.flag("show_only_closest_results").value_or(false);
    // The care team as doctors, so that telling a match's membership reads no record.
    std::vector<uint32_t> myProviders;
    // Ids that match no doctor are dropped and do not fail the request.
    for (const std::string &id : query.list("my_providers")) {
        if (const auto doctor = m_dataset.findDoctor(id))
            myProviders.push_back(*doctor);
    }

    // Kept to the end of the run: the candidates, the distances and the eligible locations below
    // all point into it.
    const auto nearby = m_nearby.in(
        { request.origin, request.radiusMiles, request.locationNameWords,
          selectedTerms(m_dataset, TermKind::locationType, query, "location_type"), closestOnly });
    // The doctors of the area with the keyword and the name that pass the filters the facets do
    // not count.
    const IndexBits *candidates = &nearby->doctors;
    IndexBits narrowed;
    // Copies the area's set on the first call and points `candidates` to the copy; later calls
    // return that same copy. The area's own set is left unchanged, and a search with no words or
    // such filters copies nothing.
    const auto narrow = [&] {
        if (candidates != &narrowed) {
            narrowed = *candidates;
            candidates = &narrowed;
        }
        return &narrowed;
    };
    if (!request.keywordWords.empty())
        *narrow() &= *wordMatches(m_dataset.doctorKeywords(), 'k', request.keywordWords);
    if (!request.nameWords.empty())
        *narrow() &= *wordMatches(m_dataset.doctorNames(), 'n', request.nameWords);
    // The records are read last, when the word sets have already thinned out the doctors.
    if (services || ailments || appointmentTypes) {
        IndexBits *kept = narrow();
        // A doctor has to pass all three tests to stay. The callback clears no bit but the one
        // being visited.
        kept->forEach([&](uint32_t doctor) {
            const ImageDoctor &d = m_dataset.doctors[doctor];
            if (!matchesAny(d.services, services) || !matchesAny(d.ailments, ailments)
                || !matchesAny(d.appointmentTypes, appointmentTypes))
                kept->reset(doctor);
        });
    }

    const bool byRating = request.sortCode == "R";
    // Distance order uses the name's place as its key too, to order equally near doctors. Any code
    // other than R, D and N sorts by soonest appointment.
    const bool byName = request.sortCode == "D" || request.sortCode == "N";
    const auto slotted = slotSoonest(context);
    // Live slots change the sort only for soonest order, but the flags matter in every order, so
    // `slotted` is used for those regardless.
    const auto fed = byRating || byName ? nullptr : slotted;
    const uint32_t *flags = slotted ? slotted->flags.data() : m_flags.data();
    const std::vector<int64_t> &sortKeys = byRating ? m_ratingRank
        : byName                                    ? m_nameRank
        : fed                                       ? fed->keys
                                                    : m_soonest;
    // Must pick by the same cases as sortKeys: walking an order with the keys of another would
    // stop too early and lose matches.
    const std::vector<uint32_t> &doctorsByKey = byRating ? m_ratingOrder
        : byName                                         ? m_nameOrder
        : fed                                            ? fed->order
                                                         : m_soonestOrder;
    FacetCounts facets = makeFacets(m_dataset, query);
    const EligibleLocations eligible { nearby->locations, nearby->distances->miles().data(), m_dataset,
                                       closestOnly };
    // The matches in the requested order, as many as the answer holds.
    const auto select = [&](const auto &matched, size_t total) {
        return request.sortCode == "D"
            ? nearestMatches(matched, total, request.maxRows, m_nearby, *nearby, sortKeys.data(), eligible)
            : firstByKey(matched, total, request.maxRows, doctorsByKey, sortKeys.data(), eligible);
    };
    size_t total = 0;
    std::vector<Match> matches;
    if (facets.filters()) {
        FacetCounts::RecordSets sets;
        for (size_t list = 0; list < facetLists; ++list)
            sets.terms[list] = m_termMembers[list];
        for (const IndexBits &choice : m_choiceMembers)
            sets.choices.push_back(&choice);
        for (size_t bit = 0; bit < m_flagMembers.size(); ++bit)
            sets.flags[bit] = &m_flagMembers[bit];
        // Has to follow the loop, which would otherwise put the stored set back and filter without
        // the feeds.
        if (slotted)
            sets.flags[size_t(DoctorFlag::openScheduling)] = &slotted->openScheduling;
        const FacetCounts::Passed passed = facets.addAll(*candidates, sets, request.maxRows);
        total = passed.count();
        matches = select(passed, total);
    } else {
        // With no facet filter chosen, every candidate is a match.
        total = candidates->count();
        matches = select(*candidates, total);
    }
    // Counts what the answer holds, while `total` is taken before the cut: 1400 matches with
    // maxRows 1000 give a total of 1400 and 1000 entries.
    for (const Match &match : matches)
        facets.addReturned(facetView(match.doctor, flags));
    JsonWriter out;
    // An estimate that saves regrowing the text, not a limit: 50 matches reserve 2048 + 50 * 1536
    // = 78848 bytes.
    out.reserve(2048 + matches.size() * 1536);
    out.beginObject();
    out.key("matches").beginArray();
    RecordJson::DoctorMatchParts scratch;
    for (const Match &match : matches) {
        // Compares doctor numbers found before the loop, so no id is looked up per match.
        const bool mine =
            std::find(myProviders.begin(), myProviders.end(), match.doctor) != myProviders.end();
        RecordJson::doctorMatch(out, m_dataset, match.doctor,
                                m_matchParts.parts(match.doctor, context, scratch), match.location,
                                match.distance, mine);
    }
    out.endArray();
    // Comes after the array is closed and after the last addReturned(), since it writes the facets
    // as they stand.
    request.writeAnswerEnd(out, total, facets, context.started);
    return out.take();
}

} // namespace vozurive::service
