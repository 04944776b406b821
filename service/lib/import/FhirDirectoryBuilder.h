#pragma once

#include "data/DatasetDraft.h"
#include "geo/GeoPoint.h"
#include "import/FhirResources.h"
#include "import/ImportReport.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vozurive::service {

// Collects the resources of a FHIR directory as they are read, then builds the service's doctors
// and locations from them. A location is a Location with a position, or with a ZIP code that the
// given lookup places; a doctor is a Practitioner with at least one active PractitionerRole at such
// a location. Everything left out is counted in the report with its reason.
class FhirDirectoryBuilder
{
public:
    using ZipLookup = std::function<std::optional<GeoPoint>(const std::string &zipCode)>;

    // Longest FHIR id a record keeps: with its "P-" or "L-" prefix it stays within the 64
    // characters of a record's identifier.
    static constexpr size_t maxRecordIdLength = 62;

    FhirDirectoryBuilder(ImportReport &report, ZipLookup placeZip);

    // Takes one resource (not a Bundle) whose resourceType is a FHIR type.
    void add(const nlohmann::json &resource);
    size_t resourceCount() const { return m_resourceCount; }

    // The directory.
    DatasetDraft build(std::stop_token stop);

private:
    template<typename Resource> struct Collection
    {
        std::vector<Resource> items;
        std::unordered_map<std::string, size_t> byId;
        const Resource *find(const std::string &id) const;
    };

    template<typename Resource>
    void keep(Collection<Resource> &collection, std::string_view type, Resource resource);
    std::vector<std::string> insuranceNames(const std::vector<std::string> &networks);
    std::string organizationName(const std::string &reference) const;
    void addLocations(DatasetDraft &dataset);
    void addServices(DatasetDraft &dataset);
    void addDoctors(DatasetDraft &dataset, const std::stop_token &stop);
    void addAffiliations(DatasetDraft &dataset);
    void finishLocations(DatasetDraft &dataset);
    void countMissing(const std::string &reference);

    ImportReport &m_report;
    ZipLookup m_placeZip;
    size_t m_resourceCount = 0;
    Collection<FhirResources::Practitioner> m_practitioners;
    Collection<FhirResources::Role> m_roles;
    Collection<FhirResources::Location> m_locations;
    Collection<FhirResources::Organization> m_organizations;
    Collection<FhirResources::HealthcareService> m_services;
    Collection<FhirResources::InsurancePlan> m_plans;
    Collection<FhirResources::OrganizationAffiliation> m_affiliations;
    std::unordered_map<std::string, uint32_t> m_locationIndex; // "Location/id" → dataset index
    std::unordered_map<std::string, std::vector<std::string>> m_plansByNetwork; // plan names
    std::vector<FhirResources::Location *> m_placed; // the resource of each dataset location
};

} // namespace vozurive::service
