#pragma once

#include "data/DatasetDraft.h"
#include "import/ImportReport.h"

#include <functional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace vozurive::service {

// Builds a directory from FHIR R4 resources of a health plan's or health system's provider
// directory (Da Vinci PDex Plan-Net): Practitioner, PractitionerRole, Location, Organization,
// HealthcareService, InsurancePlan and OrganizationAffiliation. A source is an NDJSON file, a JSON
// file holding a Bundle or one resource, a folder of those (read recursively), or a FHIR base URL
// (https, or http on a loopback host) read through its search API.
class FhirImport
{
public:
    // Reads the resources of the sources and builds the directory they describe, as a draft that
    // DatasetStore::save takes as it is. Throws ImportRefused when a source is not FHIR at all,
    // std::runtime_error when a source cannot be read (unreachable URL, unreadable file) and
    // StopRequested when the stop is requested.
    static DatasetDraft read(const std::vector<std::string> &sources, ImportReport &report,
                             const std::function<void(std::string_view status)> &progress,
                             std::stop_token stop);
};

} // namespace vozurive::service
