/*
 * Parses one JSON text under a nesting bound and walks the result for FHIR resources. A plain
 * resource goes straight to the caller's sink; a Bundle is opened and its entries are handled the
 * same way, recursively. What has no known type becomes a bad line in the report instead of an
 * exception, so its siblings still get through. The walk sets no depth limit of its own, so a
 * document should come from the bounded parse before it is delivered.
 */
#include "import/FhirDocument.h"

#include "text/BoundedJson.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>

namespace vozurive::service {
namespace {

using nlohmann::json;

// Must stay in ascending byte order because isResourceType searches it by halving: "Consent"
// stands before "Contract" since 's' sorts below 't'. A name inserted out of order may not be
// found, and its resources would then be counted as bad lines.
constexpr std::string_view resourceTypes[] = {
    // The resource types of FHIR R4, sorted.
    "Account",
    "ActivityDefinition",
    "AdverseEvent",
    "AllergyIntolerance",
    "Appointment",
    "AppointmentResponse",
    "AuditEvent",
    "Basic",
    "Binary",
    "BiologicallyDerivedProduct",
    "BodyStructure",
    "Bundle",
    "CapabilityStatement",
    "CarePlan",
    "CareTeam",
    "CatalogEntry",
    "ChargeItem",
    "ChargeItemDefinition",
    "Claim",
    "ClaimResponse",
    "ClinicalImpression",
    "CodeSystem",
    "Communication",
    "CommunicationRequest",
    "CompartmentDefinition",
    "Composition",
    "ConceptMap",
    "Condition",
    "Consent",
    "Contract",
    "Coverage",
    "CoverageEligibilityRequest",
    "CoverageEligibilityResponse",
    "DetectedIssue",
    "Device",
    "DeviceDefinition",
    "DeviceMetric",
    "DeviceRequest",
    "DeviceUseStatement",
    "DiagnosticReport",
    "DocumentManifest",
    "DocumentReference",
    "EffectEvidenceSynthesis",
    "Encounter",
    "Endpoint",
    "EnrollmentRequest",
    "EnrollmentResponse",
    "EpisodeOfCare",
    "EventDefinition",
    "Evidence",
    "EvidenceVariable",
    "ExampleScenario",
    "ExplanationOfBenefit",
    "FamilyMemberHistory",
    "Flag",
    "Goal",
    "GraphDefinition",
    "Group",
    "GuidanceResponse",
    "HealthcareService",
    "ImagingStudy",
    "Immunization",
    "ImmunizationEvaluation",
    "ImmunizationRecommendation",
    "ImplementationGuide",
    "InsurancePlan",
    "Invoice",
    "Library",
    "Linkage",
    "List",
    "Location",
    "Measure",
    "MeasureReport",
    "Media",
    "Medication",
    "MedicationAdministration",
    "MedicationDispense",
    "MedicationKnowledge",
    "MedicationRequest",
    "MedicationStatement",
    "MedicinalProduct",
    "MedicinalProductAuthorization",
    "MedicinalProductContraindication",
    "MedicinalProductIndication",
    "MedicinalProductIngredient",
    "MedicinalProductInteraction",
    "MedicinalProductManufactured",
    "MedicinalProductPackaged",
    "MedicinalProductPharmaceutical",
    "MedicinalProductUndesirableEffect",
    "MessageDefinition",
    "MessageHeader",
    "MolecularSequence",
    "NamingSystem",
    "NutritionOrder",
    "Observation",
    "ObservationDefinition",
    "OperationDefinition",
    "OperationOutcome",
    "Organization",
    "OrganizationAffiliation",
    "Parameters",
    "Patient",
    "PaymentNotice",
    "PaymentReconciliation",
    "Person",
    "PlanDefinition",
    "Practitioner",
    "PractitionerRole",
    "Procedure",
    "Provenance",
    "Questionnaire",
    "QuestionnaireResponse",
    "RelatedPerson",
    "RequestGroup",
    "ResearchDefinition",
    "ResearchElementDefinition",
    "ResearchStudy",
    "ResearchSubject",
    "RiskAssessment",
    "RiskEvidenceSynthesis",
    "Schedule",
    "SearchParameter",
    "ServiceRequest",
    "Slot",
    "Specimen",
    "SpecimenDefinition",
    "StructureDefinition",
    "StructureMap",
    "Subscription",
    "Substance",
    "SubstanceNucleicAcid",
    "SubstancePolymer",
    "SubstanceProtein",
    "SubstanceReferenceInformation",
    "SubstanceSourceMaterial",
    "SubstanceSpecification",
    "SupplyDelivery",
    "SupplyRequest",
    "Task",
    "TerminologyCapabilities",
    "TestReport",
    "TestScript",
    "ValueSet",
    "VerificationResult",
    "VisionPrescription",
};

// The resource type of a document; none, with the reason, when it has no known one.
std::optional<std::string_view> resourceTypeOf(const json &document, const char *&reason)
{
    // The object test is repeated below and comes first there, so the default-constructed iterator
    // used for a non-object is never compared with end(), which the JSON library does not allow
    // between unrelated iterators.
    const auto type = document.is_object() ? document.find("resourceType") : json::const_iterator();
    if (!document.is_object() || type == document.end() || !type->is_string()) {
        reason = "no resourceType";
        return std::nullopt;
    }
    // Bound by reference, not copied: the returned view points into the document's own string and
    // is valid only while that document lives unchanged.
    const std::string &name = type->get_ref<const std::string &>();
    if (!FhirDocument::isResourceType(name)) {
        reason = "unknown resourceType";
        return std::nullopt;
    }
    return name;
}

// Recursive worker behind deliver. `where` holds the path of entries down to this document and is
// empty at the top; a missing type in the first entry of a Bundle that is itself the second entry
// is reported as "entry 2: entry 1: no resourceType".
size_t deliverAt(const json &document, const FhirDocument::Sink &sink, ImportReport &report,
                 std::string_view source, uint64_t line, const std::string &where)
{
    const char *reason = nullptr;
    const auto type = resourceTypeOf(document, reason);
    if (!type) {
        report.countBadLine(source, line, where + reason);
        return 0;
    }
    // The sink gets a reference into the caller's document, so it has to copy whatever it wants to
    // keep after the call.
    if (*type != "Bundle") {
        sink(document);
        return 1;
    }
    size_t count = 0;
    // A Bundle without an entry array counts as zero resources and not as a bad line.
    const auto entries = document.find("entry");
    if (entries == document.end() || !entries->is_array())
        return 0;
    for (size_t i = 0; i < entries->size(); ++i) {
        const json &entry = (*entries)[i];
        const auto resource = entry.is_object() ? entry.find("resource") : json::const_iterator();
        if (!entry.is_object() || resource == entry.end())
            continue; // an entry of a request or a deletion, without a resource
        // This only separates plain resources from the rest. A reason set here is not reported, as
        // the recursive call below works it out again with the longer path.
        const auto entryType = resourceTypeOf(*resource, reason);
        if (entryType && *entryType != "Bundle") {
            sink(*resource);
            ++count;
        } else {
            // Takes both nested Bundles and entries of missing or unknown type; the latter are
            // reported once by the call and add 0. The source line stays that of the outermost
            // document, so the entry number, counted from 1, is what locates the fault.
            count += deliverAt(*resource, sink, report, source, line,
                               where + "entry " + std::to_string(i + 1) + ": ");
        }
    }
    return count;
}

} // namespace

std::optional<json> FhirDocument::parse(std::string_view text, std::string &error)
{
    return parseBoundedJson(text, maxDepth, error);
}

size_t FhirDocument::deliver(const json &document, const Sink &sink, ImportReport &report,
                             std::string_view source, uint64_t line)
{
    return deliverAt(document, sink, report, source, line, {});
}

bool FhirDocument::isResourceType(std::string_view name)
{
    // The comparison is exact and case-sensitive: "Patient" is found, "patient" is not.
    return std::binary_search(std::begin(resourceTypes), std::end(resourceTypes), name);
}

} // namespace vozurive::service
