/*
 * Builds the JSON trees for doctors and locations, in a short form for matches and a longer one
 * for details. Small helpers turn one aspect of a record (address, phones, flags, hours, links)
 * into a value; commonJson() starts the tree that both kinds share, and the public functions add
 * their own members to it. Everything is read from the dataset and the answer context, and nothing
 * is kept between calls. Records refer to one another by index into the dataset's lists, so an
 * index passed in must be within range. Members without a value are mostly written as null, so
 * that clients still find them.
 */
#include "RecordJson.h"

#include "GeoPoint.h"
#include "TextFolding.h"
#include "Vocabulary.h"

#include <algorithm>
#include <cctype>
#include <tuple>

namespace vozurive::service {
namespace {

// Records hold a missing text as an empty string; here it becomes null, so an answer does not show
// "" for it.
Json textOrNull(const std::string &text)
{
    return text.empty() ? Json(nullptr) : Json(text);
}

// Emptiness is tested before formatting: phoneText() would hand an empty string back unchanged and
// the answer would hold "" instead of null.
Json phoneOrNull(const std::string &digits)
{
    return digits.empty() ? Json(nullptr) : Json(RecordJson::phoneText(digits));
}

Json optionalNumber(const std::optional<double> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

// Works byte by byte, so a space becomes "%20" and a comma "%2C", and a character of several UTF-8
// bytes gives one escape per byte. The loop variable is unsigned because std::isalnum() is
// undefined for negative values and because the shift by four must give an index from 0 to 15.
std::string percentEncode(const std::string &text)
{
    static const char *hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

// The hyphen goes in before every word but the first, so the result has none at either end. A text
// without words gives an empty slug.
std::string slug(const std::string &text)
{
    std::string out;
    for (const std::string &word : foldedWords(text)) {
        if (!out.empty())
            out += '-';
        out += word;
    }
    return out;
}

// Gives for example "1 Main St, Suite 2, Springfield, CA 90000". Only the second address line may
// be left out with its comma; the other parts are joined even when empty.
std::string oneLineAddress(const LocationRecord &l)
{
    std::string text = l.addressLine1;
    if (!l.addressLine2.empty())
        text += ", " + l.addressLine2;
    text += ", " + l.city + ", " + l.stateCode + " " + l.zipCode;
    return text;
}

// The names of the given terms as a JSON list.
Json termList(const Dataset &dataset, TermKind kind, const std::vector<TermId> &ids)
{
    Json list = Json::array();
    auto &items = list.get_ref<Json::array_t &>();
    // The list's underlying vector is reached directly so that it can be sized once; the names are
    // then added without reallocation.
    items.reserve(ids.size());
    for (TermId id : ids)
        items.emplace_back(dataset.termName(kind, id));
    return list;
}

// The average may be absent, which gives null beside the count; it is not reported as 0, which
// would look like a real score.
Json ratingJson(const Rating &rating)
{
    return jsonObject({ { "average", optionalNumber(rating.average) }, { "count", rating.count } });
}

Json coordinatesJson(const GeoPoint &point)
{
    return jsonObject({ { "longitude", point.longitude }, { "latitude", point.latitude } });
}

// The same point in GeoJSON form, where the order is fixed by the format: longitude first, then
// latitude. Swapping them would still be valid JSON but would name another place.
Json geoLocationJson(const GeoPoint &point)
{
    return jsonObject(
        { { "type", "Point" }, { "coordinates", Json::array({ point.longitude, point.latitude }) } });
}

// The total is passed only by doctorMatch(), where one address stands for all the doctor's
// locations. The other callers pass nothing, as they write the location's id next to the address
// themselves.
Json addressJson(const LocationRecord &l, std::optional<int> totalLocationCount)
{
    const std::string line = oneLineAddress(l);
    // A geo link takes latitude first, the reverse of geoLocationJson(). std::to_string() writes
    // six decimals, so 37.5 becomes "37.500000". The address is escaped only inside the link,
    // since its spaces and commas may not stand there as they are; the "address" member keeps the
    // readable text.
    Json address = jsonObject({ { "location_name", l.name },
                                { "address", line },
                                { "address_line1", l.addressLine1 },
                                { "address_line2", textOrNull(l.addressLine2) },
                                { "city", l.city },
                                { "state_code", l.stateCode },
                                { "zip_code", l.zipCode },
                                { "location_directions",
                                  "geo:" + std::to_string(l.point.latitude) + ","
                                      + std::to_string(l.point.longitude) + "?q=" + percentEncode(line) } },
                              totalLocationCount ? 2 : 0);
    // These two members are the reason for the 2 given as room above; that number should follow
    // any member added or removed here.
    if (totalLocationCount) {
        address["location_id"] = l.id;
        address["total_location_count"] = *totalLocationCount;
    }
    return address;
}

// The address is put together from the kind and the id, as in "/photos/doctors/ID.svg" after the
// origin. The origin must not end in a slash, since the path brings its own. Whether a photo
// exists is decided by the record's flag alone; nothing is looked up.
Json photoUrl(const std::string &origin, const char *kind, const std::string &id, bool hasPhoto)
{
    return hasPhoto ? Json(origin + "/photos/" + kind + "/" + id + ".svg") : Json(nullptr);
}

Json doctorUrls(const DoctorRecord &d, const AnswerContext &context)
{
    return jsonObject(
        { { "website_url", nullptr },
          { "photo_profile_url",
            photoUrl(context.photoOrigin, "doctors", d.id, d.has(DoctorFlag::hasPhoto)) },
          { "video_profile_url",
            d.has(DoctorFlag::hasVideoProfile) ? Json("https://video.reduvazo.example/doctors/" + d.id)
                                               : Json(nullptr) },
          { "page_url", "https://care.reduvazo.example/doctors/" + d.id } });
}

// Has the same four members as doctorUrls(), so that clients can read both alike; a location never
// has a video, hence the fixed null.
Json locationUrls(const LocationRecord &l, const AnswerContext &context)
{
    return jsonObject({ { "website_url", textOrNull(l.websiteUrl) },
                        { "photo_profile_url",
                          photoUrl(context.photoOrigin, "locations", l.id, l.has(LocationFlag::hasPhoto)) },
                        { "video_profile_url", nullptr },
                        { "page_url", "https://care.reduvazo.example/locations/" + l.id } });
}

// One stored number serves as the general, location and appointment phone, so these three members
// always agree. There is no separate office number to report.
Json locationContactJson(const LocationRecord &l)
{
    return jsonObject({ { "phone_number", phoneOrNull(l.phone) },
                        { "location_phone_number", phoneOrNull(l.phone) },
                        { "office_phone_number", nullptr },
                        { "appt_phone_number", phoneOrNull(l.phone) },
                        { "fax_number", phoneOrNull(l.fax) },
                        { "email_address", textOrNull(l.email) } });
}

Json reserveJson(const LocationRecord &l)
{
    return jsonObject({ { "hold_my_place", l.has(LocationFlag::holdMyPlace) },
                        { "clockwise_id", textOrNull(l.clockwiseId) } });
}

// With a location, the main number is the one for booking there; without one it is the doctor's
// own. A location that has no phone gives null, not the doctor's number, which remains available
// as "provider_phone_number".
Json doctorContactJson(const Dataset &dataset, const DoctorRecord &d, std::optional<uint32_t> location)
{
    const std::string appointments = location ? dataset.locations[*location].phone : d.providerPhone;
    return jsonObject({ { "phone_number", phoneOrNull(appointments) },
                        { "phone_number_alt", phoneOrNull(d.phoneAlt) },
                        { "phone_number_alt_type", textOrNull(d.phoneAltType) },
                        { "provider_phone_number", phoneOrNull(d.providerPhone) },
                        { "fax_number", phoneOrNull(d.fax) },
                        { "email_address", textOrNull(d.email) } });
}

// Only the parts that people commonly lack become null when empty; the whole, first and last names
// are written as texts in any case.
Json nameJson(const DoctorRecord &d)
{
    return jsonObject({ { "whole_name", d.wholeName },
                        { "first_name", d.firstName },
                        { "middle_name", textOrNull(d.middleName) },
                        { "last_name", d.lastName },
                        { "suffix", textOrNull(d.suffix) },
                        { "credentials_abbr", textOrNull(d.credentials) } });
}

// The doctor's flags, completed at a location with the location's walk-in, imaging and lab flags.
Json doctorFlagsJson(const DoctorRecord &d, const LocationRecord *l)
{
    // Without a location these three answers are unknown, so they are null and not false: false
    // would claim that the doctor's locations offer no walk-ins, imaging or lab draws.
    const auto at = [&](LocationFlag flag) { return l ? Json(l->has(flag)) : Json(nullptr); };
    return jsonObject({ { "accept_new_patients", d.has(DoctorFlag::acceptNewPatients) },
                        { "open_scheduling", d.has(DoctorFlag::openScheduling) },
                        { "direct_scheduling", d.has(DoctorFlag::directScheduling) },
                        { "video_visits", d.has(DoctorFlag::videoVisits) },
                        { "tytocare_visits", d.has(DoctorFlag::tytocareVisits) },
                        { "is_pcp", d.has(DoctorFlag::isPcp) },
                        { "is_specialist", d.has(DoctorFlag::isSpecialist) },
                        { "uses_health_systems_emr", d.has(DoctorFlag::usesHealthSystemsEmr) },
                        { "has_video_profile", d.has(DoctorFlag::hasVideoProfile) },
                        { "accept_walk_ins", at(LocationFlag::acceptWalkIns) },
                        { "onsite_imaging", at(LocationFlag::onsiteImaging) },
                        { "onsite_lab_draws", at(LocationFlag::onsiteLabDraws) },
                        { "sees_newborns", d.has(DoctorFlag::seesNewborns) },
                        { "sees_infants_toddlers", d.has(DoctorFlag::seesInfantsToddlers) },
                        { "sees_children", d.has(DoctorFlag::seesChildren) },
                        { "sees_adolescents", d.has(DoctorFlag::seesAdolescents) },
                        { "sees_adults", d.has(DoctorFlag::seesAdults) },
                        { "sees_geriatrics", d.has(DoctorFlag::seesGeriatrics) } });
}

// Replaces the first character of the location's id by the prefix: "X12" gives "EPIC-12". The id
// must not be empty, since substr(1) throws std::out_of_range on an empty string.
std::string epicDepartmentId(const LocationRecord &l)
{
    return "EPIC-" + l.id.substr(1);
}

// Entries keep the order of the record, and a location without hours gives an empty list, not
// null. The moment matters only when the caller asks for "open_now".
Json hoursJson(const LocationRecord &l, const PacificMoment &now, bool withOpenNow)
{
    Json list = Json::array();
    for (const ServiceHours &entry : l.hours) {
        Json item = jsonObject({ { "service_type_name", entry.serviceTypeName },
                                 { "is_open_hours", true },
                                 { "description", entry.hours.description() } },
                               1);
        // Added afterwards because the member is left out altogether when not asked for:
        // locationJson() wants it, the list of a doctor's locations does not. The room of 1 above
        // is for this member.
        if (withOpenNow)
            item["open_now"] = entry.hours.openAt(now);
        list.push_back(std::move(item));
    }
    return list;
}

// Describes one location as seen from one doctor: the flags combine both records, while the
// address, phones and services are the location's own. The distance is measured afresh from the
// origin of the request, so entries agree with the order doctorDetail() puts them in, up to
// rounding.
Json doctorLocationJson(const Dataset &dataset, const DoctorRecord &d, uint32_t index,
                        const AnswerContext &context)
{
    const LocationRecord &l = dataset.locations[index];
    return jsonObject({ { "location_id", l.id },
                        { "epic_department_id", epicDepartmentId(l) },
                        { "address", addressJson(l, std::nullopt) },
                        { "contact_info", locationContactJson(l) },
                        { "coordinates", coordinatesJson(l.point) },
                        { "flags", doctorFlagsJson(d, &l) },
                        { "reserve_my_spot", reserveJson(l) },
                        { "service_names", termList(dataset, TermKind::service, l.services) },
                        { "location_type_names", termList(dataset, TermKind::locationType, l.typeNames) },
                        { "geo_location", geoLocationJson(l.point) },
                        { "service_hours", hoursJson(l, context.now, false) },
                        { "urls", locationUrls(l, context) },
                        { "distance", roundedMiles(distanceMiles(context.origin, l.point)) } });
}

// The common part of doctors and locations, in the client's order.
// `room`: how many members the caller adds.
Json commonJson(const Dataset &dataset, const std::string &npi, double distance, Json urls,
                const std::vector<TermId> &specialties, const std::vector<TermId> &languages,
                const std::vector<TermId> &insurances, const Rating &rating, size_t room)
{
    // The distance is rounded only here, on its way out. Callers pass the exact value, so sorting
    // and limits elsewhere do not depend on the rounding.
    return jsonObject({ { "npi", textOrNull(npi) },
                        { "distance", roundedMiles(distance) },
                        { "urls", std::move(urls) },
                        { "specialties", termList(dataset, TermKind::specialty, specialties) },
                        { "languages", termList(dataset, TermKind::language, languages) },
                        { "insurances", termList(dataset, TermKind::insurance, insurances) },
                        { "rating", ratingJson(rating) } },
                      room);
}

// The medical group's name is tested before the table of location types is searched, so it has its
// category whatever that table holds. A name that the table lacks counts as "Clinic", so the
// result is never empty for want of an entry.
std::string typeCategory(const std::string &name)
{
    if (name == vocabulary::medicalGroup)
        return "Medical Group";
    const auto *type = vocabulary::locationType(name);
    return type ? type->category : "Clinic";
}

// Shared by locationMatch() and locationDetail(): a match is this tree as it stands, and the
// detail puts more into it. A member added here therefore appears in both answers, and the
// distance is the caller's to supply.
Json locationJson(const Dataset &dataset, uint32_t index, double distance, const AnswerContext &context)
{
    const LocationRecord &l = dataset.locations[index];
    // All the opening questions are answered once, for the same moment, and kept as bits of one
    // number; isOpen() below only tests them. The record's own flags, read with has(), are kept
    // apart from these since they do not depend on the time.
    const uint32_t open = openFlags(l, context.now);
    const auto isOpen = [&](LocationFlag flag) { return (open & flagBit(flag)) != 0; };
    // Membership of the medical group is read from this flag. It also decides the patient portal
    // link and the group's name on each location type below, and the associated locations in
    // locationDetail().
    const bool medicalGroup = l.has(LocationFlag::usesHealthSystemsEmr);

    Json json = commonJson(dataset, l.npi, distance, locationUrls(l, context), l.specialties, l.languages,
                           l.insurances, l.rating, 22); // 21 members added here, one by locationDetail()
    json["location_id"] = l.id;
    json["name"] = l.name;
    json["address"] = addressJson(l, std::nullopt);
    json["coordinates"] = coordinatesJson(l.point);
    json["contact_info"] = locationContactJson(l);
    json["reserve_my_spot"] = reserveJson(l);
    const char *kind = l.isPharmacy ? "pharmacy" : "location";
    json["attributes"] =
        jsonObject({ { "bio_html", l.bioHtml }, { "content_type", kind }, { "location_or_pharmacy", kind } });
    json["flags"] = jsonObject({ { "has_video_profile", false },
                                 { "accept_walk_ins", l.has(LocationFlag::acceptWalkIns) },
                                 { "onsite_imaging", l.has(LocationFlag::onsiteImaging) },
                                 { "onsite_lab_draws", l.has(LocationFlag::onsiteLabDraws) },
                                 { "uses_health_systems_emr", medicalGroup },
                                 { "disabled", false } });
    // The NPI entry is left out when the location has none, but the EPIC one is always added, so
    // the list holds one or two entries and is never empty.
    Json ids = Json::array();
    if (!l.npi.empty())
        ids.push_back(jsonObject({ { "external_id_type", "NPI" }, { "external_id", l.npi } }));
    ids.push_back(jsonObject({ { "external_id_type", "EPIC" }, { "external_id", epicDepartmentId(l) } }));
    json["location_ids"] = std::move(ids);
    // The text describes only the first entry of the hours, while the yes-or-no members come from
    // the flags computed above. Without hours the text is an empty string here, not null; clients
    // that want the full list read "provider_location_hours".
    json["open_when"] =
        jsonObject({ { "hours", l.hours.empty() ? std::string() : l.hours.front().hours.description() },
                     { "now", isOpen(LocationFlag::openNow) },
                     { "today_before_8", isOpen(LocationFlag::openTodayBefore8) },
                     { "today_after_5", isOpen(LocationFlag::openTodayAfter5) },
                     { "before_8", isOpen(LocationFlag::openBefore8) },
                     { "after_5", isOpen(LocationFlag::openAfter5) },
                     { "weekends", isOpen(LocationFlag::openWeekends) } });
    json["provider_location_hours_id"] = "PLH-" + l.id;
    json["provider_location_hours"] = hoursJson(l, context.now, true);
    json["ailments_treated"] = termList(dataset, TermKind::ailment, l.ailments);
    // Each service's id is its term id with a prefix, so term 7 becomes "SV7". It therefore
    // changes if the terms are numbered differently, whereas the code made by slug() depends on
    // the name alone.
    Json services = Json::array();
    for (TermId id : l.services) {
        const std::string &name = dataset.termName(TermKind::service, id);
        services.push_back(jsonObject({ { "service_id", "SV" + std::to_string(id) },
                                        { "service_type_code", slug(name) },
                                        { "name", name },
                                        { "website_url", nullptr } }));
    }
    json["services"] = std::move(services);
    json["service_names"] = termList(dataset, TermKind::service, l.services);
    // Built like the services, with "LT" before the term id. The category depends on the type's
    // name, but the medical group is a property of the location, so it is the same in every entry.
    Json types = Json::array();
    for (TermId id : l.typeNames) {
        const std::string &name = dataset.termName(TermKind::locationType, id);
        types.push_back(jsonObject(
            { { "location_type_id", "LT" + std::to_string(id) },
              { "name", name },
              { "location_medical_group", medicalGroup ? Json(vocabulary::medicalGroup) : Json(nullptr) },
              { "category", typeCategory(name) },
              { "cache_name", slug(name) } }));
    }
    json["location_types"] = std::move(types);
    json["location_type_names"] = termList(dataset, TermKind::locationType, l.typeNames);
    // An empty list for every location, so that the member exists in matches too. locationDetail()
    // puts the neighbours in its place for locations of the medical group.
    json["associated_locations"] = Json::array();
    // The sequence is taken from the list's size before the link is added, so numbers start at 1
    // without gaps: with a website the portal is 2, without one it is 1. A link placed before
    // these would shift them by itself.
    Json links = Json::array();
    if (!l.websiteUrl.empty())
        links.push_back(jsonObject({ { "name", "Website" },
                                     { "website_url", l.websiteUrl },
                                     { "link_type", "website" },
                                     { "link_types", "website" },
                                     { "link_provider_id", nullptr },
                                     { "link_location_id", l.id },
                                     { "link_service_id", nullptr },
                                     { "sequence", int(links.size()) + 1 } }));
    if (medicalGroup)
        links.push_back(jsonObject({ { "name", "Patient portal" },
                                     { "website_url", "https://portal.reduvazo.example" },
                                     { "link_type", "portal" },
                                     { "link_types", "portal" },
                                     { "link_provider_id", nullptr },
                                     { "link_location_id", l.id },
                                     { "link_service_id", nullptr },
                                     { "sequence", int(links.size()) + 1 } }));
    json["links"] = std::move(links);
    json["geo_location"] = geoLocationJson(l.point);
    json["provider_count"] = int(l.doctors.size());
    return json;
}

} // namespace

// Turns "4155550123" into "(415) 555-0123". Text of another length, or with anything but the
// digits 0 to 9 in it, comes back unchanged, so extensions and foreign numbers are not cut into
// wrong groups. An empty string is returned empty.
std::string RecordJson::phoneText(const std::string &digits)
{
    if (digits.size() != 10
        || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return digits;
    return "(" + digits.substr(0, 3) + ") " + digits.substr(3, 3) + "-" + digits.substr(6);
}

// Counts days from the Pacific day on which the service started, not from the current moment, so
// the result stays the same however late the request comes. It gives nothing when the doctor has
// no such opening.
std::optional<std::string> RecordJson::soonestNewPatient(const DoctorRecord &doctor,
                                                         const AnswerContext &context)
{
    if (!doctor.soonestDays)
        return std::nullopt;
    // Days are added to the calendar date, and the time of day is applied afterwards. Adding
    // 24-hour steps to an instant would move the appointment by an hour across a daylight change.
    // Minute 570 is 9:30 Pacific on the resulting day: 17:30 UTC in winter, 16:30 in summer.
    const auto startDay = std::chrono::sys_days(toPacific(context.serviceStart).date);
    const auto day = std::chrono::year_month_day(startDay + std::chrono::days(*doctor.soonestDays));
    return isoUtc(fromPacific(day, doctor.soonestMinute));
}

// The location is the one at which the doctor was matched: it supplies the address and the booking
// phone. The distance comes from the caller and is not checked against that location.
Json RecordJson::doctorMatch(const Dataset &dataset, uint32_t doctor, uint32_t location, double distance,
                             bool onMyCareteam, const AnswerContext &context)
{
    const DoctorRecord &d = dataset.doctors[doctor];
    Json json = commonJson(dataset, d.npi, distance, doctorUrls(d, context), d.specialties, d.languages,
                           d.insurances, d.rating, 13); // the members added below
    json["provider_id"] = d.id;
    json["name"] = d.wholeName;
    json["on_my_careteam"] = onMyCareteam ? 1 : 0;
    // Left out when there is no opening, whereas doctorDetail() writes null under another name.
    // The room of 13 above counts this member as if it were always present.
    if (const auto soonest = soonestNewPatient(d, context))
        json["calculated_soonest"] = jsonObject({ { "soonest_new_patient", *soonest } });
    // The count covers all the doctor's locations, not just the matched one, so a client can tell
    // that there are more than the address shown.
    json["address"] = addressJson(dataset.locations[location], int(d.locations.size()));
    json["contact_info"] = doctorContactJson(dataset, d, location);
    json["accept_new_patients"] = d.has(DoctorFlag::acceptNewPatients);
    json["open_scheduling"] = d.has(DoctorFlag::openScheduling);
    json["video_visits"] = d.has(DoctorFlag::videoVisits);
    json["is_pcp"] = d.has(DoctorFlag::isPcp);
    json["is_specialist"] = d.has(DoctorFlag::isSpecialist);
    json["uses_health_systems_emr"] = d.has(DoctorFlag::usesHealthSystemsEmr);
    // Made into a one-letter string first: a plain char would be stored in the JSON as a number.
    json["gender"] = std::string(1, d.gender);
    return json;
}

// Differs from doctorMatch() in that no location is given: the nearest to the request's origin
// takes that part, and all of them are listed. A doctor without locations is still answered, so
// each use of the first location below tests for an empty list.
Json RecordJson::doctorDetail(const Dataset &dataset, uint32_t doctor, const AnswerContext &context)
{
    const DoctorRecord &d = dataset.doctors[doctor];
    // The doctor's locations, nearest first: the first is the primary one.
    std::vector<uint32_t> locations = d.locations;
    // Sorts a copy of the indexes, as the dataset is shared and constant. The sort is stable, so
    // locations at equal distance, such as two in one building, keep the record's order and the
    // primary one does not vary between answers.
    std::stable_sort(locations.begin(), locations.end(), [&](uint32_t a, uint32_t b) {
        return distanceMiles(context.origin, dataset.locations[a].point)
            < distanceMiles(context.origin, dataset.locations[b].point);
    });
    // A doctor without locations gets 0, since the common part needs a number; the empty
    // "locations" list is what tells this apart from a location at the origin itself.
    const double distance =
        locations.empty() ? 0.0 : distanceMiles(context.origin, dataset.locations[locations.front()].point);
    Json json = commonJson(dataset, d.npi, distance, doctorUrls(d, context), d.specialties, d.languages,
                           d.insurances, d.rating, 15); // the members added below
    json["provider_id"] = d.id;
    json["name"] = nameJson(d);
    json["on_my_careteam"] = 0;
    const auto soonest = soonestNewPatient(d, context);
    json["soonest_new_patient"] = soonest ? Json(*soonest) : Json(nullptr);
    Json list = Json::array();
    for (uint32_t location : locations)
        list.push_back(doctorLocationJson(dataset, d, location, context));
    json["locations"] = std::move(list);
    // No location is given here, so the walk-in, imaging and lab flags are null at this level.
    // Each entry of "locations" has them filled in for its own place.
    json["flags"] = doctorFlagsJson(d, nullptr);
    // The main phone is that of the nearest location, or the doctor's own when there are none. The
    // provider phone in the attributes below is the doctor's own in either case.
    json["contact_info"] = doctorContactJson(
        dataset, d, locations.empty() ? std::nullopt : std::optional<uint32_t>(locations.front()));
    json["accept_new_patients"] = d.has(DoctorFlag::acceptNewPatients);
    json["open_scheduling"] = d.has(DoctorFlag::openScheduling);
    json["video_visits"] = d.has(DoctorFlag::videoVisits);
    json["is_pcp"] = d.has(DoctorFlag::isPcp);
    json["is_specialist"] = d.has(DoctorFlag::isSpecialist);
    json["uses_health_systems_emr"] = d.has(DoctorFlag::usesHealthSystemsEmr);
    json["attributes"] = jsonObject(
        { { "bio_html", textOrNull(d.bioHtml) },
          { "areas_of_interest", textOrNull(d.areasOfInterest) },
          { "gender", d.gender == 'F' ? "Female" : "Male" },
          { "medicare_number", textOrNull(d.medicareNumber) },
          { "medicaid_number", textOrNull(d.medicaidNumber) },
          { "phone_number", phoneOrNull(d.providerPhone) },
          { "city", locations.empty() ? Json(nullptr) : Json(dataset.locations[locations.front()].city) } });
    Json education = Json::array();
    for (const EducationEntry &entry : d.education)
        education.push_back(jsonObject({ { "education_type", entry.educationType },
                                         { "school_name", entry.schoolName },
                                         { "year_graduated", entry.yearGraduated } }));
    json["education"] = std::move(education);
    return json;
}

Json RecordJson::locationMatch(const Dataset &dataset, uint32_t location, double distance,
                               const AnswerContext &context)
{
    return locationJson(dataset, location, distance, context);
}

// Extends the tree of a match with the neighbours and the doctors, so both answers agree on all
// other members. The distance is measured here from the request's origin, since no search has
// supplied one.
Json RecordJson::locationDetail(const Dataset &dataset, uint32_t location, const AnswerContext &context)
{
    const LocationRecord &l = dataset.locations[location];
    Json json = locationJson(dataset, location, distanceMiles(context.origin, l.point), context);

    // Up to three other locations of the medical group within five miles, nearest first.
    if (l.has(LocationFlag::usesHealthSystemsEmr)) {
        // The distance comes first in each pair, so the plain sort below orders by distance, and
        // by index where two distances are equal.
        std::vector<std::pair<double, uint32_t>> near;
        for (uint32_t i = 0; i < dataset.locations.size(); ++i) {
            const LocationRecord &other = dataset.locations[i];
            // Measured from this location, not from the request's origin: the neighbours are the
            // same for whoever asks. Every location is visited, so the work grows with the
            // dataset.
            const double miles = distanceMiles(l.point, other.point);
            // The location itself lies at distance 0 and would otherwise head its own list. A
            // neighbour at exactly five miles still counts.
            if (i != location && other.has(LocationFlag::usesHealthSystemsEmr) && miles <= 5.0)
                near.emplace_back(miles, i);
        }
        std::sort(near.begin(), near.end());
        Json associated = Json::array();
        // Stops at three or at the end of the list, whichever comes first; the limit must come
        // after the sort, or it would keep the first three found instead of the nearest.
        for (size_t i = 0; i < near.size() && i < 3; ++i) {
            const LocationRecord &other = dataset.locations[near[i].second];
            associated.push_back(jsonObject({ { "location_id", other.id },
                                              { "location_name", other.name },
                                              { "website_url", textOrNull(other.websiteUrl) },
                                              { "address", oneLineAddress(other) },
                                              { "geo_location", geoLocationJson(other.point) } }));
        }
        // Replaces the empty list that locationJson() left. It may be empty again when no
        // neighbour is near enough.
        json["associated_locations"] = std::move(associated);
    }

    std::vector<uint32_t> doctors = l.doctors;
    // Orders by last name, then first name, comparing bytes: capitals come before small letters,
    // and accented letters after both. Doctors with equal names keep the record's order because
    // the sort is stable.
    std::stable_sort(doctors.begin(), doctors.end(), [&](uint32_t a, uint32_t b) {
        const DoctorRecord &x = dataset.doctors[a];
        const DoctorRecord &y = dataset.doctors[b];
        return std::tie(x.lastName, x.firstName) < std::tie(y.lastName, y.firstName);
    });
    Json providers = Json::array();
    for (uint32_t index : doctors) {
        const DoctorRecord &d = dataset.doctors[index];
        const auto soonest = soonestNewPatient(d, context);
        // A shorter form than doctorMatch(): no address, phones or distance, as the surrounding
        // location already gives the place. The opening is null when the doctor has none, as in
        // doctorDetail().
        providers.push_back(
            jsonObject({ { "provider_id", d.id },
                         { "npi", textOrNull(d.npi) },
                         { "name", nameJson(d) },
                         { "specialties", termList(dataset, TermKind::specialty, d.specialties) },
                         { "insurances", termList(dataset, TermKind::insurance, d.insurances) },
                         { "languages", termList(dataset, TermKind::language, d.languages) },
                         { "soonest_new_patient", soonest ? Json(*soonest) : Json(nullptr) },
                         { "urls", doctorUrls(d, context) } }));
    }
    // This is the one member for which locationJson() leaves room beyond its own. A location
    // without doctors gets an empty list.
    json["providers"] = std::move(providers);
    return json;
}

} // namespace vozurive::service
