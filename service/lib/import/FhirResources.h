#pragma once

#include "data/Records.h"
#include "geo/GeoPoint.h"
#include "time/WeeklyHours.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vozurive::service {

// The parts of the FHIR R4 directory resources (Da Vinci PDex Plan-Net profiles) that the directory
// uses, read from their JSON with every text cleaned and bounded. References are kept as
// "Type/id" keys (see referenceKey). Values of the wrong JSON type count as absent.
class FhirResources
{
public:
    struct Practitioner
    {
        std::string id;
        std::string npi;
        std::string firstName;
        std::string middleName;
        std::string lastName;
        std::string suffix; // generational: "Jr.", "III"
        std::string credentials; // the other suffixes: "MD", "APRN, CNM"
        char gender = 'U';
        std::vector<std::string> languages;
        std::vector<EducationEntry> education;
        std::string phone;
        std::string fax;
        std::string email;
        std::string lastUpdated;
    };

    struct Role
    {
        std::string id;
        bool active = true;
        std::string practitioner;
        std::string organization;
        std::vector<std::string> locations;
        std::vector<std::string> specialties;
        std::vector<std::string> specialtyCodes; // NUCC taxonomy codes
        std::vector<std::string> networks;
        std::optional<bool> acceptingNewPatients;
        std::string phone;
        std::string fax;
        std::string email;
        WeeklyHours hours;
        std::string lastUpdated;
    };

    struct Location
    {
        std::string id;
        bool active = true;
        std::string npi;
        std::string name;
        std::string addressLine1;
        std::string addressLine2;
        std::string city;
        std::string stateCode;
        std::string zipCode; // five digits, or empty
        std::optional<GeoPoint> position;
        std::string phone;
        std::string fax;
        std::string email;
        std::string websiteUrl;
        std::vector<std::string> typeNames;
        std::vector<std::string> accessibility;
        std::optional<bool> acceptingNewPatients;
        std::string managingOrganization;
        WeeklyHours hours;
        std::string lastUpdated;
    };

    struct Organization
    {
        std::string id;
        std::string name;
        bool isNetwork = false;
    };

    struct HealthcareService
    {
        std::string id;
        bool active = true;
        std::vector<std::string> locations;
        std::vector<std::string> services; // its name and types
        std::vector<std::string> categories; // kinds of place, such as "Urgent Care"
    };

    struct InsurancePlan
    {
        std::string id;
        bool active = true;
        std::string name;
        std::vector<std::string> networks;
    };

    struct OrganizationAffiliation
    {
        std::string id;
        bool active = true;
        std::vector<std::string> networks;
        std::vector<std::string> locations;
    };

    static Practitioner practitioner(const nlohmann::json &resource);
    static Role role(const nlohmann::json &resource);
    static Location location(const nlohmann::json &resource);
    static Organization organization(const nlohmann::json &resource);
    static HealthcareService healthcareService(const nlohmann::json &resource);
    static InsurancePlan insurancePlan(const nlohmann::json &resource);
    static OrganizationAffiliation organizationAffiliation(const nlohmann::json &resource);

    // The "Type/id" key of a reference: "Practitioner/123", a full URL ending in Type/id, either
    // with a "/_history/N" version; empty when the text is none of these.
    static std::string referenceKey(std::string_view reference);

    // The name of a language from its BCP-47 code ("es-MX" → "Spanish"); empty when unknown.
    static std::string languageName(std::string_view code);

    // Whether a NUCC taxonomy code is one of primary care.
    static bool isPrimaryCareTaxonomy(std::string_view code);
};

} // namespace vozurive::service
