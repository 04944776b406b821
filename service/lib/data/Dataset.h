#pragma once

#include "data/Records.h"
#include "data/TermTable.h"
#include "data/TokenIndex.h"

#include <array>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <unordered_map>
#include <vector>

namespace vozurive::service {

// The whole directory held in memory: doctors, locations, the names they refer to and the word
// indexes that searches and typeahead use. Filled by the generator or the database loader, then
// completed once by finish(); afterwards it is only read, by any number of request threads at once.
class Dataset
{
public:
    std::vector<DoctorRecord> doctors;
    std::vector<LocationRecord> locations;
    // Made by the demo generator (also when read back from the file it saved): its doctors get the
    // demo's appointment slots. Imported directories do not.
    bool generated = false;

    TermTable &terms(TermKind kind) { return m_terms[size_t(kind)]; }
    const TermTable &terms(TermKind kind) const { return m_terms[size_t(kind)]; }
    const std::string &termName(TermKind kind, TermId id) const { return terms(kind).name(id); }
    const std::string &termJson(TermKind kind, TermId id) const { return terms(kind).json(id); }
    std::vector<std::string> termNames(TermKind kind, const std::vector<TermId> &ids) const;

    // Derives the values computed from the records (whole names, a location's doctors, specialties
    // and languages, appointment types) and builds the indexes. Throws StopRequested when the stop
    // is requested on the way.
    void finish(std::stop_token stop = {});

    // The locations of a doctor (as DoctorRecord::locations), from one array for all doctors: the
    // searches that look at every doctor read these instead of the records.
    std::span<const uint32_t> doctorLocations(uint32_t doctor) const
    {
        return { m_locationLists.data() + m_firstLocation[doctor],
                 m_locationLists.data() + m_firstLocation[doctor + 1] };
    }

    // The same as two arrays: doctor i's locations are locationLists()[locationListStarts()[i]]
    // up to locationListStarts()[i + 1].
    const std::vector<uint32_t> &locationListStarts() const { return m_firstLocation; }
    const std::vector<uint32_t> &locationLists() const { return m_locationLists; }

    std::optional<uint32_t> findDoctor(const std::string &id) const;
    std::optional<uint32_t> findLocation(const std::string &id) const;

    // Keyword words of doctors: names, specialties, ailments, services and their locations' types.
    const TokenIndex &doctorKeywords() const { return m_doctorKeywords; }
    const TokenIndex &doctorNames() const { return m_doctorNames; }
    // Keyword words of locations: names, types, services, ailments and specialties.
    const TokenIndex &locationKeywords() const { return m_locationKeywords; }
    const TokenIndex &locationNames() const { return m_locationNames; }
    const std::vector<std::string> &locationNameWords(uint32_t location) const
    {
        return m_locationNameWords[location];
    }

private:
    std::array<TermTable, termKindCount> m_terms;
    std::unordered_map<std::string, uint32_t> m_doctorById;
    std::unordered_map<std::string, uint32_t> m_locationById;
    TokenIndex m_doctorKeywords;
    TokenIndex m_doctorNames;
    TokenIndex m_locationKeywords;
    TokenIndex m_locationNames;
    std::vector<std::vector<std::string>> m_locationNameWords;
    std::vector<uint32_t> m_firstLocation; // doctor i: m_locationLists[m_firstLocation[i] … [i + 1])
    std::vector<uint32_t> m_locationLists;
};

} // namespace vozurive::service
