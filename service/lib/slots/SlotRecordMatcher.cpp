/*
 * Turns what a FHIR resource says about itself into a dataset ID, and returns an ID only after the
 * dataset has confirmed it. Two helpers read the JSON and treat a missing or wrongly typed member
 * as an empty value. The public methods look that value up, either as an identifier or as a FHIR
 * ID with a prefix put before it. A Location tries several keys in a fixed order, and the first
 * one found decides.
 */
#include "slots/SlotRecordMatcher.h"

namespace vozurive::service {
namespace {

using nlohmann::json;

// The value of the resource's first identifier of the system; empty when there is none.
std::string_view identifierValue(const json &resource, std::string_view system)
{
    const auto identifiers = resource.find("identifier");
    if (identifiers == resource.end() || !identifiers->is_array())
        return {};
    for (const json &identifier : *identifiers) {
        if (!identifier.is_object())
            continue;
        const auto itsSystem = identifier.find("system");
        const auto value = identifier.find("value");
        // An entry of the right system whose value is not a string is passed over, so a later
        // entry can still match. The view returned points into the resource and lives only as long
        // as it does.
        if (itsSystem != identifier.end() && *itsSystem == system && value != identifier.end()
            && value->is_string())
            return value->get_ref<const std::string &>();
    }
    return {};
}

std::string_view resourceId(const json &resource)
{
    const auto id = resource.find("id");
    return id != resource.end() && id->is_string() ? std::string_view(id->get_ref<const std::string &>())
                                                   : std::string_view();
}

} // namespace

SlotRecordMatcher::SlotRecordMatcher(const Dataset &dataset)
    : m_dataset(dataset)
{ }

std::string SlotRecordMatcher::location(const json &resource) const
{
    if (const auto at = m_dataset.findLocationByNpi(identifierValue(resource, npiSystem)))
        return std::string(m_dataset.locations[*at].id);
    // The ID the resource carries is returned only if the dataset has it; otherwise the FHIR ID is
    // the last resort.
    const std::string own(identifierValue(resource, locationIdSystem));
    if (!own.empty() && m_dataset.findLocation(own))
        return own;
    return locationByFhirId(resourceId(resource));
}

std::string SlotRecordMatcher::locationByFhirId(std::string_view id) const
{
    // FHIR ID "42" is looked up as "L-42". An empty ID would leave the bare prefix, so it is ruled
    // out before the lookup.
    const std::string imported = "L-" + std::string(id);
    return !id.empty() && m_dataset.findLocation(imported) ? imported : std::string();
}

std::string SlotRecordMatcher::doctorByIdentifier(const json &resource) const
{
    const auto at = m_dataset.findDoctorByNpi(identifierValue(resource, npiSystem));
    return at ? std::string(m_dataset.doctors[*at].id) : std::string();
}

std::string SlotRecordMatcher::doctorByFhirId(std::string_view id) const
{
    const std::string imported = "P-" + std::string(id);
    return !id.empty() && m_dataset.findDoctor(imported) ? imported : std::string();
}

} // namespace vozurive::service
