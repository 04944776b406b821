#include "data/Dataset.h"

#include "data/StopRequested.h"
#include "text/TextFolding.h"

#include <algorithm>
#include <map>

namespace vozurive::service {
namespace {

std::string wholeName(const DoctorRecord &doctor)
{
    std::string name = doctor.firstName;
    if (!doctor.middleName.empty()) { // the initial: "Dana R. Whitfield"
        name += ' ';
        name += doctor.middleName.front();
        name += '.';
    }
    name += " " + doctor.lastName;
    if (!doctor.suffix.empty())
        name += " " + doctor.suffix;
    if (!doctor.credentials.empty())
        name += ", " + doctor.credentials;
    return name;
}

// The most frequent ids first (ties by id), at most `limit` of them.
std::vector<TermId> mostFrequent(const std::map<TermId, int> &counts, size_t limit)
{
    std::vector<std::pair<TermId, int>> ordered(counts.begin(), counts.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    std::vector<TermId> ids;
    for (size_t i = 0; i < ordered.size() && i < limit; ++i)
        ids.push_back(ordered[i].first);
    return ids;
}

} // namespace

std::vector<std::string> Dataset::termNames(TermKind kind, const std::vector<TermId> &ids) const
{
    std::vector<std::string> names;
    names.reserve(ids.size());
    for (TermId id : ids)
        names.push_back(termName(kind, id));
    return names;
}

void Dataset::finish(std::stop_token stop)
{
    TermTable &appointmentTypes = terms(TermKind::appointmentType);
    const TermId officeVisit = appointmentTypes.intern("Office visit");
    const TermId newPatientVisit = appointmentTypes.intern("New patient visit");
    const TermId videoVisit = appointmentTypes.intern("Video visit");
    const TermId annualPhysical = appointmentTypes.intern("Annual physical");
    const TermId tytocareVisit = appointmentTypes.intern("TytoCare visit");
    const auto pharmacy = terms(TermKind::locationType).findFolded("Pharmacy");

    for (auto &location : locations) {
        location.doctors.clear();
        location.isPharmacy = pharmacy
            && std::find(location.typeNames.begin(), location.typeNames.end(), *pharmacy)
                != location.typeNames.end();
    }
    m_doctorById.clear();
    m_firstLocation.assign(1, 0);
    m_locationLists.clear();
    for (uint32_t i = 0; i < doctors.size(); ++i) {
        DoctorRecord &doctor = doctors[i];
        doctor.wholeName = wholeName(doctor);
        doctor.sortName = foldText(doctor.lastName + " " + doctor.firstName);
        const auto words = foldedWords(doctor.firstName);
        doctor.firstWord = words.empty() ? std::string() : words.front();
        doctor.appointmentTypes = { officeVisit };
        if (doctor.has(DoctorFlag::acceptNewPatients))
            doctor.appointmentTypes.push_back(newPatientVisit);
        if (doctor.has(DoctorFlag::videoVisits))
            doctor.appointmentTypes.push_back(videoVisit);
        if (doctor.has(DoctorFlag::isPcp))
            doctor.appointmentTypes.push_back(annualPhysical);
        if (doctor.has(DoctorFlag::tytocareVisits))
            doctor.appointmentTypes.push_back(tytocareVisit);
        for (uint32_t location : doctor.locations)
            locations[location].doctors.push_back(i);
        m_locationLists.insert(m_locationLists.end(), doctor.locations.begin(), doctor.locations.end());
        m_firstLocation.push_back(uint32_t(m_locationLists.size()));
        m_doctorById.emplace(doctor.id, i);
    }

    throwIfStopRequested(stop);
    m_locationById.clear();
    m_locationNameWords.clear();
    for (uint32_t i = 0; i < locations.size(); ++i) {
        LocationRecord &location = locations[i];
        std::map<TermId, int> specialties;
        std::map<TermId, int> languages;
        for (uint32_t doctor : location.doctors) {
            for (TermId id : doctors[doctor].specialties)
                ++specialties[id];
            for (TermId id : doctors[doctor].languages)
                ++languages[id];
        }
        location.specialties = mostFrequent(specialties, 8);
        location.languages = mostFrequent(languages, 8);
        location.sortName = foldText(location.name);
        location.addressJson = addressJsonStart(location);
        m_locationById.emplace(location.id, i);
        m_locationNameWords.push_back(foldedWords(location.name));
    }

    throwIfStopRequested(stop);
    m_doctorKeywords = {};
    m_doctorNames = {};
    for (uint32_t i = 0; i < doctors.size(); ++i) {
        if (i % 4096 == 0)
            throwIfStopRequested(stop);
        const DoctorRecord &doctor = doctors[i];
        m_doctorNames.add(i, doctor.wholeName);
        m_doctorKeywords.add(i, doctor.wholeName);
        for (TermId id : doctor.specialties)
            m_doctorKeywords.add(i, termName(TermKind::specialty, id));
        for (TermId id : doctor.ailments)
            m_doctorKeywords.add(i, termName(TermKind::ailment, id));
        for (TermId id : doctor.services)
            m_doctorKeywords.add(i, termName(TermKind::service, id));
        for (uint32_t location : doctor.locations) {
            for (TermId id : locations[location].typeNames)
                m_doctorKeywords.add(i, termName(TermKind::locationType, id));
        }
    }
    throwIfStopRequested(stop);
    m_doctorKeywords.finish();
    m_doctorNames.finish();
    throwIfStopRequested(stop);

    m_locationKeywords = {};
    m_locationNames = {};
    for (uint32_t i = 0; i < locations.size(); ++i) {
        const LocationRecord &location = locations[i];
        m_locationNames.add(i, location.name);
        m_locationKeywords.add(i, location.name);
        for (TermId id : location.typeNames)
            m_locationKeywords.add(i, termName(TermKind::locationType, id));
        for (TermId id : location.services)
            m_locationKeywords.add(i, termName(TermKind::service, id));
        for (TermId id : location.ailments)
            m_locationKeywords.add(i, termName(TermKind::ailment, id));
        for (TermId id : location.specialties)
            m_locationKeywords.add(i, termName(TermKind::specialty, id));
    }
    m_locationKeywords.finish();
    m_locationNames.finish();
}

std::optional<uint32_t> Dataset::findDoctor(const std::string &id) const
{
    const auto found = m_doctorById.find(id);
    if (found == m_doctorById.end())
        return std::nullopt;
    return found->second;
}

std::optional<uint32_t> Dataset::findLocation(const std::string &id) const
{
    const auto found = m_locationById.find(id);
    if (found == m_locationById.end())
        return std::nullopt;
    return found->second;
}

} // namespace vozurive::service
