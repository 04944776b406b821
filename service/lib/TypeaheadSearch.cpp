/*
 * Answers the keyword typed so far with grouped suggestions as JSON text. The constructor folds
 * the names of the dataset's terms once; run() then collects matching doctors and locations from
 * the name indexes and matching terms from that folded list, sorts them best first and adds the
 * typed keyword itself. The rows are shared out among the groups and written in group order. The
 * dataset and the distances are held by reference, so both must outlive the search, and the terms
 * must be complete before it is constructed.
 */
#include "TypeaheadSearch.h"

#include "GeoPoint.h"
#include "SearchRequest.h"
#include "TextFolding.h"

#include <algorithm>
#include <array>
#include <limits>
#include <tuple>

namespace vozurive::service {
namespace {

// The fixed texts and the sequence number that the suggestions of one group carry in the answer.
struct Group
{
    const char *groupName;
    const char *displayName;
    const char *matchType;
    const char *searchField;
    int sequence;
};

// The values index the groups table and the arrays in run(), so they must follow the table's
// order; keywordGroup has to stay last because the sharing loop stops in front of it.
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

// One row before it is written; terms and the keyword have no distance, which becomes null in the
// answer.
struct Suggestion
{
    std::string matchString;
    std::string id;
    std::optional<double> distance;
};

// 0 when the suggestion's first word starts with the first word typed, else 1: such suggestions
// read as what the user is typing and come first.
int startRank(const std::vector<std::string> &typed, const std::string &firstWord)
{
    return !typed.empty() && std::string_view(firstWord).starts_with(typed.front()) ? 0 : 1;
}

// A name without words ranks with those that do not start as typed.
int startRank(const std::vector<std::string> &typed, const std::vector<std::string> &words)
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
    // Only the first `limit` places get sorted; clamping keeps the middle iterator inside the
    // list.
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
    // Location types, the one kind in m_terms that is not named above.
    default:
        return typeGroup;
    }
}

} // namespace

TypeaheadSearch::TypeaheadSearch(const Dataset &dataset, const LocationDistances &distances)
    : m_dataset(dataset)
    , m_distances(distances)
{
    for (TermKind kind :
         { TermKind::specialty, TermKind::service, TermKind::ailment, TermKind::locationType }) {
        const TermTable &table = dataset.terms(kind);
        for (TermId id = 0; id < table.size(); ++id)
            m_terms.push_back({ kind, id, foldedWords(table.name(id)) });
    }
}

std::string TypeaheadSearch::run(const QueryValues &query, const AnswerContext &context) const
{
    // The query must hold a keyword by now; the other parameters have defaults.
    const std::string keyword = *query.text("keyword");
    const std::vector<std::string> typed = foldedWords(keyword);
    const size_t maxRows = size_t(query.integer("max_rows").value_or(10));
    const double radius = double(query.integer("max_radius_miles").value_or(5000));
    bool includeDoctors = query.flag("include_doctors").value_or(false);
    const bool includeLocations = query.flag("include_locations").value_or(false);
    if (!includeDoctors && !includeLocations)
        includeDoctors = true;

    std::array<std::vector<Suggestion>, groups.size()> found;
    // A keyword that folds to no words searches nothing and gets only its own row.
    if (!typed.empty()) {
        const auto distances = m_distances.from(context.origin);
        const LocationDistances::Table &locationMiles = *distances;

        if (includeDoctors) {
            // Candidates as (rank, miles, index), the best first.
            std::vector<std::tuple<int, double, uint32_t>> near;
            for (uint32_t index : m_dataset.doctorNames().matchAll(typed)) {
                const DoctorRecord &d = m_dataset.doctors[index];
                // A doctor counts with the nearest of their locations; with none, the distance
                // stays infinite and fails the radius test.
                double miles = std::numeric_limits<double>::infinity();
                for (uint32_t location : d.locations)
                    miles = std::min(miles, locationMiles[location]);
                if (miles <= radius)
                    near.emplace_back(startRank(typed, d.firstWord), miles, index);
            }
            const size_t keep = std::min(maxRows, near.size());
            // Tuples compare by rank, then miles, then index, so equal distances still give a
            // fixed order.
            std::partial_sort(near.begin(), near.begin() + long(keep), near.end());
            for (size_t i = 0; i < keep; ++i) {
                const DoctorRecord &d = m_dataset.doctors[std::get<2>(near[i])];
                found[doctorGroup].push_back({ d.wholeName, d.id, std::get<1>(near[i]) });
            }
        }
        if (includeLocations) {
            std::vector<uint32_t> near;
            for (uint32_t index : m_dataset.locationNames().matchAll(typed)) {
                if (locationMiles[index] <= radius)
                    near.push_back(index);
            }
            for (uint32_t index : best(near, maxRows, [&](uint32_t i) {
                     return std::make_tuple(startRank(typed, m_dataset.locationNameWords(i)),
                                            locationMiles[i], i);
                 })) {
                const LocationRecord &l = m_dataset.locations[index];
                found[locationGroup].push_back({ l.name, l.id, locationMiles[index] });
            }
        }
        std::vector<uint32_t> terms;
        for (uint32_t i = 0; i < m_terms.size(); ++i) {
            const TermKind kind = m_terms[i].kind;
            // Specialties come along with doctors and location types with locations; services and
            // ailments are searched either way.
            const bool wanted = kind == TermKind::specialty ? includeDoctors
                : kind == TermKind::locationType            ? includeLocations
                                                            : true;
            if (wanted && wordsMatch(typed, m_terms[i].words))
                terms.push_back(i);
        }
        // Terms of all kinds are sorted in one list and then split, which keeps the order within
        // each group. For "card", "Cardiology" comes before "Pediatric Cardiology", whose first
        // word does not fit; within a rank the shorter name wins, then byte order.
        for (uint32_t i : best(terms, terms.size(), [&](uint32_t t) {
                 const std::string &name = m_dataset.termName(m_terms[t].kind, m_terms[t].id);
                 return std::make_tuple(startRank(typed, m_terms[t].words), name.size(), name);
             })) {
            const TermEntry &term = m_terms[i];
            const std::string &name = m_dataset.termName(term.kind, term.id);
            found[groupOf(term.kind)].push_back(
                { name, std::string(termKindName(term.kind)) + ":" + name, std::nullopt });
        }
    }
    found[keywordGroup].push_back({ std::string(trimmed(keyword)), "keyword", std::nullopt });

    // The typed keyword always has its row; the others are dealt out one group at a time.
    std::array<size_t, groups.size()> taken {};
    taken[keywordGroup] = 1;
    size_t rows = 1;
    // Each pass gives every group with suggestions left one more row, until maxRows is reached or
    // a pass adds nothing. With maxRows 5 and 3 doctors, 1 location and 1 specialty, the first
    // pass brings the count from 1 to 4 and the second adds one doctor.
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
    // Echoed as received, while the keyword's own row holds it trimmed.
    out.member("keyword", keyword);
    out.member("duration", durationText(context.started));
    out.endObject();
    return out.take();
}

} // namespace vozurive::service
