#include "search/TypeaheadSearch.h"

#include "geo/GeoPoint.h"
#include "search/SearchRequest.h"
#include "text/TextFolding.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <span>
#include <tuple>

namespace vozurive::service {
namespace {

struct Group
{
    const char *groupName;
    const char *displayName;
    const char *matchType;
    const char *searchField;
    int sequence;
};

enum GroupIndex {
    doctorGroup,
    locationGroup,
    specialtyGroup,
    serviceGroup,
    ailmentGroup,
    typeGroup,
    keywordGroup
};

constexpr std::array<Group, 7> groups = { {
    { "doctors", "Doctor", "doctor", "nameMatch", 1 },
    { "locations", "Location", "location", "locationName", 2 },
    { "specialties", "Specialty", "specialty", "specialties", 3 },
    { "services", "Service", "service", "services", 4 },
    { "ailments", "Ailment", "ailment", "ailments", 5 },
    { "location_types", "Location Type", "location_type", "locationType", 6 },
    { "keyword", "Keyword", "keyword", "keyword", 7 },
} };

struct Suggestion
{
    std::string matchString;
    std::string id;
    std::optional<double> distance;
};

// 0 when the suggestion's first word starts with the first word typed, else 1: such suggestions
// read as what the user is typing and come first.
int startRank(const std::vector<std::string> &typed, std::string_view firstWord)
{
    return !typed.empty() && firstWord.starts_with(typed.front()) ? 0 : 1;
}

template<typename Words> int wordsStartRank(const std::vector<std::string> &typed, const Words &words)
{
    return words.empty() ? 1 : startRank(typed, words.front());
}

void suggestionJson(JsonWriter &out, const Group &group, const Suggestion &s)
{
    out.beginObject();
    out.member("group_name", group.groupName);
    out.member("group_display_name", group.displayName);
    out.member("match_string", s.matchString);
    out.member("id", s.id);
    out.member("search_field", group.searchField);
    out.member("search_value", s.matchString);
    out.member("match_type_sequence", group.sequence);
    out.member("match_type", group.matchType);
    out.key("distance");
    if (s.distance)
        out.value(roundedMiles(*s.distance));
    else
        out.value(nullptr);
    out.endObject();
}

// The best `limit` candidates by key.
template<typename Key> std::vector<uint32_t> best(std::vector<uint32_t> candidates, size_t limit, Key key)
{
    limit = std::min(limit, candidates.size());
    std::partial_sort(candidates.begin(), candidates.begin() + long(limit), candidates.end(),
                      [&](uint32_t a, uint32_t b) { return key(a) < key(b); });
    candidates.resize(limit);
    return candidates;
}

GroupIndex groupOf(TermKind kind)
{
    switch (kind) {
    case TermKind::specialty:
        return specialtyGroup;
    case TermKind::service:
        return serviceGroup;
    case TermKind::ailment:
        return ailmentGroup;
    default:
        return typeGroup;
    }
}

} // namespace

// The best `keep` doctors as (rank, miles, doctor index), kept in a heap whose top is the worst of
// them while the candidates go by.
class TypeaheadSearch::NearestDoctors
{
public:
    using Candidate = std::tuple<int, double, uint32_t>;

    explicit NearestDoctors(size_t keep)
        : m_keep(keep)
    {
        m_heap.reserve(keep);
    }

    size_t keep() const { return m_keep; }
    // Whether it holds as many as it keeps, and at least one.
    bool full() const { return !m_heap.empty() && m_heap.size() == m_keep; }
    const Candidate &worst() const { return m_heap.front(); }
    void clear() { m_heap.clear(); }

    void offer(const Candidate &candidate)
    {
        if (m_heap.size() < m_keep) {
            m_heap.push_back(candidate);
            std::push_heap(m_heap.begin(), m_heap.end());
        } else if (m_keep > 0 && candidate < m_heap.front()) {
            std::pop_heap(m_heap.begin(), m_heap.end());
            m_heap.back() = candidate;
            std::push_heap(m_heap.begin(), m_heap.end());
        }
    }

    // The kept candidates, best first.
    std::vector<Candidate> sorted() &&
    {
        std::sort_heap(m_heap.begin(), m_heap.end());
        return std::move(m_heap);
    }

private:
    size_t m_keep;
    std::vector<Candidate> m_heap;
};

namespace {

// Whether one of the places lies within the radius; pharmacies count only when `withPharmacies`
// (the location search leaves them out unless asked, and the panel never asks).
bool anyWithin(const Dataset &dataset, std::span<const uint32_t> places, const std::vector<double> &miles,
               double radius, bool withPharmacies)
{
    return std::any_of(places.begin(), places.end(), [&](uint32_t l) {
        return miles[l] <= radius && (withPharmacies || !dataset.locations[l].isPharmacy);
    });
}

} // namespace

TypeaheadSearch::TypeaheadSearch(const Dataset &dataset, const LocationDistances &distances)
    : m_dataset(dataset)
    , m_distances(distances)
{
    for (TermKind kind : imageLayout::termPlaceKinds) {
        const ImageTermTable &table = dataset.terms(kind);
        for (TermId id = 0; id < table.size(); ++id)
            m_terms.push_back({ kind, id, foldedWords(table.name(id)) });
    }
    for (uint32_t i = 0; i < m_terms.size(); ++i) {
        for (const std::string &word : m_terms[i].words)
            m_termWords.emplace_back(word, i);
    }
    std::sort(m_termWords.begin(), m_termWords.end());
}

bool TypeaheadSearch::doctorKeywordFinds(const std::vector<std::string> &typed,
                                         const std::vector<double> &miles, double radius) const
{
    // A keyword without words narrows nothing: the search finds every doctor within the radius.
    const auto within = [&](uint32_t doctor) { return nearestPractice(doctor, miles) <= radius; };
    if (typed.empty()) {
        for (uint32_t i = 0; i < m_dataset.doctors.size(); ++i) {
            if (within(i))
                return true;
        }
        return false;
    }
    const auto found = m_dataset.doctorKeywords().matchAll(typed);
    return std::any_of(found.begin(), found.end(), within);
}

bool TypeaheadSearch::locationKeywordFinds(const std::vector<std::string> &typed,
                                           const std::vector<double> &miles, double radius) const
{
    const auto within = [&](uint32_t l) { return !m_dataset.locations[l].isPharmacy && miles[l] <= radius; };
    if (typed.empty()) {
        for (uint32_t i = 0; i < m_dataset.locations.size(); ++i) {
            if (within(i))
                return true;
        }
        return false;
    }
    const auto found = m_dataset.locationKeywords().matchAll(typed);
    return std::any_of(found.begin(), found.end(), within);
}

template<typename StartsWith>
void TypeaheadSearch::offerByFirstWord(NearestDoctors &near, const std::string &word,
                                       const LocationDistances::Table &distances, double radius,
                                       StartsWith startsWithWord) const
{
    const std::vector<double> &miles = distances.miles();
    const std::span<const uint32_t> byFirstWord = m_dataset.doctorsByFirstWord();
    const auto first = std::lower_bound(
        byFirstWord.begin(), byFirstWord.end(), word,
        [&](uint32_t index, const std::string &w) { return m_dataset.doctors[index].firstWord < w; });
    const auto last = std::partition_point(first, byFirstWord.end(), [&](uint32_t index) {
        return m_dataset.doctors[index].firstWord.starts_with(word);
    });
    // Either every doctor of the word is measured, or the locations are walked outwards from the
    // origin until the nearest doctors of the word are known. With the doctors of the word spread
    // over the locations, the walk meets about keep * doctors / count doctors, each told by a
    // cheaper test than a distance: it wins unless the word has few doctors.
    const size_t count = size_t(last - first);
    if (count * count * 8 <= near.keep() * m_dataset.doctors.size()) {
        for (auto doctor = first; doctor != last; ++doctor) {
            const double distance = nearestPractice(*doctor, miles);
            if (distance <= radius)
                near.offer({ 0, distance, *doctor });
        }
        return;
    }
    for (uint32_t location : distances.nearestFirst()) {
        const double distance = miles[location];
        if (distance > radius || (near.full() && distance > std::get<1>(near.worst())))
            return;
        const ListRef<uint32_t> &doctors = m_dataset.locations[location].doctors;
        for (size_t i = 0; i < doctors.size(); ++i) {
            const uint32_t doctor = doctors[i];
            // Each doctor once, at the first listed of its nearest locations (a doctor listed
            // twice at a location is there twice in a row).
            if ((i > 0 && doctors[i - 1] == doctor) || !startsWithWord(doctor)
                || nearestLocation(doctor, miles) != location)
                continue;
            near.offer({ 0, distance, doctor });
        }
    }
}

std::vector<uint32_t> TypeaheadSearch::termsWithWordStarting(const std::string &start) const
{
    auto word = std::lower_bound(m_termWords.begin(), m_termWords.end(), start,
                                 [](const auto &entry, const std::string &w) { return entry.first < w; });
    std::vector<uint32_t> terms;
    for (; word != m_termWords.end() && word->first.starts_with(start); ++word)
        terms.push_back(word->second);
    std::sort(terms.begin(), terms.end());
    terms.erase(std::unique(terms.begin(), terms.end()), terms.end());
    return terms;
}

std::string TypeaheadSearch::run(const QueryValues &query, const AnswerContext &context) const
{
    const std::string keyword = *query.text("keyword");
    const std::vector<std::string> typed = foldedWords(keyword);
    const size_t maxRows = size_t(query.integer("max_rows").value_or(10));
    const double radius = double(std::min<int64_t>(query.integer("max_radius_miles").value_or(5000),
                                                   SearchOptionsCatalog::defaultRadius));
    bool includeDoctors = query.flag("include_doctors").value_or(false);
    const bool includeLocations = query.flag("include_locations").value_or(false);
    if (!includeDoctors && !includeLocations)
        includeDoctors = true;

    std::array<std::vector<Suggestion>, groups.size()> found;
    bool doctorFound = false; // the keyword search for doctors is known to find something
    const auto distances = m_distances.from(context.origin);
    const std::vector<double> &locationMiles = distances->miles();
    if (!typed.empty()) {
        if (includeDoctors) {
            // Whether a doctor's first word starts with the first word typed: from the first
            // eight bytes kept for each doctor when the typed word is that short.
            const std::string &front = typed.front();
            const bool shortFront = front.size() <= 8;
            uint64_t frontHead = 0;
            std::memcpy(&frontHead, front.data(), std::min<size_t>(8, front.size()));
            const uint64_t mask = front.size() >= 8 ? ~uint64_t(0) : (uint64_t(1) << (8 * front.size())) - 1;
            const std::span<const uint64_t> heads = m_dataset.firstWordHeads();
            const std::span<const uint8_t> lengths = m_dataset.firstWordLengths();
            const auto rank = [&](uint32_t index) {
                if (!shortFront)
                    return startRank(typed, m_dataset.doctors[index].firstWord);
                return (heads[index] & mask) == frontHead && lengths[index] >= front.size() ? 0 : 1;
            };
            NearestDoctors near(maxRows);
            // One word typed: the doctors whose first word starts with it rank before all others.
            // When enough of them lie within the radius they are the answer, found without
            // searching the name index.
            if (typed.size() == 1 && maxRows > 0) {
                offerByFirstWord(near, front, *distances, radius,
                                 [&](uint32_t index) { return rank(index) == 0; });
                doctorFound = near.full();
                if (!near.full())
                    near.clear();
            }
            if (!near.full()) {
                for (uint32_t index : m_dataset.doctorNames().matchAll(typed)) {
                    const int place = rank(index);
                    // Once the rows are full, a doctor ranked below the worst of them cannot get
                    // in, and one within the radius has been found already.
                    if (near.full() && place > std::get<0>(near.worst()))
                        continue;
                    const double miles = nearestPractice(index, locationMiles);
                    if (miles > radius)
                        continue;
                    // A doctor whose name has every word typed has them among its keyword words too.
                    doctorFound = true;
                    if (maxRows == 0)
                        break;
                    near.offer({ place, miles, index });
                }
            }
            for (const auto &[place, miles, index] : std::move(near).sorted()) {
                const ImageDoctor &d = m_dataset.doctors[index];
                found[doctorGroup].push_back({ std::string(d.wholeName), std::string(d.id), miles });
            }
        }
        if (includeLocations) {
            std::vector<uint32_t> near;
            for (uint32_t index : m_dataset.locationNames().matchAll(typed)) {
                if (!m_dataset.locations[index].isPharmacy && locationMiles[index] <= radius)
                    near.push_back(index);
            }
            for (uint32_t index : best(near, maxRows, [&](uint32_t i) {
                     return std::make_tuple(wordsStartRank(typed, m_dataset.locationNameWords(i)),
                                            locationMiles[i], i);
                 })) {
                const ImageLocation &l = m_dataset.locations[index];
                found[locationGroup].push_back(
                    { std::string(l.name), std::string(l.id), locationMiles[index] });
            }
        }
        std::vector<uint32_t> terms;
        for (uint32_t i : termsWithWordStarting(typed.front())) {
            const TermEntry &term = m_terms[i];
            // Specialties are offered for doctors and location types for locations; services and
            // conditions for both.
            const bool forDoctors = includeDoctors && term.kind != TermKind::locationType;
            const bool forLocations = includeLocations && term.kind != TermKind::specialty;
            if (!(forDoctors || forLocations) || !wordsMatch(typed, term.words))
                continue;
            if ((forDoctors
                 && anyWithin(m_dataset, m_dataset.termPractices(term.kind, term.id), locationMiles, radius,
                              true))
                || (forLocations
                    && anyWithin(m_dataset, m_dataset.termLocations(term.kind, term.id), locationMiles,
                                 radius, false)))
                terms.push_back(i);
        }
        for (uint32_t i : best(terms, terms.size(), [&](uint32_t t) {
                 const std::string_view name = m_dataset.termName(m_terms[t].kind, m_terms[t].id);
                 return std::make_tuple(wordsStartRank(typed, m_terms[t].words), name.size(), name);
             })) {
            const TermEntry &term = m_terms[i];
            const std::string name(m_dataset.termName(term.kind, term.id));
            found[groupOf(term.kind)].push_back(
                { name, std::string(termKindName(term.kind)) + ":" + name, std::nullopt });
        }
    }
    if ((includeDoctors && (doctorFound || doctorKeywordFinds(typed, locationMiles, radius)))
        || (includeLocations && locationKeywordFinds(typed, locationMiles, radius)))
        found[keywordGroup].push_back({ std::string(trimmed(keyword)), "keyword", std::nullopt });

    // The typed keyword has its row when it finds something; the others are dealt out one group
    // at a time.
    std::array<size_t, groups.size()> taken {};
    taken[keywordGroup] = found[keywordGroup].size();
    size_t rows = taken[keywordGroup];
    for (bool added = true; added && rows < maxRows;) {
        added = false;
        for (size_t g = 0; g < keywordGroup && rows < maxRows; ++g) {
            if (taken[g] < found[g].size()) {
                ++taken[g];
                ++rows;
                added = true;
            }
        }
    }
    JsonWriter out;
    out.beginObject();
    out.key("typeahead_results").beginArray();
    for (size_t g = 0; g < groups.size(); ++g) {
        for (size_t i = 0; i < taken[g]; ++i)
            suggestionJson(out, groups[g], found[g][i]);
    }
    out.endArray();
    out.member("keyword", keyword);
    out.member("duration", durationText(context.started));
    out.endObject();
    return out.take();
}

} // namespace vozurive::service
