/*
 * Collects FHIR resources by type and then joins them into a draft of locations and doctors. add()
 * only stores, because a resource may refer to one that comes later; references are resolved in
 * build(), which has to follow the last add(). Its steps share m_locationIndex, from a Location's
 * reference to its place in the draft, and m_placed, which holds the source resource at that same
 * place. Both are filled as locations are added and not cleared, so build() is for a single run.
 * What is used, skipped or missing is counted in the report along the way.
 */
#include "import/FhirDirectoryBuilder.h"

#include "data/StopRequested.h"

#include <algorithm>

namespace vozurive::service {
namespace {

// Caps the insurances of one location record, which gathers them from the doctors' roles and the
// affiliations there. A doctor's own list has no such cap.
constexpr size_t maxInsurancesPerLocation = 100;

// The id of a "Type/id" reference key of the given type; empty for another type.
std::string idOf(const std::string &key, std::string_view type)
{
    // The slash must follow the type directly: "PractitionerRole/5" also starts with
    // "Practitioner" but has an "R" in that place and gives an empty id. "Location/" with nothing
    // after it gives an empty one too.
    if (key.size() <= type.size() + 1 || !key.starts_with(type) || key[type.size()] != '/')
        return {};
    return key.substr(type.size() + 1);
}

void addTerm(DatasetDraft &dataset, TermKind kind, std::vector<TermId> &ids, const std::string &name,
             size_t limit = SIZE_MAX)
{
    // The limit is checked before the name is interned, so a name that finds no room adds no term
    // to the dataset on its account.
    if (name.empty() || ids.size() >= limit)
        return;
    const TermId id = dataset.terms(kind).intern(name);
    if (std::find(ids.begin(), ids.end(), id) == ids.end())
        ids.push_back(id);
}

void addDistinct(std::vector<std::string> &list, const std::string &name)
{
    // The list stays in the order in which names first came, which decides what is kept where a
    // cap applies later.
    if (!name.empty() && std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(name);
}

void addDistinct(std::vector<uint32_t> &list, uint32_t value)
{
    if (std::find(list.begin(), list.end(), value) == list.end())
        list.push_back(value);
}

std::string escapedHtml(std::string_view text)
{
    // Each character is replaced in a single pass, so the "&" of an entity just written is not
    // escaped again.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

} // namespace

// The pointer leads into the collection's items, so it must not be held across a later keep(),
// which may move them.
template<typename Resource>
const Resource *FhirDirectoryBuilder::Collection<Resource>::find(const std::string &id) const
{
    const auto found = byId.find(id);
    return found == byId.end() ? nullptr : &items[found->second];
}

FhirDirectoryBuilder::FhirDirectoryBuilder(ImportReport &report, ZipLookup placeZip)
    : m_report(report)
    , m_placeZip(std::move(placeZip))
{ }

template<typename Resource>
void FhirDirectoryBuilder::keep(Collection<Resource> &collection, std::string_view type, Resource resource)
{
    // The id is tried as part of a reference, since that is how other resources will look it up.
    // One that makes no valid reference could not be found again.
    if (FhirResources::referenceKey(std::string(type) + "/" + resource.id).empty()) {
        m_report.countSkipped(type, "no valid id", "");
        return;
    }
    if (collection.byId.count(resource.id)) {
        m_report.countSkipped(type, "the same id came earlier", resource.id);
        return;
    }
    // The index is entered first: at this point the size is the place the resource is about to
    // take, and its id has not been moved away yet.
    collection.byId.emplace(resource.id, collection.items.size());
    collection.items.push_back(std::move(resource));
}

// The resource must be an object with a string "resourceType": a const lookup of a missing key is
// undefined in the JSON library, and get_ref throws for another type.
void FhirDirectoryBuilder::add(const nlohmann::json &resource)
{
    ++m_resourceCount;
    const std::string &type = resource["resourceType"].get_ref<const std::string &>();
    m_report.countRead(type);
    if (type == "Practitioner")
        keep(m_practitioners, type, FhirResources::practitioner(resource));
    else if (type == "PractitionerRole")
        keep(m_roles, type, FhirResources::role(resource));
    else if (type == "Location")
        keep(m_locations, type, FhirResources::location(resource));
    else if (type == "Organization")
        keep(m_organizations, type, FhirResources::organization(resource));
    else if (type == "HealthcareService")
        keep(m_services, type, FhirResources::healthcareService(resource));
    else if (type == "InsurancePlan")
        keep(m_plans, type, FhirResources::insurancePlan(resource));
    else if (type == "OrganizationAffiliation")
        keep(m_affiliations, type, FhirResources::organizationAffiliation(resource));
    else {
        const auto id = resource.find("id");
        m_report.countSkipped(type, "not used by the directory",
                              id != resource.end() && id->is_string() ? id->get_ref<const std::string &>()
                                                                      : std::string());
    }
}

void FhirDirectoryBuilder::countMissing(const std::string &reference)
{
    m_report.countSkipped("Reference", "to a resource that was not read", reference);
}

// Empty when the reference is of another type, the Organization was not read or it has no name.
// Callers treat these alike, and nothing is counted as missing here.
std::string FhirDirectoryBuilder::organizationName(const std::string &reference) const
{
    const auto *organization = m_organizations.find(idOf(reference, "Organization"));
    return organization ? organization->name : std::string();
}

// Gives each network's own name followed by the names of its plans, without repeats: a network
// "North" with the plans "Gold" and "Silver" yields those three. It reads m_plansByNetwork, so
// build() has to fill that first. A network that was not read is reported and its plans are left
// out with it, while one that has no name still contributes its plans.
std::vector<std::string> FhirDirectoryBuilder::insuranceNames(const std::vector<std::string> &networks)
{
    std::vector<std::string> names;
    for (const std::string &network : networks) {
        const auto *organization = m_organizations.find(idOf(network, "Organization"));
        if (!organization) {
            countMissing(network);
            continue;
        }
        addDistinct(names, organization->name);
        if (const auto plans = m_plansByNetwork.find(network); plans != m_plansByNetwork.end()) {
            for (const std::string &plan : plans->second)
                addDistinct(names, plan);
        }
    }
    return names;
}

// The order of the steps matters. Plans come before anything that asks for insurance names, and
// locations before all that refer to them by index. finishLocations() comes last because it needs
// the type names that addServices() adds and the hours that addDoctors() may fill in. Doctors come
// before affiliations, so insurances from roles take the room under a location's cap first.
DatasetDraft FhirDirectoryBuilder::build(std::stop_token stop)
{
    DatasetDraft dataset;
    for (const auto &organization : m_organizations.items) {
        if (organization.name.empty())
            m_report.countSkipped("Organization", "no name", organization.id);
        else
            m_report.countUsed("Organization");
    }
    for (const auto &plan : m_plans.items) {
        if (!plan.active)
            m_report.countSkipped("InsurancePlan", "not active", plan.id);
        else if (plan.name.empty())
            m_report.countSkipped("InsurancePlan", "no name", plan.id);
        else if (plan.networks.empty())
            m_report.countSkipped("InsurancePlan", "no network", plan.id);
        else {
            // A plan is filed under the full reference key of each of its networks, the form in
            // which insuranceNames() looks it up.
            for (const std::string &network : plan.networks)
                addDistinct(m_plansByNetwork[network], plan.name);
            m_report.countUsed("InsurancePlan");
        }
    }
    throwIfStopRequested(stop);
    addLocations(dataset);
    addServices(dataset);
    throwIfStopRequested(stop);
    addDoctors(dataset, stop);
    addAffiliations(dataset);
    finishLocations(dataset);
    return dataset;
}

void FhirDirectoryBuilder::addLocations(DatasetDraft &dataset)
{
    for (auto &resource : m_locations.items) {
        std::string name =
            resource.name.empty() ? organizationName(resource.managingOrganization) : resource.name;
        std::optional<GeoPoint> point = resource.position;
        // The ZIP code is only a fallback for a missing position, and the lookup function itself
        // may be empty.
        if (!point && !resource.zipCode.empty() && m_placeZip)
            point = m_placeZip(resource.zipCode);
        // The first reason that applies is the one reported. The id is measured without the "L-"
        // that is put before it below.
        const char *skip = !resource.active          ? "not active"
            : resource.id.size() > maxRecordIdLength ? "id longer than 62 characters"
            : name.empty()                           ? "no name"
            : !point                                 ? "neither a position nor a ZIP code that can be placed"
                                                     : nullptr;
        if (skip) {
            m_report.countSkipped("Location", skip, resource.id);
            continue;
        }
        LocationRecord l;
        l.id = "L-" + resource.id;
        l.npi = resource.npi;
        l.name = std::move(name);
        l.addressLine1 = resource.addressLine1;
        l.addressLine2 = resource.addressLine2;
        l.city = resource.city;
        l.stateCode = resource.stateCode;
        l.zipCode = resource.zipCode;
        l.point = *point;
        l.phone = resource.phone;
        l.fax = resource.fax;
        l.email = resource.email;
        l.websiteUrl = resource.websiteUrl;
        for (const std::string &type : resource.typeNames)
            addTerm(dataset, TermKind::locationType, l.typeNames, type);
        l.lastUpdated = resource.lastUpdated;
        // These three steps belong together: the index is the size before the push, and m_placed
        // must grow in step with dataset.locations so that the same index fits both.
        m_locationIndex.emplace("Location/" + resource.id, uint32_t(dataset.locations.size()));
        m_placed.push_back(&resource);
        dataset.locations.push_back(std::move(l));
        m_report.countUsed("Location");
    }
}

// Adds a service's names and categories to the records of its locations. One location that was
// placed is enough for the service to count as used.
void FhirDirectoryBuilder::addServices(DatasetDraft &dataset)
{
    for (const auto &service : m_services.items) {
        if (!service.active) {
            m_report.countSkipped("HealthcareService", "not active", service.id);
            continue;
        }
        bool reached = false;
        for (const std::string &key : service.locations) {
            const auto index = m_locationIndex.find(key);
            if (index == m_locationIndex.end()) {
                // A location that was read but not placed has been reported with its own reason
                // already, so only one that was never read counts as missing.
                if (!m_locations.find(idOf(key, "Location")))
                    countMissing(key);
                continue;
            }
            LocationRecord &l = dataset.locations[index->second];
            for (const std::string &name : service.services)
                addTerm(dataset, TermKind::service, l.services, name);
            for (const std::string &category : service.categories)
                addTerm(dataset, TermKind::locationType, l.typeNames, category);
            // Set even when the service adds no new term, since it tells that a location was found
            // and not that its record changed.
            reached = true;
        }
        if (reached)
            m_report.countUsed("HealthcareService");
        else
            m_report.countSkipped("HealthcareService", "no location that can be placed", service.id);
    }
}

// Works in two passes: the first sorts the usable roles by practitioner, the second makes one
// doctor from each practitioner and all of its roles. A practitioner without a usable role makes
// no doctor.
void FhirDirectoryBuilder::addDoctors(DatasetDraft &dataset, const std::stop_token &stop)
{
    struct UsableRole
    {
        const FhirResources::Role *role;
        std::vector<uint32_t> locations;
    };
    std::unordered_map<std::string, std::vector<UsableRole>> rolesByPractitioner;
    for (const auto &role : m_roles.items) {
        UsableRole usable { &role, {} };
        bool missing = false;
        for (const std::string &key : role.locations) {
            const auto index = m_locationIndex.find(key);
            // Two references to the same Location give one index.
            if (index != m_locationIndex.end())
                addDistinct(usable.locations, index->second);
            else if (!m_locations.find(idOf(key, "Location")))
                missing = true;
        }
        const std::string practitioner = idOf(role.practitioner, "Practitioner");
        // A usable location outweighs a missing one: a role with one location placed and another
        // never read is kept, and the missing one is not reported. The flag only chooses between
        // the last two reasons.
        const char *skip = !role.active           ? "not active"
            : practitioner.empty()                ? "no practitioner"
            : !m_practitioners.find(practitioner) ? "refers to a Practitioner that was not read"
            : role.locations.empty()              ? "no location"
            : !usable.locations.empty()           ? nullptr
            : missing                             ? "refers to a Location that was not read"
                                                  : "no location that can be placed";
        if (skip)
            m_report.countSkipped("PractitionerRole", skip, role.id);
        else
            rolesByPractitioner[practitioner].push_back(std::move(usable));
    }

    // A role's hours stand for its location's when the Location gives none.
    std::vector<const WeeklyHours *> roleHours(dataset.locations.size(), nullptr);
    for (size_t i = 0; i < m_practitioners.items.size(); ++i) {
        if (i % 1024 == 0)
            throwIfStopRequested(stop);
        const auto &p = m_practitioners.items[i];
        const auto found = rolesByPractitioner.find(p.id);
        // The first test must stay first, as the roles are read through this iterator further
        // down.
        const char *skip = found == rolesByPractitioner.end()
            ? "no active role at a location that can be placed"
            : p.id.size() > maxRecordIdLength ? "id longer than 62 characters"
            : p.lastName.empty()              ? "no name"
                                              : nullptr;
        if (skip) {
            m_report.countSkipped("Practitioner", skip, p.id);
            // These roles passed the first pass and have not been counted yet. Without this they
            // would show up in the report neither as used nor as skipped.
            if (found != rolesByPractitioner.end()) {
                for (const UsableRole &usable : found->second)
                    m_report.countSkipped("PractitionerRole", "its Practitioner is left out",
                                          usable.role->id);
            }
            continue;
        }
        DoctorRecord d;
        d.id = "P-" + p.id;
        d.npi = p.npi;
        d.firstName = p.firstName;
        d.middleName = p.middleName;
        d.lastName = p.lastName;
        d.suffix = p.suffix;
        d.credentials = p.credentials;
        d.gender = p.gender;
        d.education = p.education;
        d.providerPhone = p.phone;
        d.fax = p.fax;
        d.email = p.email;
        d.lastUpdated = p.lastUpdated;
        for (const std::string &language : p.languages)
            addTerm(dataset, TermKind::language, d.languages, language);
        // Both are gathered over all roles: one primary care code, or one place that accepts new
        // patients, is enough for the doctor.
        bool primaryCare = false;
        bool accepting = false;
        for (const UsableRole &usable : found->second) {
            const FhirResources::Role &role = *usable.role;
            for (const std::string &specialty : role.specialties)
                addTerm(dataset, TermKind::specialty, d.specialties, specialty);
            primaryCare = primaryCare
                || std::any_of(role.specialtyCodes.begin(), role.specialtyCodes.end(),
                               FhirResources::isPrimaryCareTaxonomy);
            const std::vector<std::string> insurances = insuranceNames(role.networks);
            for (const std::string &insurance : insurances)
                addTerm(dataset, TermKind::insurance, d.insurances, insurance);
            if (!role.organization.empty()) {
                const auto *organization = m_organizations.find(idOf(role.organization, "Organization"));
                // A network does not become an affiliation, though its name can reach the doctor
                // as an insurance through the role's networks.
                if (!organization)
                    countMissing(role.organization);
                else if (!organization->isNetwork)
                    addTerm(dataset, TermKind::affiliation, d.affiliations, organization->name);
            }
            for (const uint32_t location : usable.locations) {
                addDistinct(d.locations, location);
                // The role's own answer goes before the location's: a role that says no stays no
                // at a location that says yes, and the location is asked only when the role says
                // nothing. With neither, it counts as no.
                accepting = accepting
                    || role.acceptingNewPatients.value_or(
                        m_placed[location]->acceptingNewPatients.value_or(false));
                for (const std::string &insurance : insurances)
                    addTerm(dataset, TermKind::insurance, dataset.locations[location].insurances, insurance,
                            maxInsurancesPerLocation);
                // The first role with hours wins, in the order in which practitioners and then
                // their roles are visited. The pointer leads into m_roles, which does not change
                // during build().
                if (!roleHours[location] && !role.hours.isEmpty())
                    roleHours[location] = &role.hours;
            }
            // The practitioner's own contact details go first, and each gap is filled by the first
            // role that has a value. Phone, fax and email may therefore come from different roles.
            if (d.providerPhone.empty())
                d.providerPhone = role.phone;
            if (d.fax.empty())
                d.fax = role.fax;
            if (d.email.empty())
                d.email = role.email;
            d.lastUpdated = std::max(d.lastUpdated, role.lastUpdated);
            m_report.countUsed("PractitionerRole");
        }
        d.set(DoctorFlag::acceptNewPatients, accepting);
        d.set(DoctorFlag::isPcp, primaryCare);
        // A doctor with any primary care code is not marked as a specialist, whatever other
        // specialties the roles name. One without such a code and without specialties gets neither
        // flag.
        d.set(DoctorFlag::isSpecialist, !primaryCare && !d.specialties.empty());
        dataset.doctors.push_back(std::move(d));
        m_report.countUsed("Practitioner");
    }
    for (size_t i = 0; i < dataset.locations.size(); ++i) {
        // The hours go into the source resource and not into the record, because finishLocations()
        // reads them from there. Hours that the Location gives itself are left alone.
        if (m_placed[i]->hours.isEmpty() && roleHours[i])
            m_placed[i]->hours = *roleHours[i];
    }
}

// Affiliations add their networks' insurances to location records only, not to the doctors who
// work there. A location that has reached the cap through its doctors' roles takes no more.
void FhirDirectoryBuilder::addAffiliations(DatasetDraft &dataset)
{
    for (const auto &affiliation : m_affiliations.items) {
        const std::vector<std::string> insurances = insuranceNames(affiliation.networks);
        bool reached = false;
        for (const std::string &key : affiliation.locations) {
            const auto index = m_locationIndex.find(key);
            if (index == m_locationIndex.end()) {
                if (!m_locations.find(idOf(key, "Location")))
                    countMissing(key);
                continue;
            }
            for (const std::string &insurance : insurances)
                addTerm(dataset, TermKind::insurance, dataset.locations[index->second].insurances, insurance,
                        maxInsurancesPerLocation);
            reached = true;
        }
        const char *skip = !affiliation.active ? "not active"
            : insurances.empty()               ? "no network"
            : !reached                         ? "no location that can be placed"
                                               : nullptr;
        if (skip)
            m_report.countSkipped("OrganizationAffiliation", skip, affiliation.id);
        else
            m_report.countUsed("OrganizationAffiliation");
    }
}

// Writes the parts of a location record that depend on the earlier steps, pairing each record with
// its source through the shared index.
void FhirDirectoryBuilder::finishLocations(DatasetDraft &dataset)
{
    for (size_t i = 0; i < dataset.locations.size(); ++i) {
        LocationRecord &l = dataset.locations[i];
        const FhirResources::Location &resource = *m_placed[i];
        if (!resource.hours.isEmpty()) {
            // The hours are labelled with the location's first type, which may have come from a
            // HealthcareService's category when the Location named none.
            const std::string type = l.typeNames.empty()
                ? std::string("Office")
                : dataset.termName(TermKind::locationType, l.typeNames[0]);
            l.hours.push_back({ type, resource.hours });
        }
        if (!resource.accessibility.empty()) {
            std::string list;
            // The items "Ramp" and "Parking" become "Ramp, Parking". Each is escaped on its own,
            // since the text is placed inside HTML.
            for (const std::string &item : resource.accessibility)
                list += (list.empty() ? "" : ", ") + escapedHtml(item);
            l.bioHtml = "<p>Accessibility: " + list + ".</p>";
        }
    }
}

} // namespace vozurive::service
