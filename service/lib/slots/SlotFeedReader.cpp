/*
 * Reads a SMART Scheduling Links feed from an address or a local folder and returns its free slots
 * under the dataset IDs of the doctors and locations they match. SlotFeedReader::read() gets the
 * manifest, then takes the listed files type by type and passes their text to one FeedRead. That
 * object maps feed IDs to dataset IDs as it goes, and later types look up what earlier ones
 * stored, so the order of types matters. Unusable lines are counted and passed over, while a
 * failed fetch, an exceeded total or a passed deadline throws. A stop request ends the read early
 * with an incomplete or empty result.
 */
#include "slots/SlotFeedReader.h"

#include "http/BoundedGet.h"
#include "http/HttpUrl.h"
#include "text/BoundedJson.h"
#include "text/TextFolding.h"
#include "time/IsoInstant.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <unordered_map>

namespace vozurive::service {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;

// Bounds on single values, which act in different ways: a line with too long an ID is skipped,
// actors past the twentieth are ignored, too long a link is dropped while its slot stays, and a
// longer max-age is cut to a day.
constexpr int maxJsonDepth = 32;
constexpr size_t maxIdLength = 200;
constexpr size_t maxActors = 20;
constexpr size_t maxLinkLength = 2048;
constexpr size_t maxPhoneLength = 40;
constexpr size_t maxServiceTypeLength = 120;
constexpr std::chrono::seconds maxCacheAge { 24 * 3600 };
constexpr std::string_view bookingLinkExtension =
    "http://fhir-registry.smarthealthit.org/StructureDefinition/booking-deep-link";
constexpr std::string_view bookingPhoneExtension =
    "http://fhir-registry.smarthealthit.org/StructureDefinition/booking-phone";

// The resource types read, in the order they are read: each refers only to those before it.
constexpr std::array<std::string_view, 5> readTypes = { "Location", "Practitioner", "PractitionerRole",
                                                        "Schedule", "Slot" };

// Any scheme counts, so a source with an unsupported one goes on to the HttpUrl checks and is
// refused there instead of being opened as a path.
bool isUrl(std::string_view source)
{
    return source.find("://") != std::string_view::npos;
}

// A missing key and a value of another type both give an empty view, so callers test only for
// emptiness. The view points into the object and must not outlive it.
std::string_view stringAt(const json &object, const char *key)
{
    const auto value = object.find(key);
    return value != object.end() && value->is_string()
        ? std::string_view(value->get_ref<const std::string &>())
        : std::string_view();
}

const json &arrayAt(const json &object, const char *key)
{
    // Static because a reference is returned: callers can loop over the result without asking
    // first whether the key was there.
    static const json empty = json::array();
    const auto value = object.find(key);
    return value != object.end() && value->is_array() ? *value : empty;
}

// "Location/123" (or a URL ending so) taken apart into its type and ID.
std::pair<std::string_view, std::string_view> referenceParts(std::string_view reference)
{
    const size_t slash = reference.rfind('/');
    // With no slash, or only a leading one, both parts stay empty and so match none of the types
    // the callers compare with.
    if (slash == std::string_view::npos || slash == 0)
        return {};
    const std::string_view id = reference.substr(slash + 1);
    std::string_view type = reference.substr(0, slash);
    // Keeps what follows the last slash left in the front part. For "Location/123" there is none,
    // and npos + 1 wraps to 0, which keeps "Location" whole.
    type = type.substr(std::min(type.rfind('/') + 1, type.size()));
    return { type, id };
}

// A missing or malformed reference comes back as two empty parts, the same as one that cannot be
// split.
std::pair<std::string_view, std::string_view> referenceAt(const json &object, const char *key)
{
    const auto value = object.find(key);
    return value != object.end() && value->is_object() ? referenceParts(stringAt(*value, "reference"))
                                                       : std::pair<std::string_view, std::string_view>();
}

// A booking link to keep: an https URL of URL characters only (no markup, blanks or quotes).
bool isBookingLink(std::string_view link)
{
    static constexpr std::string_view others = "-._~:/?#[]@!$&'()*+,;=%";
    const bool urlCharacters = std::all_of(link.begin(), link.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')
            || others.find(c) != std::string_view::npos;
    });
    // Parsing is tried only after the length and characters have passed. Plain http is refused
    // here even on loopback, unlike for the files of the feed.
    const auto parsed = link.size() <= maxLinkLength && urlCharacters ? HttpUrl::parse(link) : std::nullopt;
    return parsed && parsed->scheme == "https";
}

std::string plainText(std::string_view text, size_t limit)
{
    // The UTF-8 check looks at the text as it would be kept, after plainLine(), and a failure
    // drops it whole instead of repairing it.
    std::string plain = plainLine(text, limit);
    return isCleanUtf8(plain) ? plain : std::string();
}

// The max-age of a Cache-Control field; zero when it has none (or forbids keeping the answer).
std::chrono::seconds maxAgeOf(std::string_view field)
{
    // Only the first 1000 characters are looked at, and only ASCII letters are lowered, so the
    // result does not depend on the locale.
    std::string lower(field.substr(0, 1000));
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    if (lower.find("no-store") != std::string::npos || lower.find("no-cache") != std::string::npos)
        return std::chrono::seconds(0);
    const size_t at = lower.find("max-age=");
    if (at == std::string::npos)
        return std::chrono::seconds(0);
    // The loop stops once the cap of 86400 is reached, so a long run of digits cannot overflow:
    // "max-age=999999999" stops at 99999 and is then cut to 86400. "max-age=600" gives 600, and a
    // field without digits gives 0.
    long long seconds = 0;
    for (size_t i = at + 8;
         i < lower.size() && lower[i] >= '0' && lower[i] <= '9' && seconds < maxCacheAge.count(); ++i)
        seconds = seconds * 10 + (lower[i] - '0');
    return std::min(std::chrono::seconds(seconds), maxCacheAge);
}

// Rounds down, so 1572864 bytes (1.5 MiB) show as "1 MiB".
std::string sizeText(size_t bytes)
{
    return bytes >= (size_t(1) << 20) ? std::to_string(bytes >> 20) + " MiB"
                                      : std::to_string(bytes >> 10) + " KiB";
}

// A regular file read whole, refused beyond maxBytes; a FIFO or device is refused before it is read.
std::string readLocalFile(const std::string &path, size_t maxBytes)
{
    // O_NONBLOCK keeps the open from waiting on a FIFO that has no writer, and O_NOCTTY keeps a
    // terminal from becoming the process's controlling one. Both matter because the file's kind is
    // known only after it is open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0)
        throw std::runtime_error("cannot open " + path + ": " + std::strerror(errno));
    // Closes the descriptor on every way out, the throws below included.
    struct Closer
    {
        int fd;
        ~Closer() { ::close(fd); }
    } closer { fd };
    struct stat status = {};
    // Asks the open descriptor rather than the path, so the file checked is the file read even if
    // the path is replaced meanwhile.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode))
        throw std::runtime_error(path + " is not a regular file");
    // Comes before the buffer is made, so an oversized file costs no memory.
    if (uint64_t(status.st_size) > maxBytes)
        throw std::runtime_error(path + " is larger than " + sizeText(maxBytes));
    std::string content(size_t(status.st_size), '\0');
    size_t done = 0;
    // read() may return less than asked for or be interrupted by a signal, so it is repeated until
    // the size noted above is reached. Bytes added to the file since then are not read, which
    // keeps the result within maxBytes.
    while (done < content.size()) {
        const ssize_t got = ::read(fd, content.data() + done, content.size() - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
        // The file has become shorter since its size was taken; the resize below cuts off the
        // unfilled rest.
        if (got == 0)
            break;
        done += size_t(got);
    }
    content.resize(done);
    return content;
}

// Where a file of the feed is: an address, or a path on this machine.
struct FeedFile
{
    // Decides which member counts: when it is set the path is empty, otherwise the path names a
    // local file.
    std::optional<HttpUrl> url;
    std::string path;

    std::string shown() const { return url ? BoundedGet::shown(url->text()) : path; }
};

// The state of one read: what the feed's resources matched so far, and the slots kept.
class FeedRead
{
public:
    // The deadline starts here and covers the whole read, not each request. The matcher, limits
    // and stop token are kept by reference and must outlive this object.
    FeedRead(const SlotRecordMatcher &matcher, const SlotFeedLimits &limits, const std::stop_token &stop)
        : m_matcher(matcher)
        , m_limits(limits)
        , m_stop(stop)
        , m_deadline(Clock::now() + limits.readTime)
    { }

    // The body of an address, or none for a 304 when validators were sent.
    std::optional<std::string> fetch(const HttpUrl &url, size_t maxBytes, const SlotFeedValidators *previous)
    {
        BoundedGet::Limits limits;
        limits.maxAnswerBytes = maxBytes;
        limits.connectTimeout = m_limits.connectTimeout;
        limits.readTimeout = m_limits.readTimeout;
        limits.requestTime = m_limits.requestTime;
        BoundedGet::Headers headers = { { "Accept", "application/fhir+json, application/json" } };
        // Validators are sent only when the caller passes them, which read() does for the manifest
        // alone; the other files are always fetched in full.
        if (previous && !previous->etag.empty())
            headers.emplace_back("If-None-Match", previous->etag);
        if (previous && !previous->lastModified.empty())
            headers.emplace_back("If-Modified-Since", previous->lastModified);
        checkTime();
        // A redirect goes only where the feed may be read from at all: https, or http on loopback.
        BoundedGet::Answer answer = BoundedGet::get(url, headers, limits, m_deadline, m_stop,
                                                    [](const HttpUrl &, const HttpUrl &) { return true; });
        // Comes before the status checks so that a stop is not reported as an HTTP failure. The
        // empty text is no real answer, so callers must test the stop token before using it.
        if (m_stop.stop_requested())
            return std::string();
        // A 304 that was not asked for falls through to the error below, so without validators the
        // result always has a value.
        if (answer.status == 304 && previous)
            return std::nullopt;
        if (answer.status != 200)
            throw std::runtime_error(BoundedGet::shown(url.text()) + " answered HTTP "
                                     + std::to_string(answer.status));
        // Only the manifest's answer sets these, so the headers of the data files do not overwrite
        // its validators and age.
        if (previous) {
            m_reading.validators = { plainLine(answer.header("etag"), 200),
                                     plainLine(answer.header("last-modified"), 100) };
            m_reading.maxAge = maxAgeOf(answer.header("cache-control"));
        }
        return std::move(answer.body);
    }

    std::string content(const FeedFile &file, size_t maxBytes)
    {
        // No validators are passed, so fetch() either returns a value or throws, and the optional
        // can be dereferenced.
        if (file.url)
            return *fetch(*file.url, maxBytes, nullptr);
        checkTime();
        return readLocalFile(file.path, maxBytes);
    }

    void readFile(std::string_view type, const std::string &text)
    {
        size_t start = 0;
        while (start < text.size() && !m_stop.stop_requested()) {
            // A last line without a newline ends at the text's size. In "a\nb" the lines end at 1
            // and 3, and the start then moves to 4, which ends the loop.
            const size_t end = std::min(text.find('\n', start), text.size());
            std::string_view line(text.data() + start, end - start);
            start = end + 1;
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            // Blank lines are passed over without counting as skipped.
            if (trimmed(line).empty())
                continue;
            std::string error;
            // A line over the limit is not parsed at all and is counted as skipped below.
            const auto resource = line.size() <= m_limits.maxLineBytes
                ? parseBoundedJson(line, maxJsonDepth, error)
                : std::nullopt;
            const std::string_view id = resource && resource->is_object() ? stringAt(*resource, "id") : "";
            // The line must be of the type the manifest gave for its file, because take() goes by
            // that type alone.
            if (!resource || !resource->is_object() || stringAt(*resource, "resourceType") != type
                || id.empty() || id.size() > maxIdLength) {
                ++m_reading.skippedLines;
                continue;
            }
            take(type, *resource, std::string(id));
        }
    }

    // Call once, after the last file: the reading is moved out. Slots are sorted here because one
    // record can collect them from several schedules and files.
    SlotFeedReading finish()
    {
        for (auto &[record, slots] : m_reading.slotsByRecord)
            std::sort(slots.begin(), slots.end(),
                      [](const Slot &a, const Slot &b) { return a.start < b.start; });
        // A schedule counts as unmatched only when neither its doctor nor its location was found;
        // one of them is enough to keep its slots.
        for (const auto &[id, schedule] : m_schedules)
            m_reading.unmatchedSchedules += schedule.doctor.empty() && schedule.location.empty() ? 1 : 0;
        return std::move(m_reading);
    }

    // Called before a fetch or a file is read, not between lines, so parsing a file already read
    // is not cut short.
    void checkTime() const
    {
        if (Clock::now() >= m_deadline)
            throw std::runtime_error("reading the feed took longer than "
                                     + std::to_string(m_limits.readTime.count()) + " s");
    }

private:
    // Both IDs are the dataset's, not the feed's, and are empty where nothing matched.
    struct Holder // a schedule or role: the doctor and the location it belongs to
    {
        std::string doctor;
        std::string location;
        std::string serviceType;
    };

    void take(std::string_view type, const json &resource, std::string id)
    {
        // Slots are not stored by ID and have a limit of their own, so they do not count towards
        // maxResources.
        if (type == "Slot") {
            takeSlot(resource);
            return;
        }
        // Counts lines before they are stored, which bounds the four maps together. A repeated ID
        // counts again, and its later line replaces the earlier one.
        if (++m_resources > m_limits.maxResources)
            throw std::runtime_error("more than " + std::to_string(m_limits.maxResources)
                                     + " locations, practitioners and schedules");
        if (type == "Location") {
            m_locations[id] = m_matcher.location(resource);
        } else if (type == "Practitioner") {
            const std::string doctor = m_matcher.doctorByIdentifier(resource);
            // An identifier match goes first; the feed's own ID is tried only when that finds no
            // doctor.
            m_practitioners[id] = doctor.empty() ? m_matcher.doctorByFhirId(id) : doctor;
        } else if (type == "PractitionerRole") {
            Holder role;
            role.doctor = m_matcher.doctorByIdentifier(resource);
            // The role's doctor is sought in three steps: its own identifier, then the
            // practitioner it refers to, then its own ID.
            if (const auto [practitionerType, practitioner] = referenceAt(resource, "practitioner");
                role.doctor.empty() && practitionerType == "Practitioner")
                role.doctor = doctorOf(practitioner);
            if (role.doctor.empty())
                role.doctor = m_matcher.doctorByFhirId(id);
            // The first place that leads to a known location wins, and the others are ignored.
            for (const json &place : arrayAt(resource, "location")) {
                if (const auto [placeType, placeId] =
                        referenceParts(place.is_object() ? stringAt(place, "reference") : "");
                    role.location.empty() && placeType == "Location")
                    role.location = locationOf(placeId);
            }
            m_roles[id] = std::move(role);
        } else {
            m_schedules[id] = schedule(resource);
        }
    }

    std::string locationOf(std::string_view feedId) const
    {
        // A Location line that was read decides, even if it matched nothing; the feed ID itself is
        // tried only when no such line was seen. doctorOf() works the same way.
        const auto known = m_locations.find(std::string(feedId));
        return known != m_locations.end() ? known->second : m_matcher.locationByFhirId(feedId);
    }

    std::string doctorOf(std::string_view feedId) const
    {
        const auto known = m_practitioners.find(std::string(feedId));
        return known != m_practitioners.end() ? known->second : m_matcher.doctorByFhirId(feedId);
    }

    Holder schedule(const json &resource) const
    {
        Holder holder;
        const json &actors = arrayAt(resource, "actor");
        // The first actor that yields a doctor or location fills that field. One that matches
        // nothing leaves it empty for the next, so the order of the actors matters.
        for (size_t i = 0; i < std::min(actors.size(), maxActors); ++i) {
            const auto [type, id] =
                referenceParts(actors[i].is_object() ? stringAt(actors[i], "reference") : "");
            if (type == "Location" && holder.location.empty()) {
                holder.location = locationOf(id);
            } else if (type == "Practitioner" && holder.doctor.empty()) {
                holder.doctor = doctorOf(id);
            } else if (type == "PractitionerRole" && holder.doctor.empty()) {
                const auto role = m_roles.find(std::string(id));
                holder.doctor = role != m_roles.end() ? role->second.doctor : m_matcher.doctorByFhirId(id);
                // The role's location is taken only if no earlier actor gave one, but once taken
                // it also stands against a Location actor that comes later.
                if (role != m_roles.end() && holder.location.empty())
                    holder.location = role->second.location;
            }
        }
        // The first service type with usable text is kept. Within it the text goes before the
        // codings, and of those the first display that is not empty is used.
        for (const json &serviceConcept : arrayAt(resource, "serviceType")) {
            if (!serviceConcept.is_object())
                continue;
            std::string_view name = stringAt(serviceConcept, "text");
            for (const json &coding : arrayAt(serviceConcept, "coding")) {
                if (name.empty() && coding.is_object())
                    name = stringAt(coding, "display");
            }
            holder.serviceType = plainText(name, maxServiceTypeLength);
            if (!holder.serviceType.empty())
                break;
        }
        return holder;
    }

    void takeSlot(const json &resource)
    {
        const auto [type, id] = referenceAt(resource, "schedule");
        const auto schedule = type == "Schedule" ? m_schedules.find(std::string(id)) : m_schedules.end();
        // Tested before the status, so busy slots of an unmatched schedule are counted as
        // unmatched too.
        if (schedule == m_schedules.end()
            || (schedule->second.doctor.empty() && schedule->second.location.empty())) {
            ++m_reading.unmatchedSlots;
            return;
        }
        // Slots that are not free are left out on purpose and raise no counter.
        if (stringAt(resource, "status") != "free")
            return;
        const auto start = parseIsoInstant(stringAt(resource, "start"));
        const auto end = parseIsoInstant(stringAt(resource, "end"));
        // An end equal to the start is refused as well, so each slot kept has a positive length.
        if (!start || !end || *end <= *start) {
            ++m_reading.skippedLines;
            return;
        }
        // Counts a slot once, although it may be stored under two records below.
        if (++m_reading.freeSlots > m_limits.maxSlots)
            throw std::runtime_error("more than " + std::to_string(m_limits.maxSlots) + " free slots");
        const Holder &holder = schedule->second;
        Slot slot;
        slot.start = start->time_since_epoch().count();
        slot.end = end->time_since_epoch().count();
        slot.locationId = holder.location;
        slot.serviceType = holder.serviceType;
        for (const json &extension : arrayAt(resource, "extension")) {
            if (!extension.is_object())
                continue;
            const std::string_view url = stringAt(extension, "url");
            if (url == bookingLinkExtension) {
                // A link that fails the check is left out and the slot kept without it. If an
                // extension occurs more than once, a later usable link replaces an earlier one.
                if (const std::string_view link = stringAt(extension, "valueUrl"); isBookingLink(link))
                    slot.bookingLink = std::string(link);
            } else if (url == bookingPhoneExtension) {
                slot.bookingPhone = plainText(stringAt(extension, "valueString"), maxPhoneLength);
            }
        }
        // The slot goes under both its doctor and its location. The first push has to copy, as the
        // slot is still needed for the second, which may move it.
        if (!holder.doctor.empty())
            m_reading.slotsByRecord[holder.doctor].push_back(slot);
        if (!holder.location.empty())
            m_reading.slotsByRecord[holder.location].push_back(std::move(slot));
    }

    const SlotRecordMatcher &m_matcher;
    const SlotFeedLimits &m_limits;
    const std::stop_token &m_stop;
    // On the steady clock, so a change of the system time neither shortens nor extends the read.
    Clock::time_point m_deadline;
    SlotFeedReading m_reading;
    size_t m_resources = 0;
    std::unordered_map<std::string, std::string> m_locations; // feed ID → dataset location ID
    std::unordered_map<std::string, std::string> m_practitioners; // feed ID → dataset doctor ID
    std::unordered_map<std::string, Holder> m_roles;
    std::unordered_map<std::string, Holder> m_schedules;
};

// A file of the manifest: an absolute URL, a URL relative to an address manifest, or a path
// relative to a local manifest's folder that stays inside it.
FeedFile resolve(std::string_view reference, const std::optional<HttpUrl> &manifestUrl,
                 const std::string &manifestPath)
{
    // An absolute URL is taken as it is, even from a local manifest; any other reference follows
    // the kind of manifest that lists it.
    if (isUrl(reference) || manifestUrl) {
        std::optional<HttpUrl> url;
        if (isUrl(reference)) {
            url = HttpUrl::parse(reference);
        } else if (reference.starts_with('/')) {
            url = HttpUrl::parse(manifestUrl->origin() + std::string(reference));
        } else {
            const std::string &target = manifestUrl->target;
            // The search for the last slash starts at the question mark, so slashes in the query
            // do not count: "/a/b/manifest?x=/y" gives the folder "/a/b/".
            const std::string folder = target.substr(0, target.rfind('/', target.find('?')) + 1);
            url = HttpUrl::parse(manifestUrl->origin() + folder + std::string(reference));
        }
        // The files must pass the same test as the manifest's own address, so a manifest cannot
        // lead the reader to an address it would refuse as a source.
        if (!url || !url->allowed())
            throw std::runtime_error("the manifest lists " + BoundedGet::shown(reference)
                                     + ", which is not an https URL or an http URL on a loopback host");
        return { url, {} };
    }
    const std::filesystem::path relative(reference);
    // Any ".." part is refused, even where the path would end up inside again, as in "a/../b".
    const bool inside = !reference.empty() && relative.is_relative()
        && std::none_of(relative.begin(), relative.end(), [](const auto &part) { return part == ".."; });
    if (!inside)
        throw std::runtime_error("the manifest lists " + BoundedGet::shown(reference)
                                 + ", which is not a path inside the manifest's folder");
    // A manifest at "feed/manifest.json" that lists "slots.ndjson" leads to "feed/slots.ndjson".
    return { std::nullopt, (std::filesystem::path(manifestPath).parent_path() / relative).string() };
}

} // namespace

// The source is not checked here: refusal() can report an unusable address beforehand, and read()
// throws the same message for it.
SlotFeedReader::SlotFeedReader(std::string source, const SlotRecordMatcher &matcher, SlotFeedLimits limits)
    : m_source(std::move(source))
    , m_matcher(matcher)
    , m_limits(limits)
{ }

std::optional<std::string> SlotFeedReader::refusal(std::string_view source)
{
    if (source.empty())
        return "--slots needs a manifest URL or file";
    // A path is accepted unopened, so a missing or unreadable file shows only when read() is
    // called.
    if (!isUrl(source))
        return std::nullopt;
    const auto url = HttpUrl::parse(source);
    if (!url || !url->allowed())
        return "--slots takes an https URL, an http URL on a loopback host (127.0.0.0/8, ::1, localhost) "
               "or a file; "
            + shown(source) + " is none of them";
    return std::nullopt;
}

std::string SlotFeedReader::shown(std::string_view source)
{
    // The query is cut from a URL because it can carry an access key; in a path the question mark
    // is an ordinary character and stays.
    return BoundedGet::shown(isUrl(source) ? source.substr(0, source.find('?')) : source);
}

// Each call starts with a fresh FeedRead, so all that links one read to the next is the validators
// the caller hands back. After a stop the result may be empty, which only the stop token tells
// from a feed without slots.
SlotFeedReading SlotFeedReader::read(const SlotFeedValidators &previous, const std::stop_token &stop) const
{
    FeedRead feed(m_matcher, m_limits, stop);
    const std::optional<HttpUrl> manifestUrl = isUrl(m_source) ? HttpUrl::parse(m_source) : std::nullopt;
    // Meets the same condition under which refusal() returns a message, so its result can be
    // dereferenced.
    if (isUrl(m_source) && (!manifestUrl || !manifestUrl->allowed()))
        throw std::runtime_error(*refusal(m_source));
    std::string manifestText;
    if (manifestUrl) {
        auto body = feed.fetch(*manifestUrl, m_limits.maxManifestBytes, &previous);
        // A 304 gives a reading without slots: notModified tells the caller that the earlier ones
        // still hold, and the old validators are passed on for the next request.
        if (!body) {
            SlotFeedReading unchanged = feed.finish();
            unchanged.notModified = true;
            unchanged.validators = previous;
            return unchanged;
        }
        manifestText = std::move(*body);
    } else {
        manifestText = readLocalFile(m_source, m_limits.maxManifestBytes);
    }
    // Must come before the parsing, since a stopped fetch gives an empty text that would be
    // reported as a bad manifest.
    if (stop.stop_requested())
        return {};

    std::string error;
    const auto manifest = parseBoundedJson(manifestText, maxJsonDepth, error);
    // The key is tested first because operator[] on a const object must not be used with a missing
    // key.
    if (!manifest || !manifest->is_object() || !manifest->contains("output")
        || !(*manifest)["output"].is_array())
        throw std::runtime_error("the manifest is not a $bulk-publish manifest"
                                 + (error.empty() ? std::string() : " (" + error + ")"));
    const json &outputs = (*manifest)["output"];
    if (outputs.size() > m_limits.maxOutputFiles)
        throw std::runtime_error("the manifest lists more than " + std::to_string(m_limits.maxOutputFiles)
                                 + " files");
    // The outer loop runs over the types, so the files are read in the order the references need,
    // whatever order the manifest lists them in. Entries of other types are ignored.
    for (const std::string_view type : readTypes) {
        for (const json &output : outputs) {
            if (!output.is_object() || stringAt(output, "type") != type)
                continue;
            const FeedFile file = resolve(stringAt(output, "url"), manifestUrl, m_source);
            std::string text;
            try {
                text = feed.content(file, m_limits.maxFileBytes);
            } catch (const std::runtime_error &failure) {
                // Adds the type and the file to the message, as the cause alone, such as a passed
                // deadline, does not name them.
                throw std::runtime_error(std::string(type) + " file " + file.shown() + ": " + failure.what());
            }
            // A stop during the fetch leaves the text empty, so it is tested before the text is
            // read as a file.
            if (stop.stop_requested())
                return {};
            feed.readFile(type, text);
        }
    }
    return feed.finish();
}

} // namespace vozurive::service
