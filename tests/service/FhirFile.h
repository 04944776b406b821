/*
 * Writes each record as one JSON object per line and ties the files together by "Type/id"
 * references. Locations go first, each with an affiliation listing its insurance networks and,
 * when it has services, a HealthcareService; doctors follow, each as a Practitioner with at least
 * one PractitionerRole. Organizations have no pass of their own: one is written the first time a
 * location or doctor refers to it by name, so both passes share the name-to-id map of the
 * networks.
 */
#pragma once

// A directory written out as FHIR R4 resources of the Plan-Net profiles, one NDJSON file per type,
// as a bulk export of a health plan's directory would give it: what the FHIR import can read back
// of the service's records.
#include "data/DatasetDraft.h"

#include <nlohmann/json.hpp>

#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace vozurive::test {

class FhirFile
{
public:
    // The folder must already exist, because std::ofstream creates files but not directories.
    // Files of the same names are overwritten, and the output is complete only once the streams
    // close on return.
    static void writeDirectory(const service::DatasetDraft &dataset, const std::string &folder)
    {
        using nlohmann::json;
        using service::TermKind;
        const std::string planNet = "http://hl7.org/fhir/us/davinci-pdex-plan-net/StructureDefinition/";
        std::map<std::string, std::string> networks; // insurance name → Organization id
        std::map<std::string, std::string> organizations; // affiliation name → Organization id
        std::ofstream organizationFile(folder + "/Organization.ndjson");
        // Returns the reference for a name and writes its Organization line on first use; later
        // calls with that name find the stored id and write nothing. The caller must pass the map
        // that matches `network`. A name that is both an insurance and an affiliation gets two
        // resources, one from each map.
        const auto organization = [&](std::map<std::string, std::string> &ids, const std::string &name,
                                      bool network) {
            // ids.size() is read before the insertion, so numbering starts at 0 and follows first
            // use: net-0, net-1. When the name is already a key, emplace leaves the map alone and
            // the new id is dropped. The prefix keeps the ids of the two maps apart in their
            // common file.
            auto [at, added] = ids.emplace(name, (network ? "net-" : "org-") + std::to_string(ids.size()));
            if (added) {
                json resource = { { "resourceType", "Organization" },
                                  { "id", at->second },
                                  { "name", name } };
                // The ntwk code is what marks an organization as a network; those made from
                // affiliations carry no type.
                if (network)
                    resource["type"] =
                        json::array({ { { "coding", json::array({ { { "code", "ntwk" } } }) } } });
                organizationFile << resource.dump() << '\n';
            }
            return "Organization/" + at->second;
        };
        // Each name becomes a concept with text and no coding; an empty list gives an empty array,
        // not a missing key.
        const auto texts = [](const std::vector<std::string> &names) {
            json list = json::array();
            for (const std::string &name : names)
                list.push_back({ { "text", name } });
            return list;
        };
        const auto telecom = [](const std::string &phone, const std::string &fax, const std::string &email) {
            json list = json::array();
            if (!phone.empty())
                list.push_back({ { "system", "phone" }, { "value", phone } });
            if (!fax.empty())
                list.push_back({ { "system", "fax" }, { "value", fax } });
            if (!email.empty())
                list.push_back({ { "system", "email" }, { "value", email } });
            return list;
        };

        std::ofstream locations(folder + "/Location.ndjson");
        std::ofstream services(folder + "/HealthcareService.ndjson");
        std::ofstream affiliations(folder + "/OrganizationAffiliation.ndjson");
        for (const service::LocationRecord &l : dataset.locations) {
            json resource = { { "resourceType", "Location" },
                              { "id", l.id },
                              { "name", l.name },
                              { "type", texts(dataset.termNames(TermKind::locationType, l.typeNames)) },
                              { "address",
                                { { "line", json::array({ l.addressLine1 }) },
                                  { "city", l.city },
                                  { "state", l.stateCode },
                                  { "postalCode", l.zipCode } } },
                              { "position",
                                { { "longitude", l.point.longitude }, { "latitude", l.point.latitude } } } };
            // The line element was built as an array of one so that this can append to it;
            // push_back on a plain string would throw.
            if (!l.addressLine2.empty())
                resource["address"]["line"].push_back(l.addressLine2);
            if (!l.npi.empty())
                resource["identifier"] =
                    json::array({ { { "system", "http://hl7.org/fhir/sid/us-npi" }, { "value", l.npi } } });
            resource["telecom"] = telecom(l.phone, l.fax, l.email);
            if (!l.websiteUrl.empty())
                resource["telecom"].push_back({ { "system", "url" }, { "value", l.websiteUrl } });
            if (!l.hours.empty()) {
                // Index 0 is Sunday, and this order has to match the record's array of days. Days
                // without hours are skipped, not written as closed, and only the first entry of
                // l.hours is exported.
                static const char *const days[] = { "sun", "mon", "tue", "wed", "thu", "fri", "sat" };
                json hours = json::array();
                for (int day = 0; day < 7; ++day) {
                    if (const auto &open = l.hours.front().hours.days[size_t(day)])
                        hours.push_back({ { "daysOfWeek", json::array({ days[day] }) },
                                          { "openingTime", clock(open->opens) },
                                          { "closingTime", clock(open->closes) } });
                }
                resource["hoursOfOperation"] = hours;
            }
            locations << resource.dump() << '\n';
            // A location gets at most one HealthcareService, holding all its services, so an id
            // derived from the location's is enough to tell them apart.
            if (!l.services.empty())
                services << json({ { "resourceType", "HealthcareService" },
                                   { "id", "svc-" + l.id },
                                   { "type", texts(dataset.termNames(TermKind::service, l.services)) },
                                   { "location", json::array({ { { "reference", "Location/" + l.id } } }) } })
                                .dump()
                         << '\n';
            // organization() may also add lines to Organization.ndjson here, for insurances not
            // met before. A location without insurances still gets its affiliation, with an empty
            // network array.
            json plans = json::array();
            for (const std::string &name : dataset.termNames(TermKind::insurance, l.insurances))
                plans.push_back({ { "reference", organization(networks, name, true) } });
            affiliations << json({ { "resourceType", "OrganizationAffiliation" },
                                   { "id", "affil-" + l.id },
                                   { "network", plans },
                                   { "location", json::array({ { { "reference", "Location/" + l.id } } }) } })
                                .dump()
                         << '\n';
        }

        std::ofstream practitioners(folder + "/Practitioner.ndjson");
        std::ofstream roles(folder + "/PractitionerRole.ndjson");
        for (const service::DoctorRecord &d : dataset.doctors) {
            json given = json::array({ d.firstName });
            if (!d.middleName.empty())
                given.push_back(d.middleName);
            json suffixes = json::array();
            // Suffix and credentials share FHIR's single suffix list, in that order, and an empty
            // one is left out.
            for (const std::string &suffix : { d.suffix, d.credentials }) {
                if (!suffix.empty())
                    suffixes.push_back(suffix);
            }
            json education = json::array();
            // Only the graduation year comes from the record; month and day are fixed to make a
            // full date, so 1998 becomes "1998-06-01".
            for (const service::EducationEntry &entry : d.education)
                education.push_back(
                    { { "code", { { "text", entry.educationType } } },
                      { "issuer", { { "display", entry.schoolName } } },
                      { "period", { { "start", std::to_string(entry.yearGraduated) + "-06-01" } } } });
            practitioners << json({ { "resourceType", "Practitioner" },
                                    { "id", d.id },
                                    { "identifier",
                                      json::array({ { { "system", "http://hl7.org/fhir/sid/us-npi" },
                                                      { "value", d.npi } } }) },
                                    { "name",
                                      json::array({ { { "family", d.lastName },
                                                      { "given", given },
                                                      { "suffix", suffixes } } }) },
                                    { "gender",
                                      d.gender == 'F'       ? "female"
                                          : d.gender == 'M' ? "male"
                                                            : "unknown" },
                                    { "communication",
                                      texts(dataset.termNames(TermKind::language, d.languages)) },
                                    { "qualification", education },
                                    { "telecom", telecom(d.providerPhone, d.fax, d.email) } })
                                 .dump()
                          << '\n';
            // One role per organization the doctor belongs to, each at all of the doctor's locations.
            json places = json::array();
            // These are positions in dataset.locations, not ids, so each must be in range and the
            // locations must keep the order they had when the doctors were linked. Position 2
            // gives the id of the third location.
            for (const uint32_t location : d.locations)
                places.push_back({ { "reference", "Location/" + dataset.locations[location].id } });
            // Built once per doctor and copied into each role: a network-reference for each
            // insurance, then a single newpatients entry. Networks already met in the location
            // pass keep their ids.
            json extensions = json::array();
            for (const std::string &name : dataset.termNames(TermKind::insurance, d.insurances))
                extensions.push_back(
                    { { "url", planNet + "network-reference" },
                      { "valueReference", { { "reference", organization(networks, name, true) } } } });
            extensions.push_back(
                { { "url", planNet + "newpatients" },
                  { "extension",
                    json::array({ { { "url", "acceptingPatients" },
                                    { "valueCodeableConcept",
                                      { { "coding",
                                          json::array({ { { "code",
                                                            d.has(service::DoctorFlag::acceptNewPatients)
                                                                ? "newpt"
                                                                : "nopt" } } }) } } } } }) } });
            std::vector<std::string> groups = dataset.termNames(TermKind::affiliation, d.affiliations);
            // The empty name stands for a doctor with no affiliation. Without it the loop below
            // would not run, and the doctor would have no role and so no link to locations,
            // specialties or networks.
            if (groups.empty())
                groups.emplace_back();
            for (size_t i = 0; i < groups.size(); ++i) {
                // The index keeps a doctor's role ids distinct: id 7 with two affiliations gives
                // role-7-0 and role-7-1, which differ only in id and organization. With no
                // affiliation there is just role-7-0, without an organization.
                json role = { { "resourceType", "PractitionerRole" },
                              { "id", "role-" + d.id + "-" + std::to_string(i) },
                              { "active", true },
                              { "extension", extensions },
                              { "practitioner", { { "reference", "Practitioner/" + d.id } } },
                              { "location", places },
                              { "specialty", texts(dataset.termNames(TermKind::specialty, d.specialties)) } };
                if (!groups[i].empty())
                    role["organization"] = { { "reference", organization(organizations, groups[i], false) } };
                roles << role.dump() << '\n';
            }
        }
    }

private:
    // Turns minutes since midnight into the hh:mm:ss form, zero-padding hours and minutes: 545 is
    // 9 hours and 5 minutes, so "09:05:00".
    static std::string clock(int minutes)
    {
        const int hours = minutes / 60;
        return (hours < 10 ? "0" : "") + std::to_string(hours) + ":" + (minutes % 60 < 10 ? "0" : "")
            + std::to_string(minutes % 60) + ":00";
    }
};

} // namespace vozurive::test
