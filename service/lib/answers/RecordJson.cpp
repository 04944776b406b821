/*
 * Turns dataset records into the JSON objects of search and detail answers, written straight into
 * the caller's JsonWriter. A doctor's match takes two steps: doctorMatchParts writes the texts
 * that don't depend on the search, and doctorMatch sets them between the members that do. Both
 * forms of a location come from one function with a switch for the detail's extras. Many helpers
 * write only a value, so the caller must write its key first; others write whole members into an
 * object already open. Appointment times and flags are worked out in one place, so matches,
 * details and provider lists agree.
 */
#include "answers/RecordJson.h"

#include "demo/Vocabulary.h"
#include "geo/GeoPoint.h"
#include "text/TextFolding.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace vozurive::service {
namespace {

// When the directory the record came from last changed it: a detail answer carries it only when the
// source said, so answers from the generated demo stay as they were.
void lastUpdatedMember(JsonWriter &out, std::string_view date)
{
    if (!date.empty())
        out.member("last_updated", date);
}

// "(562) 412-3456" from ten digits; other texts as they are; null when empty.
void phoneMember(JsonWriter &out, std::string_view name, std::string_view digits)
{
    out.key(name);
    if (digits.empty())
        out.value(nullptr);
    else if (digits.size() == 10
             && std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        // The array holds exactly 14 characters and no terminating zero, so the view below is
        // given its length. 5624123456 becomes (562) 412-3456, while a number with 11 digits or a
        // plus sign goes out as stored through the last branch.
        const char text[14] = { '(',       digits[0], digits[1], digits[2], ')',       ' ',       digits[3],
                                digits[4], digits[5], '-',       digits[6], digits[7], digits[8], digits[9] };
        out.value(std::string_view(text, sizeof text));
    } else
        out.value(digits);
}

// Joins the folded words of a text with hyphens, so three words give two hyphens and none at
// either end. A text without words gives an empty slug.
std::string slug(std::string_view text)
{
    std::string out;
    for (const std::string &word : foldedWords(text)) {
        if (!out.empty())
            out += '-';
        out += word;
    }
    return out;
}

// Replaces the first character of the location's id with the prefix, so an id of L12 gives
// EPIC-12. The id must not be empty, since substr(1) throws on an empty text.
std::string epicDepartmentId(const ImageLocation &l)
{
    return "EPIC-" + std::string(l.id.substr(1));
}

// What answers say of a doctor's appointments: the soonest new-patient time as ISO 8601 UTC text
// (none when there is none) and the flags. Where the feeds have slots of the doctor, the soonest is
// its earliest free slot that has not begun, and a free one with a booking link means open
// scheduling; elsewhere both are the directory's, and once the demo's slot at the directory's
// soonest has begun, the soonest is the demo's next free slot.
struct Appointments
{
    std::optional<std::string> soonest;
    // Starts as the directory's flags; a feed can add open scheduling to them.
    uint32_t flags = 0;

    // Writers of flags ask here and not the record, which doesn't know of the open scheduling that
    // a feed adds.
    bool has(DoctorFlag flag) const { return flags & flagBit(flag); }
};

Appointments appointments(const ImageDoctor &doctor, const AnswerContext &context)
{
    Appointments result { std::nullopt, doctor.flags };
    if (context.slotBook) {
        const FeedSummary fed = context.slotBook->feedSummary(std::string(doctor.id), context.nowSeconds);
        if (fed.known) {
            // A feed that knows the doctor has the last word on the time: without a free slot the
            // soonest stays empty, and the directory's time does not step in.
            if (fed.soonestFree)
                result.soonest = isoUtc(std::chrono::sys_seconds(std::chrono::seconds(*fed.soonestFree)));
            if (fed.bookable)
                result.flags |= flagBit(DoctorFlag::openScheduling);
            return result;
        }
    }
    // This is true only when there is a slot book, so the pointer is used below without another
    // check. If the demo has no later free slot, the soonest stays empty rather than showing a
    // time that has begun.
    if (RecordJson::demoSoonestHasBegun(doctor, context)) {
        if (const auto next = context.slotBook->soonestFree(std::string(doctor.id), context.nowSeconds))
            result.soonest = isoUtc(std::chrono::sys_seconds(std::chrono::seconds(next->start)));
    } else if (doctor.soonestDays) {
        // The directory stores the soonest slot as days after the service's start day and a minute
        // of the Pacific day: 3 and 570 mean 09:30 Pacific three days after the start day. It is
        // turned into UTC only after the calendar day is known.
        const auto day =
            std::chrono::year_month_day(context.serviceStartDay + std::chrono::days(*doctor.soonestDays));
        result.soonest = isoUtc(fromPacific(day, doctor.soonestMinute));
    }
    return result;
}

// The names of the given terms as a JSON list.
void termList(JsonWriter &out, const Dataset &dataset, TermKind kind, std::span<const TermId> ids)
{
    // The dataset hands out each name as finished JSON text, so it goes in raw; written as a value
    // it would be quoted and escaped a second time.
    out.beginArray();
    for (TermId id : ids)
        out.raw(dataset.termJson(kind, id));
    out.endArray();
}

void coordinatesJson(JsonWriter &out, const GeoPoint &point)
{
    out.beginObject();
    out.member("longitude", point.longitude);
    out.member("latitude", point.latitude);
    out.endObject();
}

// Writes a GeoJSON point, whose coordinates are a bare list with the longitude first. Swapping the
// two would still be valid JSON but would put the point somewhere else.
void geoLocationJson(JsonWriter &out, const GeoPoint &point)
{
    out.beginObject();
    out.member("type", "Point");
    out.key("coordinates").beginArray();
    out.value(point.longitude);
    out.value(point.latitude);
    out.endArray();
    out.endObject();
}

// `doctorLocations`: the doctor's number of locations, given for a doctor's match.
void addressJson(JsonWriter &out, const ImageLocation &l, std::optional<int> doctorLocations)
{
    // The stored text is an address object that is still open: it has its opening brace and
    // members but no closing brace. That lets a match append its two members before endObject()
    // closes it. A stored text with its own closing brace would break the answer.
    out.raw(l.details().addressJson);
    if (doctorLocations) {
        out.member("location_id", l.id);
        out.member("total_location_count", *doctorLocations);
    }
    out.endObject();
}

void photoUrl(JsonWriter &out, const AnswerContext &context, std::string_view kind, std::string_view id,
              bool hasPhoto)
{
    out.key("photo_profile_url");
    if (hasPhoto)
        out.text(context.photoOrigin, "/photos/", kind, "/", id, ".svg");
    else
        out.value(nullptr);
}

void doctorUrls(JsonWriter &out, const ImageDoctor &d, const AnswerContext &context)
{
    out.beginObject();
    // Written as null so that a doctor's urls have the same four keys, in the same order, as a
    // location's.
    out.member("website_url", nullptr);
    photoUrl(out, context, "doctors", d.id, d.has(DoctorFlag::hasPhoto));
    out.key("video_profile_url");
    if (d.has(DoctorFlag::hasVideoProfile))
        out.text("https://video.reduvazo.example/doctors/", d.id);
    else
        out.value(nullptr);
    out.key("page_url").text("https://care.reduvazo.example/doctors/", d.id);
    out.endObject();
}

void locationUrls(JsonWriter &out, const ImageLocation &l, const AnswerContext &context)
{
    out.beginObject();
    out.textOrNull("website_url", l.details().websiteUrl);
    photoUrl(out, context, "locations", l.id, l.has(LocationFlag::hasPhoto));
    out.member("video_profile_url", nullptr);
    out.key("page_url").text("https://care.reduvazo.example/locations/", l.id);
    out.endObject();
}

void locationContactJson(JsonWriter &out, const ImageLocation &l)
{
    // A location stores one phone number, which goes out under three names; the office number is
    // null. A change to the stored number therefore shows in all three.
    const ImageLocationDetails &details = l.details();
    out.beginObject();
    phoneMember(out, "phone_number", details.phone);
    phoneMember(out, "location_phone_number", details.phone);
    out.member("office_phone_number", nullptr);
    phoneMember(out, "appt_phone_number", details.phone);
    phoneMember(out, "fax_number", details.fax);
    out.textOrNull("email_address", details.email);
    out.endObject();
}

void reserveJson(JsonWriter &out, const ImageLocation &l)
{
    out.beginObject();
    out.member("hold_my_place", l.has(LocationFlag::holdMyPlace));
    out.textOrNull("clockwise_id", l.details().clockwiseId);
    out.endObject();
}

void doctorContactJson(JsonWriter &out, const Dataset &dataset, const ImageDoctor &d,
                       std::optional<uint32_t> location)
{
    const ImageDoctorDetails &details = d.details();
    out.beginObject();
    // At a location the main number is the location's own, otherwise the doctor's. The doctor's
    // own number is also written further down in both cases, so a client can tell the two apart.
    phoneMember(out, "phone_number",
                location ? dataset.locations[*location].details().phone : details.providerPhone);
    phoneMember(out, "phone_number_alt", details.phoneAlt);
    out.textOrNull("phone_number_alt_type", details.phoneAltType);
    phoneMember(out, "provider_phone_number", details.providerPhone);
    phoneMember(out, "fax_number", details.fax);
    out.textOrNull("email_address", details.email);
    out.endObject();
}

void nameJson(JsonWriter &out, const ImageDoctor &d)
{
    out.beginObject();
    // The whole, first and last names are written as texts even when empty; the other parts become
    // null when the record has none.
    out.member("whole_name", d.wholeName);
    out.member("first_name", d.firstName);
    out.textOrNull("middle_name", d.middleName);
    out.member("last_name", d.lastName);
    out.textOrNull("suffix", d.suffix);
    out.textOrNull("credentials_abbr", d.credentials);
    out.endObject();
}

// The doctor's flags, completed at a location with the location's walk-in, imaging and lab flags.
void doctorFlagsJson(JsonWriter &out, const Appointments &d, const ImageLocation *l)
{
    const auto doctorFlag = [&](std::string_view name, DoctorFlag flag) { out.member(name, d.has(flag)); };
    // These three flags belong to a place, not to a doctor. Without a location they are null,
    // which tells the client that they are not known here, while false would say that the place
    // lacks them.
    const auto locationFlag = [&](std::string_view name, LocationFlag flag) {
        out.key(name);
        if (l)
            out.value(l->has(flag));
        else
            out.value(nullptr);
    };
    out.beginObject();
    doctorFlag("accept_new_patients", DoctorFlag::acceptNewPatients);
    doctorFlag("open_scheduling", DoctorFlag::openScheduling);
    doctorFlag("direct_scheduling", DoctorFlag::directScheduling);
    doctorFlag("video_visits", DoctorFlag::videoVisits);
    doctorFlag("tytocare_visits", DoctorFlag::tytocareVisits);
    doctorFlag("is_pcp", DoctorFlag::isPcp);
    doctorFlag("is_specialist", DoctorFlag::isSpecialist);
    doctorFlag("uses_health_systems_emr", DoctorFlag::usesHealthSystemsEmr);
    doctorFlag("has_video_profile", DoctorFlag::hasVideoProfile);
    locationFlag("accept_walk_ins", LocationFlag::acceptWalkIns);
    locationFlag("onsite_imaging", LocationFlag::onsiteImaging);
    locationFlag("onsite_lab_draws", LocationFlag::onsiteLabDraws);
    doctorFlag("sees_newborns", DoctorFlag::seesNewborns);
    doctorFlag("sees_infants_toddlers", DoctorFlag::seesInfantsToddlers);
    doctorFlag("sees_children", DoctorFlag::seesChildren);
    doctorFlag("sees_adolescents", DoctorFlag::seesAdolescents);
    doctorFlag("sees_adults", DoctorFlag::seesAdults);
    doctorFlag("sees_geriatrics", DoctorFlag::seesGeriatrics);
    out.endObject();
}

// The doctor's summary flags that matches and details both carry.
void doctorSummaryFlags(JsonWriter &out, const Appointments &d)
{
    out.member("accept_new_patients", d.has(DoctorFlag::acceptNewPatients));
    out.member("open_scheduling", d.has(DoctorFlag::openScheduling));
    out.member("video_visits", d.has(DoctorFlag::videoVisits));
    out.member("is_pcp", d.has(DoctorFlag::isPcp));
    out.member("is_specialist", d.has(DoctorFlag::isSpecialist));
    out.member("uses_health_systems_emr", d.has(DoctorFlag::usesHealthSystemsEmr));
}

// Writes one entry per stored service, and an empty list for a location without hours. Only the
// location's own answers ask for open_now, which is judged at the moment of the request.
void hoursJson(JsonWriter &out, const ImageLocation &l, const PacificMoment &now, bool withOpenNow)
{
    out.beginArray();
    for (const ImageHours &entry : l.hours) {
        out.beginObject();
        out.member("service_type_name", entry.serviceTypeName);
        out.member("is_open_hours", true);
        out.member("description", entry.hours.description());
        if (withOpenNow)
            out.member("open_now", entry.hours.openAt(now));
        out.endObject();
    }
    out.endArray();
}

// One entry in the locations list of a doctor's detail. The appointments belong to the doctor and
// not to the place, so within one answer the entries differ in the three location flags only.
void doctorLocationJson(JsonWriter &out, const Dataset &dataset, const ImageDoctor &d, uint32_t index,
                        const AnswerContext &context)
{
    const ImageLocation &l = dataset.locations[index];
    out.beginObject();
    out.member("location_id", l.id);
    out.member("epic_department_id", epicDepartmentId(l));
    addressJson(out.key("address"), l, std::nullopt);
    locationContactJson(out.key("contact_info"), l);
    coordinatesJson(out.key("coordinates"), l.point);
    doctorFlagsJson(out.key("flags"), appointments(d, context), &l);
    reserveJson(out.key("reserve_my_spot"), l);
    termList(out.key("service_names"), dataset, TermKind::service, l.services);
    termList(out.key("location_type_names"), dataset, TermKind::locationType, l.typeNames);
    geoLocationJson(out.key("geo_location"), l.point);
    hoursJson(out.key("service_hours"), l, context.now, false);
    locationUrls(out.key("urls"), l, context);
    out.member("distance", roundedMiles(distanceMiles(context.origin, l.point)));
    out.endObject();
}

// The members that doctors and locations share from "urls" on, in the client's order; `writeUrls`
// writes the value of "urls".
void membersFromUrls(JsonWriter &out, const Dataset &dataset, auto &&writeUrls,
                     std::span<const TermId> specialties, std::span<const TermId> languages,
                     std::span<const TermId> insurances, const Rating &rating)
{
    // The callback must write exactly one value, because the key is already out and the next key
    // follows at once. Doctors and locations build their urls differently, and the callback is
    // what lets them share the rest.
    out.key("urls");
    writeUrls();
    termList(out.key("specialties"), dataset, TermKind::specialty, specialties);
    termList(out.key("languages"), dataset, TermKind::language, languages);
    termList(out.key("insurances"), dataset, TermKind::insurance, insurances);
    out.key("rating").beginObject();
    out.member("average", rating.average);
    out.member("count", rating.count);
    out.endObject();
}

// The members that doctors and locations share, in the client's order.
void commonMembers(JsonWriter &out, const Dataset &dataset, std::string_view npi, double distance,
                   auto &&writeUrls, std::span<const TermId> specialties, std::span<const TermId> languages,
                   std::span<const TermId> insurances, const Rating &rating)
{
    // doctorMatch writes these two members itself, since the distance changes with each search
    // while the members after it can be kept. The names and order here and there must stay the
    // same.
    out.textOrNull("npi", npi);
    out.member("distance", roundedMiles(distance));
    membersFromUrls(out, dataset, writeUrls, specialties, languages, insurances, rating);
}

std::string typeCategory(std::string_view name)
{
    // The medical group's name is answered before the vocabulary is asked. A name that the
    // vocabulary doesn't know counts as a clinic, so there is always a category.
    if (name == vocabulary::medicalGroup)
        return "Medical Group";
    const auto *type = vocabulary::locationType(std::string(name));
    return type ? type->category : "Clinic";
}

// Up to three other locations of the medical group within five miles, nearest first.
void associatedLocations(JsonWriter &out, const Dataset &dataset, uint32_t location)
{
    const ImageLocation &l = dataset.locations[location];
    std::vector<std::pair<double, uint32_t>> near;
    // Measures the distance to every location in the dataset, which is why it is done for a detail
    // answer and not for each match of a search.
    for (uint32_t i = 0; i < dataset.locations.size(); ++i) {
        const ImageLocation &other = dataset.locations[i];
        const double miles = distanceMiles(l.point, other.point);
        // The location itself lies at 0 miles and would come first, so it is left out by its
        // index. Another location at the very same point stays in, and so does one at exactly 5.0
        // miles.
        if (i != location && other.has(LocationFlag::usesHealthSystemsEmr) && miles <= 5.0)
            near.emplace_back(miles, i);
    }
    // Pairs compare by miles first and then by index, so locations equally far away keep their
    // dataset order and the answer is the same each time.
    std::sort(near.begin(), near.end());
    out.beginArray();
    for (size_t i = 0; i < near.size() && i < 3; ++i) {
        const ImageLocation &other = dataset.locations[near[i].second];
        out.beginObject();
        out.member("location_id", other.id);
        out.member("location_name", other.name);
        out.textOrNull("website_url", other.details().websiteUrl);
        out.member("address", oneLineAddress(other, other.details()));
        geoLocationJson(out.key("geo_location"), other.point);
        out.endObject();
    }
    out.endArray();
}

// The doctors who practise at the location, by last and first name.
void locationProviders(JsonWriter &out, const Dataset &dataset, const ImageLocation &l,
                       const AnswerContext &context)
{
    // Sorts a copy of the indices, leaving the dataset as it is. Doctors with the same last and
    // first name keep the order in which the location lists them.
    std::vector<uint32_t> doctors(l.doctors.begin(), l.doctors.end());
    std::stable_sort(doctors.begin(), doctors.end(), [&](uint32_t a, uint32_t b) {
        const ImageDoctor &x = dataset.doctors[a];
        const ImageDoctor &y = dataset.doctors[b];
        return std::tie(x.lastName, x.firstName) < std::tie(y.lastName, y.firstName);
    });
    out.beginArray();
    for (uint32_t index : doctors) {
        const ImageDoctor &d = dataset.doctors[index];
        out.beginObject();
        out.member("provider_id", d.id);
        out.textOrNull("npi", d.npi);
        nameJson(out.key("name"), d);
        termList(out.key("specialties"), dataset, TermKind::specialty, d.specialties);
        termList(out.key("insurances"), dataset, TermKind::insurance, d.insurances);
        termList(out.key("languages"), dataset, TermKind::language, d.languages);
        // An empty time is written as null here, while a doctor's search match leaves the whole
        // member out.
        out.member("soonest_new_patient", appointments(d, context).soonest);
        doctorUrls(out.key("urls"), d, context);
        out.endObject();
    }
    out.endArray();
}

// One row of a location's links. It only borrows its texts from literals and from the location's
// details, so it must not outlive them; locationLinks builds and writes its rows within one call.
struct Link
{
    const char *name;
    std::string_view websiteUrl;
    const char *type;
};

void locationLinks(JsonWriter &out, const ImageLocation &l, bool medicalGroup)
{
    std::vector<Link> links;
    if (!l.details().websiteUrl.empty())
        links.push_back({ "Website", l.details().websiteUrl, "website" });
    if (medicalGroup)
        links.push_back({ "Patient portal", "https://portal.reduvazo.example", "portal" });
    out.beginArray();
    for (size_t i = 0; i < links.size(); ++i) {
        out.beginObject();
        out.member("name", links[i].name);
        out.member("website_url", links[i].websiteUrl);
        out.member("link_type", links[i].type);
        out.member("link_types", links[i].type);
        out.member("link_provider_id", nullptr);
        out.member("link_location_id", l.id);
        out.member("link_service_id", nullptr);
        // Numbers the links that are present, starting from 1. With a website the patient portal
        // is number 2; without one it is number 1.
        out.member("sequence", int(i) + 1);
        out.endObject();
    }
    out.endArray();
}

// A location; its detail adds the medical group's nearby locations and the location's doctors.
void locationJson(JsonWriter &out, const Dataset &dataset, uint32_t index, double distance,
                  const AnswerContext &context, bool detail)
{
    const ImageLocation &l = dataset.locations[index];
    // The opening flags are worked out once for the request's moment, as a set of bits, and read
    // several times below. They are kept apart from the location's stored flags, which don't
    // depend on the time.
    const uint32_t open = openFlags(l, context.now);
    const auto isOpen = [&](LocationFlag flag) { return (open & flagBit(flag)) != 0; };
    const bool medicalGroup = l.has(LocationFlag::usesHealthSystemsEmr);

    out.beginObject();
    commonMembers(
        out, dataset, l.npi, distance, [&] { locationUrls(out, l, context); }, l.specialties, l.languages,
        l.insurances, l.rating);
    out.member("location_id", l.id);
    out.member("name", l.name);
    addressJson(out.key("address"), l, std::nullopt);
    coordinatesJson(out.key("coordinates"), l.point);
    locationContactJson(out.key("contact_info"), l);
    reserveJson(out.key("reserve_my_spot"), l);
    const char *kind = l.isPharmacy ? "pharmacy" : "location";
    out.key("attributes").beginObject();
    out.member("bio_html", l.details().bioHtml);
    out.member("content_type", kind);
    out.member("location_or_pharmacy", kind);
    out.endObject();
    out.key("flags").beginObject();
    out.member("has_video_profile", false);
    out.member("accept_walk_ins", l.has(LocationFlag::acceptWalkIns));
    out.member("onsite_imaging", l.has(LocationFlag::onsiteImaging));
    out.member("onsite_lab_draws", l.has(LocationFlag::onsiteLabDraws));
    out.member("uses_health_systems_emr", medicalGroup);
    out.member("disabled", false);
    out.endObject();
    out.key("location_ids").beginArray();
    // The NPI entry is left out when the location has none, whereas the EPIC entry is always
    // written, so the list is never empty.
    if (!l.npi.empty()) {
        out.beginObject();
        out.member("external_id_type", "NPI");
        out.member("external_id", l.npi);
        out.endObject();
    }
    out.beginObject();
    out.member("external_id_type", "EPIC");
    out.member("external_id", epicDepartmentId(l));
    out.endObject();
    out.endArray();
    out.key("open_when").beginObject();
    // Only the first entry of the hours is described here, or an empty text when there is none;
    // the full list follows in provider_location_hours.
    out.member("hours", l.hours.empty() ? std::string() : l.hours.front().hours.description());
    out.member("now", isOpen(LocationFlag::openNow));
    out.member("today_before_8", isOpen(LocationFlag::openTodayBefore8));
    out.member("today_after_5", isOpen(LocationFlag::openTodayAfter5));
    out.member("before_8", isOpen(LocationFlag::openBefore8));
    out.member("after_5", isOpen(LocationFlag::openAfter5));
    out.member("weekends", isOpen(LocationFlag::openWeekends));
    out.endObject();
    out.key("provider_location_hours_id").text("PLH-", l.id);
    hoursJson(out.key("provider_location_hours"), l, context.now, true);
    termList(out.key("ailments_treated"), dataset, TermKind::ailment, l.ailments);
    out.key("services").beginArray();
    for (TermId id : l.services) {
        const std::string_view name = dataset.termName(TermKind::service, id);
        out.beginObject();
        // The identifier is the term's number in the dataset, so term 12 gives SV12. The location
        // types below are numbered the same way with LT.
        out.key("service_id").text("SV", std::to_string(id));
        out.member("service_type_code", slug(name));
        out.member("name", name);
        out.member("website_url", nullptr);
        out.endObject();
    }
    out.endArray();
    termList(out.key("service_names"), dataset, TermKind::service, l.services);
    out.key("location_types").beginArray();
    for (TermId id : l.typeNames) {
        const std::string_view name = dataset.termName(TermKind::locationType, id);
        out.beginObject();
        out.key("location_type_id").text("LT", std::to_string(id));
        out.member("name", name);
        // Depends on the location's flag and not on the type, so all the types of one location
        // carry the same value.
        out.key("location_medical_group");
        if (medicalGroup)
            out.value(vocabulary::medicalGroup);
        else
            out.value(nullptr);
        out.member("category", typeCategory(name));
        out.member("cache_name", slug(name));
        out.endObject();
    }
    out.endArray();
    termList(out.key("location_type_names"), dataset, TermKind::locationType, l.typeNames);
    out.key("associated_locations");
    // A search match, or a location outside the medical group, gets an empty list, so the key is
    // there in every answer and the costly search for neighbours runs only when it is needed.
    if (detail && medicalGroup) {
        associatedLocations(out, dataset, index);
    } else {
        out.beginArray();
        out.endArray();
    }
    locationLinks(out.key("links"), l, medicalGroup);
    geoLocationJson(out.key("geo_location"), l.point);
    out.member("provider_count", int(l.doctors.size()));
    // Matches carry just the number of doctors written above. The doctors themselves, each with
    // terms and appointments, are left to the detail, which keeps search answers small.
    if (detail) {
        locationProviders(out.key("providers"), dataset, l, context);
        lastUpdatedMember(out, l.details().lastUpdated);
    }
    out.endObject();
}

} // namespace

// Puts the directory's soonest time on one scale of minutes since the start of the service's start
// day: 2 days and minute 570 give 2 * 1440 + 570 = 3450. A doctor without a time gets the largest
// int, so that it sorts behind those who have one. The sum is made in 64 bits, so a large number
// of days does not overflow an int.
std::int64_t RecordJson::soonestKey(const ImageDoctor &doctor)
{
    return doctor.soonestDays ? std::int64_t(*doctor.soonestDays) * 1440 + doctor.soonestMinute
                              : std::int64_t(std::numeric_limits<int>::max());
}

// The request's moment on the scale of soonestKey(), so the two can be compared directly. At 01:05
// Pacific two days after the start day it is 2 * 1440 + 65 = 2945; before the start day it is
// negative.
std::int64_t RecordJson::minutesAfterStartDay(const AnswerContext &context)
{
    return std::int64_t((std::chrono::sys_days(context.now.date) - context.serviceStartDay).count()) * 1440
        + context.now.minuteOfDay;
}

// Both sides count Pacific minutes from the start day, and a slot that starts in the current
// minute has begun: 2040 against 2040 is true. Without demo slots the answer is false, and the
// directory's time stands however late it is. DoctorMatchCache asks this too, because from then on
// the soonest time changes as time passes.
bool RecordJson::demoSoonestHasBegun(const ImageDoctor &doctor, const AnswerContext &context)
{
    return doctor.soonestDays && context.slotBook && context.slotBook->hasDemo()
        && soonestKey(doctor) <= minutesAfterStartDay(context);
}

// Writes the members of a match that are the same whatever the search, as three fragments of an
// object without braces. DoctorMatchCache keeps them across requests, so they may depend on the
// photo origin and the start day, which it compares, and on slots and time only in the cases it
// refuses to keep. Anything else taken from the context here would need a check there as well.
RecordJson::DoctorMatchParts RecordJson::doctorMatchParts(const Dataset &dataset, uint32_t doctor,
                                                          const AnswerContext &context)
{
    const ImageDoctor &d = dataset.doctors[doctor];
    DoctorMatchParts parts;
    JsonWriter out;
    membersFromUrls(
        out, dataset, [&] { doctorUrls(out, d, context); }, d.specialties, d.languages, d.insurances,
        d.rating);
    out.member("provider_id", d.id);
    out.member("name", d.wholeName);
    // Taking the text leaves the writer empty with no comma pending, so each fragment begins with
    // a key. The comma between fragments comes from raw() when doctorMatch puts them together.
    parts.beforeCareteam = out.take();
    const Appointments booking = appointments(d, context);
    // Without a time the fragment stays empty, and doctorMatch takes that as the sign to leave the
    // member out.
    if (booking.soonest) {
        out.key("calculated_soonest").beginObject();
        out.member("soonest_new_patient", *booking.soonest);
        out.endObject();
        parts.soonest = out.take();
    }
    doctorSummaryFlags(out, booking);
    // A U becomes null; other values go out as the single stored letter. The detail writes the
    // word instead.
    out.textOrNull("gender", d.gender == 'U' ? std::string_view() : std::string_view(&d.gender, 1));
    parts.last = out.take();
    return parts;
}

// Puts a match together around the prepared parts. What is written here depends on the search or
// the client: the distance, the care team mark, and the address and phone of the matched location.
// The parts must be those of the same doctor, since nothing here compares them.
void RecordJson::doctorMatch(JsonWriter &out, const Dataset &dataset, uint32_t doctor,
                             const DoctorMatchParts &parts, uint32_t location, double distance,
                             bool onMyCareteam)
{
    const ImageDoctor &d = dataset.doctors[doctor];
    out.beginObject();
    out.textOrNull("npi", d.npi);
    out.member("distance", roundedMiles(distance));
    out.raw(parts.beforeCareteam);
    out.member("on_my_careteam", onMyCareteam ? 1 : 0);
    // An empty fragment must be skipped, because raw() would still write its comma and leave two
    // in a row.
    if (!parts.soonest.empty())
        out.raw(parts.soonest);
    // The address is that of the matched location, while the count covers all the doctor's
    // locations, so the client can tell that there are more.
    addressJson(out.key("address"), dataset.locations[location], int(d.locations.size()));
    doctorContactJson(out.key("contact_info"), dataset, d, location);
    out.raw(parts.last);
    out.endObject();
}

void RecordJson::doctorDetail(JsonWriter &out, const Dataset &dataset, uint32_t doctor,
                              const AnswerContext &context)
{
    const ImageDoctor &d = dataset.doctors[doctor];
    // The doctor's locations, nearest first: the first is the primary one.
    std::vector<uint32_t> locations(d.locations.begin(), d.locations.end());
    // Locations equally far from the origin keep the record's order, so the choice of the primary
    // one does not change between requests.
    std::stable_sort(locations.begin(), locations.end(), [&](uint32_t a, uint32_t b) {
        return distanceMiles(context.origin, dataset.locations[a].point)
            < distanceMiles(context.origin, dataset.locations[b].point);
    });
    // A doctor without locations has no primary one. The answer then gives the distance as 0, the
    // doctor's own phone number, a null city and an empty list of locations.
    const std::optional<uint32_t> primary =
        locations.empty() ? std::nullopt : std::optional<uint32_t>(locations.front());
    const double distance = primary ? distanceMiles(context.origin, dataset.locations[*primary].point) : 0.0;

    out.beginObject();
    commonMembers(
        out, dataset, d.npi, distance, [&] { doctorUrls(out, d, context); }, d.specialties, d.languages,
        d.insurances, d.rating);
    out.member("provider_id", d.id);
    nameJson(out.key("name"), d);
    out.member("on_my_careteam", 0);
    // The same result feeds the soonest time, the flags object and the summary flags, so that they
    // agree within the answer even when a feed adds open scheduling.
    const Appointments booking = appointments(d, context);
    out.member("soonest_new_patient", booking.soonest);
    out.key("locations").beginArray();
    for (uint32_t location : locations)
        doctorLocationJson(out, dataset, d, location, context);
    out.endArray();
    // No location is given, so the walk-in, imaging and lab flags are null at this level; the
    // entries of the locations list carry the real ones.
    doctorFlagsJson(out.key("flags"), booking, nullptr);
    doctorContactJson(out.key("contact_info"), dataset, d, primary);
    doctorSummaryFlags(out, booking);
    out.key("attributes").beginObject();
    const ImageDoctorDetails &details = d.details();
    out.textOrNull("bio_html", details.bioHtml);
    out.textOrNull("areas_of_interest", details.areasOfInterest);
    // Any letter other than F or M gives the empty text, which textOrNull turns into null.
    out.textOrNull("gender", d.gender == 'F' ? "Female" : d.gender == 'M' ? "Male" : "");
    out.textOrNull("medicare_number", details.medicareNumber);
    out.textOrNull("medicaid_number", details.medicaidNumber);
    phoneMember(out, "phone_number", details.providerPhone);
    out.key("city");
    if (primary)
        out.value(dataset.locations[*primary].city);
    else
        out.value(nullptr);
    out.endObject();
    out.key("education").beginArray();
    for (const ImageEducation &entry : details.education) {
        out.beginObject();
        out.member("education_type", entry.educationType);
        out.member("school_name", entry.schoolName);
        out.member("year_graduated", entry.yearGraduated);
        out.endObject();
    }
    out.endArray();
    lastUpdatedMember(out, details.lastUpdated);
    out.endObject();
}

// The caller passes the distance, which the search has already measured, so it is not worked out
// again for each match.
void RecordJson::locationMatch(JsonWriter &out, const Dataset &dataset, uint32_t location, double distance,
                               const AnswerContext &context)
{
    locationJson(out, dataset, location, distance, context, false);
}

// There is no search behind a detail, so the distance is measured here from the request's origin.
void RecordJson::locationDetail(JsonWriter &out, const Dataset &dataset, uint32_t location,
                                const AnswerContext &context)
{
    const ImageLocation &l = dataset.locations[location];
    locationJson(out, dataset, location, distanceMiles(context.origin, l.point), context, true);
}

} // namespace vozurive::service
