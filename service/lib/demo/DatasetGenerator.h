#pragma once

#include "data/DatasetDraft.h"
#include "demo/DeterministicRandom.h"
#include "demo/FacilityImporter.h"
#include "demo/Vocabulary.h"

#include <array>
#include <set>
#include <stop_token>
#include <unordered_map>

namespace vozurive::service {

// Builds the demo directory from the fixed vocabulary with a fixed seed: the same sizes always give
// the same doctors and locations. Locations lie in the cities around the search origin (or are the
// given real facilities); every doctor practises at one to three of them. The first doctor has the
// provider id "5990" and practises at the first location, next to the search origin.
class DatasetGenerator
{
public:
    static constexpr uint64_t defaultSeed = 0x566f7a7572697665ULL;
    static constexpr size_t maxDoctors = 10000000;
    static constexpr size_t maxLocations = 300000;

    explicit DatasetGenerator(uint64_t seed = defaultSeed);

    // Both throw StopRequested when the stop is requested on the way.
    DatasetDraft generate(size_t doctorCount, size_t locationCount, std::stop_token stop = {});
    // Locations made from real facilities, with the fields the list lacks generated.
    DatasetDraft generate(size_t doctorCount, const std::vector<Facility> &facilities,
                          std::stop_token stop = {});

private:
    struct LocationDraft
    {
        const vocabulary::LocationType *type = nullptr;
        const vocabulary::Specialty *specialty = nullptr; // for specialty clinics
        std::vector<std::string> typeNames;
        std::string name;
        std::string npi;
        std::string addressLine1;
        std::string addressLine2;
        std::string city;
        std::string stateCode = "CA";
        std::string zipCode;
        std::string phone;
        std::string areaCode;
        GeoPoint point;
        bool medicalGroup = false;
    };

    LocationDraft generatedDraft(size_t index);
    void addLocation(DatasetDraft &dataset, LocationDraft draft);
    void addDoctors(DatasetDraft &dataset, size_t count, const std::stop_token &stop);
    void addDoctor(DatasetDraft &dataset, size_t index, const std::vector<std::vector<uint32_t>> &settings);
    // A vocabulary name's term: interned on its first use, then found by the name's address.
    TermId term(DatasetDraft &dataset, TermKind kind, const char *name);
    std::vector<TermId> distinctTerms(DatasetDraft &dataset, TermKind kind,
                                      const std::vector<const char *> &names, size_t low, size_t high);
    std::string uniqueName(std::string name, const std::string &street);
    std::string npi();
    std::string phone(const std::string &areaCode);
    Rating rating();

    DeterministicRandom m_random;
    std::set<std::string> m_locationNames;
    std::vector<const vocabulary::Specialty *> m_clinicSpecialties; // by location; none for other kinds
    std::array<std::unordered_map<const char *, TermId>, termKindCount> m_terms; // of the dataset made
};

} // namespace vozurive::service
