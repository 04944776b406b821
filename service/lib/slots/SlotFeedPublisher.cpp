/*
 * Writes the dataset's locations and doctors and the demo's slots as FHIR resources, one JSON
 * object a line. manifest() lists the files, records() turns a file number into a range of record
 * indexes, and appendLines() writes what one index stands for through a private method for its
 * type. File counts and ranges are worked out from the dataset's sizes on each call, so a manifest
 * fits the files only while the dataset stays the same. The resources refer to each other by IDs
 * built here, which must come out alike in each type.
 */
#include "slots/SlotFeedPublisher.h"

#include "slots/SlotRecordMatcher.h"
#include "text/JsonWriter.h"
#include "time/PacificTime.h"

#include <algorithm>

namespace vozurive::service {
namespace {

// The reader compares extension URLs with its own copies of these two texts, so a change to one
// side alone would make it ignore the links and phones published here.
constexpr std::string_view bookingLinkExtension =
    "http://fhir-registry.smarthealthit.org/StructureDefinition/booking-deep-link";
constexpr std::string_view bookingPhoneExtension =
    "http://fhir-registry.smarthealthit.org/StructureDefinition/booking-phone";

// Takes whole seconds since the Unix epoch, the form in which a Slot holds its start and end.
std::string iso(std::int64_t seconds)
{
    return isoUtc(std::chrono::sys_seconds(std::chrono::seconds(seconds)));
}

// Doctor "7" at location "12" gives "7-12". Schedules take their ID from here and slots their
// reference, so both must keep using it or the slots would point at no schedule.
std::string scheduleId(const ImageDoctor &doctor, const std::string &locationId)
{
    return std::string(doctor.id) + "-" + locationId;
}

// Writes a bare object, so it serves both as an element of an identifier array and as the value
// after a single identifier key.
void identifier(JsonWriter &out, std::string_view system, std::string_view value)
{
    out.beginObject();
    out.member("system", system);
    out.member("value", value);
    out.endObject();
}

// Ends a resource with a newline, the last one included, so that the lines of several records can
// be appended one after another.
void line(std::string &out, JsonWriter &writer)
{
    out += writer.take();
    out += '\n';
}

} // namespace

std::string_view SlotFeedPublisher::typeName(Output output)
{
    switch (output) {
    case Output::location:
        return "Location";
    case Output::practitioner:
        return "Practitioner";
    case Output::schedule:
        return "Schedule";
    case Output::slot:
        // Leaves the switch for the return below it, so that every path returns a name.
        break;
    }
    return "Slot";
}

// Searches by typeName() rather than a second table, so the two directions cannot disagree. The
// match is exact and case-sensitive; an unknown name gives nullopt.
std::optional<SlotFeedPublisher::Output> SlotFeedPublisher::outputOf(std::string_view name)
{
    const auto found =
        std::find_if(outputs.begin(), outputs.end(), [&](Output output) { return typeName(output) == name; });
    return found == outputs.end() ? std::nullopt : std::optional<Output>(*found);
}

// With the sizes below, a slot file comes to some 20 MB (100 × 200 kB) and a location file to some
// 6 MB (20000 × 300 bytes).
std::size_t SlotFeedPublisher::recordsPerFile(Output output)
{
    // A doctor's six weeks of slots take some 200 kB; a location, practitioner or schedule line
    // some 300 bytes.
    return output == Output::slot ? 100 : 20000;
}

// The first slot file is the manifest's address followed by "/Slot-0.ndjson"; file numbers start
// at 0.
std::string SlotFeedPublisher::fileUrl(const std::string &manifestUrl, Output output, std::size_t file)
{
    return manifestUrl + "/" + std::string(typeName(output)) + "-" + std::to_string(file) + ".ndjson";
}

// The dataset is kept by reference and must outlive the publisher, while the demo slots are shared
// and may be null.
SlotFeedPublisher::SlotFeedPublisher(const Dataset &dataset, std::shared_ptr<const DemoSlots> demo)
    : m_dataset(dataset)
    , m_demo(std::move(demo))
{ }

std::size_t SlotFeedPublisher::files(Output output) const
{
    if (!m_demo)
        return 0;
    // Practitioners, schedules and slots are all counted in doctors, since schedules and slots are
    // written under the doctor they belong to.
    const std::size_t count =
        output == Output::location ? m_dataset.locations.size() : m_dataset.doctors.size();
    // Rounds up, so that a last, partly filled file counts: 250 doctors make (250 + 99) / 100 = 3
    // slot files, and no doctors make none.
    return (count + recordsPerFile(output) - 1) / recordsPerFile(output);
}

std::pair<std::size_t, std::size_t> SlotFeedPublisher::records(Output output, std::size_t file) const
{
    const std::size_t count =
        output == Output::location ? m_dataset.locations.size() : m_dataset.doctors.size();
    // Both ends are held to the count. With 250 doctors, slot file 2 covers [200, 250) and file 3
    // the empty range [250, 250).
    const std::size_t first = std::min(count, file * recordsPerFile(output));
    return { first, std::min(count, first + recordsPerFile(output)) };
}

std::string SlotFeedPublisher::manifest(const std::string &manifestUrl,
                                        std::chrono::sys_seconds transactionTime) const
{
    JsonWriter out;
    out.beginObject();
    out.member("transactionTime", isoUtc(transactionTime));
    out.member("request", manifestUrl);
    out.key("output").beginArray();
    // files() is 0 for each output without demo slots, which leaves an empty list rather than no
    // list.
    for (const Output output : outputs) {
        for (std::size_t file = 0; file < files(output); ++file) {
            out.beginObject();
            out.member("type", typeName(output));
            out.member("url", fileUrl(manifestUrl, output, file));
            out.endObject();
        }
    }
    out.endArray();
    out.key("error").beginArray();
    out.endArray();
    out.endObject();
    return out.take();
}

// The record is an index into the locations for that output and into the doctors for the others,
// and must lie in a range that records() gave.
void SlotFeedPublisher::appendLines(std::string &out, Output output, std::size_t record) const
{
    if (output == Output::location) {
        appendLocation(out, m_dataset.locations[record]);
        return;
    }
    const ImageDoctor &doctor = m_dataset.doctors[record];
    // Such a doctor has no schedule for a slot to refer to, so the practitioner line is left out
    // with the rest.
    if (doctor.locations.empty())
        return;
    if (output == Output::practitioner)
        appendPractitioner(out, doctor);
    else if (output == Output::schedule)
        appendSchedules(out, doctor);
    else
        appendSlots(out, doctor);
}

void SlotFeedPublisher::appendLocation(std::string &out, const ImageLocation &location) const
{
    JsonWriter writer;
    writer.beginObject();
    writer.member("resourceType", "Location");
    writer.member("id", location.id);
    writer.key("identifier").beginArray();
    identifier(writer, SlotRecordMatcher::locationIdSystem, location.id);
    if (!location.npi.empty())
        identifier(writer, SlotRecordMatcher::npiSystem, location.npi);
    writer.endArray();
    writer.member("name", location.name);
    const ImageLocationDetails &details = location.details();
    // Without a phone the whole telecom key is left out, whereas the address is written even when
    // both of its lines are empty.
    if (!details.phone.empty()) {
        writer.key("telecom").beginArray();
        writer.beginObject();
        writer.member("system", "phone");
        writer.member("value", details.phone);
        writer.endObject();
        writer.endArray();
    }
    writer.key("address").beginObject();
    writer.key("line").beginArray();
    for (const TextRef *part : { &details.addressLine1, &details.addressLine2 }) {
        if (!part->empty())
            writer.value(*part);
    }
    writer.endArray();
    writer.member("city", location.city);
    writer.member("state", location.stateCode);
    writer.member("postalCode", location.zipCode);
    writer.endObject();
    writer.endObject();
    line(out, writer);
}

void SlotFeedPublisher::appendPractitioner(std::string &out, const ImageDoctor &doctor) const
{
    JsonWriter writer;
    writer.beginObject();
    writer.member("resourceType", "Practitioner");
    writer.member("id", doctor.id);
    writer.key("identifier").beginArray();
    // Without an NPI the identifier array stays in place, but empty.
    if (!doctor.npi.empty())
        identifier(writer, SlotRecordMatcher::npiSystem, doctor.npi);
    writer.endArray();
    writer.key("name").beginArray();
    writer.beginObject();
    writer.member("text", doctor.wholeName);
    writer.endObject();
    writer.endArray();
    writer.endObject();
    line(out, writer);
}

void SlotFeedPublisher::appendSchedules(std::string &out, const ImageDoctor &doctor) const
{
    // The doctor holds indexes into the dataset's locations, not their IDs, hence the lookup. Each
    // index yields one Schedule line.
    for (const uint32_t held : doctor.locations) {
        const std::string locationId(m_dataset.locations[held].id);
        JsonWriter writer;
        writer.beginObject();
        writer.member("resourceType", "Schedule");
        writer.member("id", scheduleId(doctor, locationId));
        writer.key("serviceType").beginArray();
        writer.beginObject();
        writer.member("text", DemoSlots::serviceType);
        writer.endObject();
        writer.endArray();
        writer.key("actor").beginArray();
        writer.beginObject();
        writer.member("reference", "Practitioner/" + std::string(doctor.id));
        // Repeating the NPI beside the reference lets a reader tell the doctor from the schedule
        // alone.
        if (!doctor.npi.empty()) {
            writer.key("identifier");
            identifier(writer, SlotRecordMatcher::npiSystem, doctor.npi);
        }
        writer.endObject();
        writer.beginObject();
        writer.member("reference", "Location/" + locationId);
        writer.endObject();
        writer.endArray();
        writer.endObject();
        line(out, writer);
    }
}

// Needs the demo slots to be set. files() reports no files without them, so a caller that keeps to
// its count does not get here.
void SlotFeedPublisher::appendSlots(std::string &out, const ImageDoctor &doctor) const
{
    for (const Slot &slot : m_demo->of(std::string(doctor.id))) {
        JsonWriter writer;
        writer.beginObject();
        writer.member("resourceType", "Slot");
        // Doctor and start time make up the ID, as in "7-1700000000", so it is unique only as long
        // as a doctor has no two slots with the same start.
        writer.member("id", std::string(doctor.id) + "-" + std::to_string(slot.start));
        writer.key("schedule").beginObject();
        writer.member("reference", "Schedule/" + scheduleId(doctor, slot.locationId));
        writer.endObject();
        writer.member("status", slot.free ? "free" : "busy");
        writer.member("start", iso(slot.start));
        writer.member("end", iso(slot.end));
        writer.key("extension").beginArray();
        // A link that is not https is left out while the slot is still published; the reader keeps
        // only https links as well.
        if (slot.bookingLink.starts_with("https://")) {
            writer.beginObject();
            writer.member("url", bookingLinkExtension);
            writer.member("valueUrl", slot.bookingLink);
            writer.endObject();
        }
        if (!slot.bookingPhone.empty()) {
            writer.beginObject();
            writer.member("url", bookingPhoneExtension);
            writer.member("valueString", slot.bookingPhone);
            writer.endObject();
        }
        writer.endArray();
        writer.endObject();
        line(out, writer);
    }
}

} // namespace vozurive::service
