#pragma once

#include "data/Dataset.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <string_view>

namespace vozurive::service {

// Finds the doctors and locations of the dataset that a slot feed's resources stand for: by their
// NPI identifier, by the FHIR ID an import gave them ("P-<id>" for doctors, "L-<id>" for locations)
// or, for a Location, by the dataset location ID it carries (what the service's own feed
// publishes). Every answer is a dataset ID, empty when nothing matches. Reads the dataset only.
class SlotRecordMatcher
{
public:
    static constexpr std::string_view npiSystem = "http://hl7.org/fhir/sid/us-npi";
    static constexpr std::string_view locationIdSystem = "urn:vozurive:location-id";

    explicit SlotRecordMatcher(const Dataset &dataset);

    // A Location resource of the feed.
    std::string location(const nlohmann::json &resource) const;
    // A Location the feed names but does not hold.
    std::string locationByFhirId(std::string_view id) const;
    // A Practitioner or PractitionerRole resource of the feed, by its own NPI identifier.
    std::string doctorByIdentifier(const nlohmann::json &resource) const;
    // A Practitioner (or PractitionerRole) the feed names without an NPI.
    std::string doctorByFhirId(std::string_view id) const;

private:
    const Dataset &m_dataset;
};

} // namespace vozurive::service
