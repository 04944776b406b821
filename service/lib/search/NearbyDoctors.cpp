/*
 * Finds the doctors of a search area by going from locations to doctors. The constructor turns the
 * dataset's doctor-to-locations lists into one flat array grouped by location. in() looks an area
 * up by a key of all its fields, and make() builds the sets for it: first the locations that pass,
 * then the doctors practising there.
 */
#include "search/NearbyDoctors.h"

#include "search/SearchRequest.h"

#include <algorithm>
#include <cstring>

namespace vozurive::service {
namespace {

// The area as a key: the origin's exact bits, the radius, the filters.
std::string keyOf(const NearbyDoctors::Area &area)
{
    // Every field that changes the result has to be in the key, or two areas would share one set.
    // After the origin's bytes, radius 10 with all locations, no name words and types 3 and 7
    // reads "10a", the 0x1e separator, then "t3,7,". The 't' tells an empty type list from none.
    std::string key(reinterpret_cast<const char *>(&area.origin.longitude), sizeof(double));
    key.append(reinterpret_cast<const char *>(&area.origin.latitude), sizeof(double));
    key += std::to_string(area.radiusMiles);
    key += area.closestOnly ? "c" : "a";
    for (const std::string &word : area.locationNameWords) {
        key += '\x1f';
        key += word;
    }
    key += '\x1e';
    if (area.locationTypes) {
        key += 't';
        for (const TermId id : *area.locationTypes)
            key += std::to_string(id) + ",";
    }
    return key;
}

} // namespace

NearbyDoctors::NearbyDoctors(const Dataset &dataset, const LocationDistances &distances)
    : m_dataset(dataset)
    , m_distances(distances)
    , m_kept(budgetBytes)
{
    // The dataset's doctor-to-locations lists turned round, doctors in increasing order.
    const size_t locationCount = dataset.locations.size();
    const auto &starts = dataset.locationListStarts();
    const auto &lists = dataset.locationLists();
    // Counts go one slot ahead so that the running sum turns them into starts. With doctor 0 at
    // locations 0 and 1 and doctor 1 at location 1, the counts 0, 1, 2 become the starts 0, 1, 3,
    // and the doctors are stored as 0, 0, 1.
    m_firstDoctor.assign(locationCount + 1, 0);
    for (const uint32_t location : lists)
        ++m_firstDoctor[location + 1];
    for (size_t i = 0; i < locationCount; ++i)
        m_firstDoctor[i + 1] += m_firstDoctor[i];
    m_doctors.resize(lists.size());
    // A copy to advance while filling, as the starts themselves must stay.
    std::vector<uint32_t> next(m_firstDoctor.begin(), m_firstDoctor.end() - 1);
    for (uint32_t doctor = 0; doctor + 1 < starts.size(); ++doctor) {
        for (uint32_t i = starts[doctor]; i < starts[doctor + 1]; ++i)
            m_doctors[next[lists[i]]++] = doctor;
    }
}

std::shared_ptr<const NearbyDoctors::Doctors> NearbyDoctors::in(const Area &area) const
{
    return m_kept.get(keyOf(area), [&] { return make(area); });
}

NearbyDoctors::Doctors NearbyDoctors::make(const Area &area) const
{
    Doctors made;
    made.distances = m_distances.from(area.origin);
    made.radiusMiles = area.radiusMiles;
    made.locations = IndexBits(m_dataset.locations.size());
    made.doctors = IndexBits(m_dataset.doctors.size());
    const std::vector<double> &miles = made.distances->miles();
    // The locations within the radius lead the nearest-first order.
    for (const uint32_t location : made.distances->nearestFirst()) {
        if (miles[location] > area.radiusMiles)
            break;
        if ((area.locationNameWords.empty()
             || wordsMatch(area.locationNameWords, m_dataset.locationNameWords(location)))
            && matchesAny(m_dataset.locations[location].typeNames, area.locationTypes))
            made.locations.set(location);
    }
    made.locations.forEach([&](uint32_t location) {
        for (const uint32_t doctor : doctorsAt(location)) {
            if (!area.closestOnly) {
                made.doctors.set(doctor);
                continue;
            }
            // Closest only: the doctor's nearest location, the first listed of equally near ones.
            const auto practices = m_dataset.doctorLocations(doctor);
            // The nearest is sought among all the doctor's locations, including those the filters
            // rejected: with a rejected one at 1 mile and a passing one at 3, the doctor is left
            // out. The list can't be empty, as the doctor was reached through one of its
            // locations.
            const uint32_t nearest =
                *std::min_element(practices.begin(), practices.end(),
                                  [&](uint32_t a, uint32_t b) { return miles[a] < miles[b]; });
            if (nearest == location)
                made.doctors.set(doctor);
        }
    });
    return made;
}

} // namespace vozurive::service
