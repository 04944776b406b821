#include "DoctorSearch.h"

#include "FacetCounts.h"
#include "GeoPoint.h"
#include "SearchRequest.h"

#include <algorithm>
#include <limits>
#include <set>
#include <tuple>

namespace vozurive::service {
namespace {

struct Match
{
    uint32_t doctor;
    uint32_t location;
    double distance;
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

FacetCounts::RecordView facetView(const DoctorRecord &d)
{
    FacetCounts::RecordView view;
    view.lists = { &d.specialties, &d.languages, &d.insurances, &d.affiliations };
    view.choice = d.gender == 'F' ? 0 : 1;
    view.flags = d.flags;
    return view;
}

void sortMatches(const Dataset &dataset, const std::string &code, std::vector<Match> &matches, size_t keep)
{
    const auto soonest = [&](const Match &m) {
        const DoctorRecord &d = dataset.doctors[m.doctor];
        return d.soonestDays ? *d.soonestDays * 1440 + d.soonestMinute : std::numeric_limits<int>::max();
    };
    const auto rating = [&](const Match &m) {
        const Rating &r = dataset.doctors[m.doctor].rating;
        return std::make_pair(r.average.value_or(-1.0), r.count);
    };
    const auto name = [&](const Match &m) -> const std::string & {
        return dataset.doctors[m.doctor].sortName;
    };
    if (code == "D") {
        keepFirst(matches, keep, [&](const Match &a, const Match &b) {
            return std::tie(a.distance, name(a), a.doctor) < std::tie(b.distance, name(b), b.doctor);
        });
    } else if (code == "N") {
        keepFirst(matches, keep, [&](const Match &a, const Match &b) {
            return std::tie(name(a), a.distance, a.doctor) < std::tie(name(b), b.distance, b.doctor);
        });
    } else if (code == "R") {
        keepFirst(matches, keep, [&](const Match &a, const Match &b) {
            const auto ra = rating(a);
            const auto rb = rating(b);
            if (ra != rb)
                return ra > rb;
            return std::tie(a.distance, a.doctor) < std::tie(b.distance, b.doctor);
        });
    } else {
        keepFirst(matches, keep, [&](const Match &a, const Match &b) {
            const int sa = soonest(a);
            const int sb = soonest(b);
            return std::tie(sa, a.distance, a.doctor) < std::tie(sb, b.distance, b.doctor);
        });
    }
}

} // namespace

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
    const LocationDistances::Table &distance = *distanceTable;
    std::vector<bool> eligible(locations.size());
    for (uint32_t i = 0; i < locations.size(); ++i) {
        eligible[i] = distance[i] <= request.radiusMiles
            && (request.locationNameWords.empty()
                || wordsMatch(request.locationNameWords, m_dataset.locationNameWords(i)))
            && matchesAny(locations[i].typeNames, locationTypes);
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
    if (!narrowed) {
        candidates.resize(m_dataset.doctors.size());
        for (uint32_t i = 0; i < candidates.size(); ++i)
            candidates[i] = i;
    }

    FacetCounts facets = makeFacets(m_dataset, query);
    std::vector<Match> matches;
    for (uint32_t index : candidates) {
        const DoctorRecord &d = m_dataset.doctors[index];
        if (d.locations.empty())
            continue;
        std::optional<uint32_t> best;
        if (closestOnly) {
            const uint32_t closest =
                *std::min_element(d.locations.begin(), d.locations.end(),
                                  [&](uint32_t a, uint32_t b) { return distance[a] < distance[b]; });
            if (eligible[closest])
                best = closest;
        } else {
            for (uint32_t location : d.locations) {
                if (eligible[location] && (!best || distance[location] < distance[*best]))
                    best = location;
            }
        }
        if (!best || !matchesAny(d.services, services) || !matchesAny(d.ailments, ailments)
            || !matchesAny(d.appointmentTypes, appointmentTypes))
            continue;
        if (facets.add(facetView(d)))
            matches.push_back({ index, *best, distance[*best] });
    }

    const size_t total = matches.size();
    sortMatches(m_dataset, request.sortCode, matches, request.maxRows);
    for (const Match &match : matches)
        facets.addReturned(facetView(m_dataset.doctors[match.doctor]));
    JsonWriter out;
    out.beginObject();
    out.key("matches").beginArray();
    for (const Match &match : matches) {
        const bool mine = myProviders.count(m_dataset.doctors[match.doctor].id) > 0;
        RecordJson::doctorMatch(out, m_dataset, match.doctor, match.location, match.distance, mine, context);
    }
    out.endArray();
    request.writeAnswerEnd(out, total, facets, context.started);
    return out.take();
}

} // namespace vozurive::service
