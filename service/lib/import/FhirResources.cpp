/*
 * Turns the JSON of single FHIR resources into the plain structs of FhirResources, one function
 * for each resource type. Small lookup helpers give null, an empty view or an empty array for a
 * missing or mistyped member, so the readers built on them leave a field empty or at its default
 * instead of failing. Links to other resources become "Type/id" keys through referenceKey, while a
 * struct's own id stays the bare id. Nothing is looked up across resources and no state is kept
 * between calls, so the functions can run in any order.
 */
#include "import/FhirResources.h"

#include "text/TextFolding.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vozurive::service {
namespace {

using nlohmann::json;

// The default limit for clean, and the bound up to which readName joins suffixes and credentials.
constexpr size_t maxTextLength = 200;
constexpr size_t maxListLength = 50; // names kept per list of one resource
// The full URL of a Plan-Net extension is this prefix followed directly by the extension's name;
// extensions() relies on the trailing slash.
constexpr std::string_view planNet = "http://hl7.org/fhir/us/davinci-pdex-plan-net/StructureDefinition/";

// Null stands both for a missing key and for a value that is no object, so callers can test one
// pointer. The result points into the given JSON and lives only as long as it does.
const json *member(const json &object, const char *key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    return found == object.end() ? nullptr : &*found;
}

// The view refers to the string inside the JSON, so it must be copied before it goes into a
// returned struct. A number, a null or a missing member all read as empty.
std::string_view stringAt(const json &object, const char *key)
{
    const json *value = member(object, key);
    return value && value->is_string() ? std::string_view(value->get_ref<const std::string &>())
                                       : std::string_view();
}

// The elements of an array member; none when it is missing or not an array.
const json &arrayAt(const json &object, const char *key)
{
    // Static because a reference is returned: it has to outlive the call when the member is
    // missing, and callers loop over it without a check.
    static const json empty = json::array();
    const json *value = member(object, key);
    return value && value->is_array() ? *value : empty;
}

// Text bound for a struct goes through here with a limit fitting its field, such as 40 for a phone
// text or 300 for a web address; 200 applies when none is given.
std::string clean(std::string_view text, size_t limit = maxTextLength)
{
    return plainLine(text, limit);
}

// Keeps the order of first appearance and silently drops empty names, exact repeats and whatever
// comes after the 50th entry. Callers therefore pass the result of a failed lookup without testing
// it, and the linear search stays short.
void addDistinct(std::vector<std::string> &list, std::string name)
{
    if (!name.empty() && list.size() < maxListLength
        && std::find(list.begin(), list.end(), name) == list.end())
        list.push_back(std::move(name));
}

// Only an explicit false makes a resource inactive; a missing flag or one that is not a boolean
// counts as active.
bool isActive(const json &resource)
{
    const json *active = member(resource, "active");
    return !(active && active->is_boolean() && !active->get<bool>());
}

// The display of a codeable's first coding that has one, else its text.
std::string conceptName(const json &codeable)
{
    for (const json &coding : arrayAt(codeable, "coding")) {
        if (const auto display = clean(stringAt(coding, "display")); !display.empty())
            return display;
    }
    return clean(stringAt(codeable, "text"));
}

// Codes in the order of their codings, without repeats. They are compared exactly later on, so
// their case matters.
std::vector<std::string> conceptCodes(const json &codeable)
{
    std::vector<std::string> codes;
    for (const json &coding : arrayAt(codeable, "coding"))
        addDistinct(codes, clean(stringAt(coding, "code"), 64));
    return codes;
}

// The "Type/id" key of a single reference, or an empty string when the member is missing or its
// reference cannot be turned into a key.
std::string reference(const json &object, const char *key)
{
    const json *value = member(object, key);
    return value ? FhirResources::referenceKey(stringAt(*value, "reference")) : std::string();
}

// Like reference(), for an array member; references that give no key are left out, so the list may
// be shorter than the array.
std::vector<std::string> references(const json &object, const char *key)
{
    std::vector<std::string> keys;
    for (const json &item : arrayAt(object, key))
        addDistinct(keys, FhirResources::referenceKey(stringAt(item, "reference")));
    return keys;
}

// The extensions of a resource (or of an extension) whose URL names the given Plan-Net extension.
std::vector<const json *> extensions(const json &object, std::string_view name)
{
    // Pointers into the given object, valid only while it is neither changed nor destroyed.
    std::vector<const json *> found;
    for (const json &extension : arrayAt(object, "extension")) {
        // Nested extensions carry the bare name as their URL, top-level ones the full URL. The
        // size test makes prefix and name fill the URL exactly, so a longer URL that merely starts
        // and ends the right way does not match.
        const std::string_view url = stringAt(extension, "url");
        if (url == name
            || (url.size() == planNet.size() + name.size() && url.starts_with(planNet)
                && url.ends_with(name)))
            found.push_back(&extension);
    }
    return found;
}

// "2020-07-07T13:26:22Z" → "2020-07-07"; empty when it is no such date.
std::string lastUpdated(const json &resource)
{
    const json *meta = member(resource, "meta");
    const std::string_view text = meta ? stringAt(*meta, "lastUpdated") : std::string_view();
    // The size test comes first because the fixed positions below are read without further checks.
    if (text.size() < 10 || text[4] != '-' || text[7] != '-')
        return {};
    // The eight positions left between the dashes must be digits. Only the shape is tested, not
    // the calendar.
    for (size_t i : { 0, 1, 2, 3, 5, 6, 8, 9 }) {
        if (text[i] < '0' || text[i] > '9')
            return {};
    }
    return std::string(text.substr(0, 10));
}

// The first identifier that has the NPI system and exactly ten digits. A malformed one is passed
// over, so it does not hide a good one further down the list.
std::string npiOf(const json &resource)
{
    for (const json &identifier : arrayAt(resource, "identifier")) {
        const std::string_view value = stringAt(identifier, "value");
        if (stringAt(identifier, "system") == "http://hl7.org/fhir/sid/us-npi" && value.size() == 10
            && std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::string(value);
    }
    return {};
}

// Ten digits for a North American number ("(562) 412-3456", "+1 562 412 3456"), else the text.
std::string phoneNumber(std::string_view text)
{
    std::string digits;
    for (const char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    // Drops the country code: "+1 562 412 3456" has the 11 digits 15624123456 and becomes
    // 5624123456.
    if (digits.size() == 11 && digits[0] == '1')
        digits.erase(0, 1);
    // Any other count of digits keeps the text. "562-412-3456 x12" has 12 digits, so its extension
    // is not run together with the number.
    return digits.size() == 10 ? digits : clean(text, 40);
}

// A field stays empty when the telecom list has no usable entry of its kind.
struct Contacts
{
    std::string phone;
    std::string fax;
    std::string email;
    std::string url;
};

// The first phone, fax, e-mail and web address of a telecom list, ranked first when ranked.
Contacts contacts(const json &resource)
{
    // The resource is const, so pointers to its entries are sorted rather than the entries
    // themselves.
    std::vector<const json *> points;
    for (const json &point : arrayAt(resource, "telecom"))
        points.push_back(&point);
    // An entry without a rank, or with a negative or non-numeric one, sorts last.
    const auto rank = [](const json *point) {
        const json *value = member(*point, "rank");
        return value && value->is_number_unsigned() ? value->get<uint64_t>() : UINT64_MAX;
    };
    // Stable, so entries of equal rank keep the order of the resource: ranks none, 2, 1, 2 are
    // visited as 1, 2, 2, none.
    std::stable_sort(points.begin(), points.end(),
                     [&](const json *a, const json *b) { return rank(a) < rank(b); });
    Contacts found;
    for (const json *point : points) {
        const std::string_view system = stringAt(*point, "system");
        const std::string_view value = stringAt(*point, "value");
        if (value.empty())
            continue;
        // The empty() tests let the first usable entry of each kind win. An e-mail without "@" or
        // a web address that is not http or https leaves the field open for a later entry.
        if (system == "phone" && found.phone.empty())
            found.phone = phoneNumber(value);
        else if (system == "fax" && found.fax.empty())
            found.fax = phoneNumber(value);
        else if (system == "email" && found.email.empty() && value.find('@') != std::string_view::npos)
            found.email = clean(value, 120);
        else if (system == "url" && found.url.empty()
                 && (value.starts_with("https://") || value.starts_with("http://")))
            found.url = clean(value, 300);
    }
    return found;
}

// Minutes since midnight of a time starting "hh:mm"; what follows is ignored, so "08:30:00" gives
// 8 * 60 + 30 = 510. "24:00" is accepted as 1440, the end of the day, but "24:01" is not.
std::optional<int> minutesOf(std::string_view time)
{
    if (time.size() < 5 || time[2] != ':')
        return std::nullopt;
    // A character that is no digit counts as -100, which pulls the two-digit sum below zero
    // whatever the other digit is: "1x" gives 10 - 100 = -90. The range test below then refuses
    // it.
    const auto digit = [&](size_t i) { return time[i] >= '0' && time[i] <= '9' ? time[i] - '0' : -100; };
    const int hours = digit(0) * 10 + digit(1);
    const int minutes = digit(3) * 10 + digit(4);
    if (hours < 0 || hours > 24 || minutes < 0 || minutes > 59 || hours * 60 + minutes > 1440)
        return std::nullopt;
    return hours * 60 + minutes;
}

// Index of a FHIR day code into WeeklyHours::days, with Sunday as 0; -1 for anything else,
// including codes in upper case.
int weekday(std::string_view code)
{
    static constexpr std::string_view days[] = { "sun", "mon", "tue", "wed", "thu", "fri", "sat" };
    const auto found = std::find(std::begin(days), std::end(days), code);
    return found == std::end(days) ? -1 : int(found - std::begin(days));
}

// Weekly hours from entries of days with an opening and a closing time or "allDay" (a location's
// hoursOfOperation, a role's availableTime). Two entries of one day give the span of both.
WeeklyHours weeklyHours(const json &entries, const char *opensKey, const char *closesKey)
{
    WeeklyHours hours;
    if (!entries.is_array())
        return hours;
    for (const json &entry : entries) {
        const json *allDay = member(entry, "allDay");
        std::optional<DayHours> open;
        // allDay wins over times given in the same entry.
        if (allDay && allDay->is_boolean() && allDay->get<bool>()) {
            open = DayHours { 0, 1440 };
        } else {
            const auto opens = minutesOf(stringAt(entry, opensKey));
            auto closes = minutesOf(stringAt(entry, closesKey));
            // A closing time of 00:00 means the end of the day. 18:00 to 00:00 becomes 1080 to
            // 1440; left at 0 it would fail the test that opening comes before closing.
            if (closes && *closes == 0)
                closes = 1440;
            if (opens && closes && *opens < *closes)
                open = DayHours { *opens, *closes };
        }
        if (!open)
            continue;
        for (const json &day : arrayAt(entry, "daysOfWeek")) {
            const int index = day.is_string() ? weekday(day.get_ref<const std::string &>()) : -1;
            if (index < 0)
                continue;
            // With 08:00 to 12:00 and 13:00 to 17:00 on one day, the slot goes from 480-720 to
            // 480-1020: earliest opening, latest closing, the break between them included.
            auto &slot = hours.days[size_t(index)];
            slot = slot
                ? DayHours { std::min(slot->opens, open->opens), std::max(slot->closes, open->closes) }
                : *open;
        }
    }
    return hours;
}

// Whether a Plan-Net "newpatients" extension says that new patients are taken: its
// acceptingPatients code "newpt" (or, in older directories, a boolean).
std::optional<bool> acceptingNewPatients(const json &resource)
{
    // Stays empty until a part holds a boolean or a codeable concept, so callers can tell "not
    // stated" from "no". After that, one part saying yes is enough, whatever the order of the
    // parts.
    std::optional<bool> accepting;
    for (const json *extension : extensions(resource, "newpatients")) {
        for (const json *part : extensions(*extension, "acceptingPatients")) {
            const json *flag = member(*part, "valueBoolean");
            const json *codeable = member(*part, "valueCodeableConcept");
            if (flag && flag->is_boolean())
                accepting = accepting.value_or(false) || flag->get<bool>();
            else if (codeable) {
                // A concept without the code "newpt" counts as a stated no, not as unknown.
                const auto codes = conceptCodes(*codeable);
                accepting = accepting.value_or(false)
                    || std::find(codes.begin(), codes.end(), "newpt") != codes.end();
            }
        }
    }
    return accepting;
}

// One row of a code table. The views own nothing; the tables in this code fill them with string
// literals, which live as long as the program.
struct NamedCode
{
    std::string_view code;
    std::string_view name;
};

// The order of the resource's codes decides, not that of the table: the first code with a row
// gives the name. Empty when none has one.
std::string nameForCode(const std::vector<std::string> &codes, std::initializer_list<NamedCode> table)
{
    for (const std::string &code : codes) {
        for (const NamedCode &entry : table) {
            if (entry.code == code)
                return std::string(entry.name);
        }
    }
    return {};
}

// A codeable's name, or for a code of the given table its name there.
std::string namedConcept(const json &codeable, std::initializer_list<NamedCode> table)
{
    std::string name = conceptName(codeable);
    return name.empty() ? nameForCode(conceptCodes(codeable), table) : name;
}

// Fills the name, suffix and credentials of a practitioner who has none yet, since middle names
// and suffixes are appended. Structured parts come first; the free text only stands in for what
// they leave out.
void readName(const json &resource, FhirResources::Practitioner &p)
{
    // The first name that is neither old nor maiden is taken, but an official one replaces it. Of
    // several official names the last one stays.
    const json *chosen = nullptr;
    for (const json &name : arrayAt(resource, "name")) {
        const std::string_view use = stringAt(name, "use");
        if (use == "old" || use == "maiden")
            continue;
        if (!chosen || use == "official")
            chosen = &name;
    }
    if (!chosen)
        return;
    const json &name = *chosen;
    std::vector<std::string> given;
    for (const json &part : arrayAt(name, "given")) {
        if (part.is_string())
            addDistinct(given, clean(part.get_ref<const std::string &>()));
    }
    p.lastName = clean(stringAt(name, "family"));
    std::string_view text = stringAt(name, "text");
    if (given.empty() && p.lastName.empty() && !text.empty()) {
        // Only a text such as "Hans Solo, MD": its words before the first comma.
        text = text.substr(0, text.find(','));
        // Splits at spaces. When no space is left, find gives npos and min turns it into the
        // text's size, so the last word is taken and the loop ends.
        std::vector<std::string> words;
        for (size_t at = 0; at < text.size();) {
            const size_t end = std::min(text.find(' ', at), text.size());
            addDistinct(words, clean(text.substr(at, end - at)));
            at = end + 1;
        }
        // "Hans Solo" gives the last name Solo and the given name Hans. A single word could be
        // either, so both names stay empty.
        if (words.size() >= 2) {
            p.lastName = words.back();
            words.pop_back();
            given = std::move(words);
        }
    }
    if (!given.empty()) {
        // The first given name is the first name; the others are joined by spaces into the middle
        // name.
        p.firstName = given.front();
        for (size_t i = 1; i < given.size(); ++i)
            p.middleName += (i > 1 ? " " : "") + given[i];
    }
    // Suffixes in this list, spelled exactly so, belong to the name; all others are taken as
    // credentials.
    static constexpr std::string_view generational[] = { "Jr", "Jr.", "Sr", "Sr.", "II", "III", "IV", "V" };
    for (const json &part : arrayAt(name, "suffix")) {
        const std::string suffix =
            part.is_string() ? clean(part.get_ref<const std::string &>()) : std::string();
        if (suffix.empty())
            continue;
        // A reference, so that the append below changes the chosen field itself: "Jr", "MD" and
        // "PhD" give the suffix "Jr" and the credentials "MD, PhD".
        std::string &into =
            std::find(std::begin(generational), std::end(generational), suffix) != std::end(generational)
            ? p.suffix
            : p.credentials;
        // A suffix that would bring the field to the limit is left out whole instead of being cut,
        // and a shorter one after it can still fit. Generational suffixes are joined by a space,
        // credentials by a comma.
        if (into.size() + suffix.size() < maxTextLength)
            into += (into.empty() ? "" : &into == &p.suffix ? " " : ", ") + suffix;
    }
    // A text such as "Hans Solo, MD" gives the credentials that no suffix names.
    const std::string_view fullText = stringAt(name, "text");
    if (p.credentials.empty() && p.suffix.empty() && fullText.find(',') != std::string_view::npos)
        p.credentials = clean(fullText.substr(fullText.find(',') + 1));
}

} // namespace

// Reduces relative, absolute and versioned references to one "Type/id" form, so that they compare
// equal: "Practitioner/12", "fhir/Practitioner/12" and "Practitioner/12/_history/3" all give
// "Practitioner/12". Empty when the text has no such ending, as with "#p1" or a urn.
std::string FhirResources::referenceKey(std::string_view reference)
{
    // Must come before the search for the last slash, which would otherwise take the version for
    // the id.
    if (const size_t history = reference.find("/_history/"); history != std::string_view::npos)
        reference = reference.substr(0, history);
    const size_t slash = reference.rfind('/');
    // A slash at position 0 leaves no room for a type, and refusing it also keeps slash - 1 below
    // from wrapping around.
    if (slash == std::string_view::npos || slash == 0)
        return {};
    const std::string_view id = reference.substr(slash + 1);
    const size_t typeStart = reference.rfind('/', slash - 1);
    // The type lies between the last two slashes, or starts the text when there is only one. In
    // "fhir/Location/7" the slashes are at 4 and 13, so it starts at 5 and has 13 - 5 = 8
    // characters.
    const std::string_view type =
        reference.substr(typeStart == std::string_view::npos ? 0 : typeStart + 1,
                         slash - (typeStart == std::string_view::npos ? 0 : typeStart + 1));
    const auto isIdCharacter = [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-'
            || c == '.';
    };
    // The id follows FHIR's rule of 1 to 64 letters, digits, dashes and dots; the type must be
    // letters only with a capital first. type.empty() is tested before type[0] is read.
    if (id.empty() || id.size() > 64 || !std::all_of(id.begin(), id.end(), isIdCharacter) || type.empty()
        || type.size() > 64 || type[0] < 'A' || type[0] > 'Z'
        || !std::all_of(type.begin(), type.end(),
                        [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }))
        return {};
    std::string key(type);
    key += '/';
    key += id;
    return key;
}

// English name of a language code, empty when the table lacks it. Callers then fall back to other
// text.
std::string FhirResources::languageName(std::string_view code)
{
    static constexpr NamedCode names[] = {
        { "en", "English" },
        { "es", "Spanish" },
        { "zh", "Chinese" },
        { "yue", "Cantonese" },
        { "cmn", "Mandarin" },
        { "vi", "Vietnamese" },
        { "ko", "Korean" },
        { "fr", "French" },
        { "de", "German" },
        { "ru", "Russian" },
        { "ar", "Arabic" },
        { "pt", "Portuguese" },
        { "it", "Italian" },
        { "pl", "Polish" },
        { "ja", "Japanese" },
        { "hi", "Hindi" },
        { "tl", "Tagalog" },
        { "fil", "Filipino" },
        { "ht", "Haitian Creole" },
        { "fa", "Persian" },
        { "hy", "Armenian" },
        { "km", "Khmer" },
        { "th", "Thai" },
        { "ur", "Urdu" },
        { "pa", "Punjabi" },
        { "bn", "Bengali" },
        { "he", "Hebrew" },
        { "el", "Greek" },
        { "uk", "Ukrainian" },
        { "gu", "Gujarati" },
        { "ta", "Tamil" },
        { "te", "Telugu" },
        { "so", "Somali" },
        { "am", "Amharic" },
        { "sw", "Swahili" },
        { "hmn", "Hmong" },
        { "lo", "Lao" },
        { "nl", "Dutch" },
        { "tr", "Turkish" },
        { "sm", "Samoan" },
        { "ro", "Romanian" },
        { "ase", "American Sign Language" },
    };
    // Only the part before the first dash counts, so "es-MX" is looked up as "es". Without a dash,
    // find gives npos and substr keeps the whole code.
    const std::string base = foldText(code.substr(0, code.find('-')));
    for (const NamedCode &entry : names) {
        if (entry.code == base)
            return std::string(entry.name);
    }
    return {};
}

// Compares whole codes exactly; a more specialized taxonomy code of the same field does not match.
bool FhirResources::isPrimaryCareTaxonomy(std::string_view code)
{
    // Family and internal medicine, general practice, pediatrics; family, adult, pediatric and
    // primary care nurse practitioners.
    static constexpr std::string_view codes[] = { "207Q00000X", "207R00000X", "208D00000X", "208000000X",
                                                  "363LF0000X", "363LA2200X", "363LP0200X", "363LP2300X" };
    return std::find(std::begin(codes), std::end(codes), code) != std::end(codes);
}

// Needs no particular member to be present: the result may have an empty id, NPI or name, which
// the caller has to expect.
FhirResources::Practitioner FhirResources::practitioner(const json &resource)
{
    Practitioner p;
    p.id = std::string(stringAt(resource, "id"));
    p.npi = npiOf(resource);
    readName(resource, p);
    const std::string_view gender = stringAt(resource, "gender");
    // "other", "unknown" and a missing gender all become U.
    p.gender = gender == "male" ? 'M' : gender == "female" ? 'F' : 'U';
    // A language: its coding's display, the name of its code, or its text.
    for (const json &communication : arrayAt(resource, "communication")) {
        std::string name;
        // Two passes, so that a display on any coding is preferred to a code on an earlier one.
        // The second pass stops at once when the first found a name.
        for (const json &coding : arrayAt(communication, "coding")) {
            if (name = clean(stringAt(coding, "display")); !name.empty())
                break;
        }
        for (const json &coding : arrayAt(communication, "coding")) {
            if (!name.empty())
                break;
            name = languageName(stringAt(coding, "code"));
        }
        if (name.empty())
            name = clean(stringAt(communication, "text"));
        // Also drops a language that ended up without a name, and one listed twice.
        addDistinct(p.languages, std::move(name));
    }
    for (const json &qualification : arrayAt(resource, "qualification")) {
        const json *code = member(qualification, "code");
        const json *issuer = member(qualification, "issuer");
        EducationEntry entry;
        if (code) {
            // The text is tried before the codings here, the reverse of conceptName's order, which
            // serves as the fallback.
            entry.educationType = clean(stringAt(*code, "text"));
            if (entry.educationType.empty())
                entry.educationType = conceptName(*code);
        }
        if (issuer)
            entry.schoolName = clean(stringAt(*issuer, "display"));
        if (const json *period = member(qualification, "period")) {
            const std::string_view start = stringAt(*period, "start");
            // Only the first four characters are needed, so "1998" and "1998-06-01" both give
            // 1998. Having checked that they are digits, stoi can neither throw nor overflow.
            if (start.size() >= 4
                && std::all_of(start.begin(), start.begin() + 4, [](char c) { return c >= '0' && c <= '9'; }))
                entry.yearGraduated = std::stoi(std::string(start.substr(0, 4)));
        }
        // A year alone does not make an entry; a type or a school is needed. Entries beyond the
        // list limit are dropped.
        if ((!entry.educationType.empty() || !entry.schoolName.empty()) && p.education.size() < maxListLength)
            p.education.push_back(std::move(entry));
    }
    const Contacts found = contacts(resource);
    p.phone = found.phone;
    p.fax = found.fax;
    p.email = found.email;
    p.lastUpdated = lastUpdated(resource);
    return p;
}

// Links stay as keys of practitioner, organization, locations and networks; whether their targets
// exist is not checked here.
FhirResources::Role FhirResources::role(const json &resource)
{
    Role r;
    r.id = std::string(stringAt(resource, "id"));
    r.active = isActive(resource);
    r.practitioner = reference(resource, "practitioner");
    r.organization = reference(resource, "organization");
    r.locations = references(resource, "location");
    // Names and codes go to separate lists, each without repeats, so the same index in both need
    // not mean the same specialty.
    for (const json &specialty : arrayAt(resource, "specialty")) {
        addDistinct(r.specialties, conceptName(specialty));
        for (std::string &code : conceptCodes(specialty))
            addDistinct(r.specialtyCodes, std::move(code));
    }
    // Networks come from an extension with a valueReference, one for each network.
    for (const json *extension : extensions(resource, "network-reference")) {
        if (const json *value = member(*extension, "valueReference"))
            addDistinct(r.networks, referenceKey(stringAt(*value, "reference")));
    }
    r.acceptingNewPatients = acceptingNewPatients(resource);
    const Contacts found = contacts(resource);
    r.phone = found.phone;
    r.fax = found.fax;
    r.email = found.email;
    if (const json *available = member(resource, "availableTime"))
        r.hours = weeklyHours(*available, "availableStartTime", "availableEndTime");
    r.lastUpdated = lastUpdated(resource);
    return r;
}

// Reads address, position and contacts independently of each other, so a bad position, for
// example, does not cost the location its address.
FhirResources::Location FhirResources::location(const json &resource)
{
    Location l;
    l.id = std::string(stringAt(resource, "id"));
    const std::string_view status = stringAt(resource, "status");
    // A missing or unfamiliar status counts as active.
    l.active = status != "inactive" && status != "suspended";
    l.npi = npiOf(resource);
    l.name = clean(stringAt(resource, "name"));
    if (const json *address = member(resource, "address")) {
        // Only the first two address lines are kept, each in its own field; a first line that is
        // no string does not move the second up.
        const json &lines = arrayAt(*address, "line");
        if (!lines.empty() && lines[0].is_string())
            l.addressLine1 = clean(lines[0].get_ref<const std::string &>());
        if (lines.size() > 1 && lines[1].is_string())
            l.addressLine2 = clean(lines[1].get_ref<const std::string &>());
        l.city = clean(stringAt(*address, "city"), 80);
        l.stateCode = clean(stringAt(*address, "state"), 40);
        const std::string_view postalCode = stringAt(*address, "postalCode");
        // Reduces ZIP+4 to the five-digit ZIP code: "90806-1234" gives "90806". Without five
        // leading digits the field stays empty.
        if (postalCode.size() >= 5 && std::all_of(postalCode.begin(), postalCode.begin() + 5, [](char c) {
                return c >= '0' && c <= '9';
            }))
            l.zipCode = std::string(postalCode.substr(0, 5));
    }
    if (const json *position = member(resource, "position")) {
        const json *longitude = member(*position, "longitude");
        const json *latitude = member(*position, "latitude");
        // Both coordinates have to be numbers within the range of degrees, or no position is set
        // at all; half a position is never stored.
        if (longitude && latitude && longitude->is_number() && latitude->is_number()) {
            const GeoPoint point { longitude->get<double>(), latitude->get<double>() };
            if (std::isfinite(point.longitude) && std::isfinite(point.latitude)
                && std::abs(point.longitude) <= 180 && std::abs(point.latitude) <= 90)
                l.position = point;
        }
    }
    const Contacts found = contacts(resource);
    l.phone = found.phone;
    l.fax = found.fax;
    l.email = found.email;
    l.websiteUrl = found.url;
    // The table matters only for types that come with a code but neither a display nor a text.
    for (const json &type : arrayAt(resource, "type"))
        addDistinct(l.typeNames,
                    namedConcept(type,
                                 { { "HOSP", "Hospital" },
                                   { "ER", "Emergency Room" },
                                   { "OUTPHARM", "Pharmacy" },
                                   { "PHARM", "Pharmacy" },
                                   { "HLAB", "Laboratory" },
                                   { "RADDX", "Imaging" } }));
    for (const json *extension : extensions(resource, "accessibility")) {
        if (const json *value = member(*extension, "valueCodeableConcept"))
            addDistinct(l.accessibility,
                        namedConcept(*value,
                                     { { "adacomp", "ADA compliant" },
                                       { "cultcomp", "Cultural competence" },
                                       { "handiaccess", "Handicap accessible" },
                                       { "pubtrans", "Public transit options" } }));
    }
    l.acceptingNewPatients = acceptingNewPatients(resource);
    l.managingOrganization = reference(resource, "managingOrganization");
    if (const json *hours = member(resource, "hoursOfOperation"))
        l.hours = weeklyHours(*hours, "openingTime", "closingTime");
    l.lastUpdated = lastUpdated(resource);
    return l;
}

// Networks are Organization resources too; isNetwork tells them apart from ordinary organizations.
FhirResources::Organization FhirResources::organization(const json &resource)
{
    Organization o;
    o.id = std::string(stringAt(resource, "id"));
    o.name = clean(stringAt(resource, "name"));
    // Either sign is enough: a profile ending in "plannet-Network", or a type coded "ntwk". The
    // flag is only ever raised, so later entries cannot undo it.
    if (const json *meta = member(resource, "meta")) {
        for (const json &profile : arrayAt(*meta, "profile"))
            o.isNetwork = o.isNetwork
                || (profile.is_string()
                    && profile.get_ref<const std::string &>().ends_with("plannet-Network"));
    }
    for (const json &type : arrayAt(resource, "type")) {
        const auto codes = conceptCodes(type);
        o.isNetwork = o.isNetwork || std::find(codes.begin(), codes.end(), "ntwk") != codes.end();
    }
    return o;
}

// The service's own name leads the list of services, followed by its type names; addDistinct
// merges a type that repeats the name.
FhirResources::HealthcareService FhirResources::healthcareService(const json &resource)
{
    HealthcareService s;
    s.id = std::string(stringAt(resource, "id"));
    s.active = isActive(resource);
    s.locations = references(resource, "location");
    addDistinct(s.services, clean(stringAt(resource, "name")));
    for (const json &type : arrayAt(resource, "type"))
        addDistinct(s.services, conceptName(type));
    // Categories have a list of their own. The table supplies names for categories given by code
    // alone, so "urg" becomes "Urgent Care".
    for (const json &category : arrayAt(resource, "category"))
        addDistinct(s.categories,
                    namedConcept(category,
                                 { { "behav", "Behavioral Health" },
                                   { "dent", "Dental" },
                                   { "emerg", "Emergency Care" },
                                   { "home", "Home Health" },
                                   { "hosp", "Hospital" },
                                   { "lab", "Laboratory" },
                                   { "outpat", "Clinic" },
                                   { "pharm", "Pharmacy" },
                                   { "urg", "Urgent Care" },
                                   { "vis", "Vision" } }));
    return s;
}

// Only "retired" and "entered-in-error" make a plan inactive; a draft or a plan without a status
// stays active.
FhirResources::InsurancePlan FhirResources::insurancePlan(const json &resource)
{
    InsurancePlan plan;
    plan.id = std::string(stringAt(resource, "id"));
    const std::string_view status = stringAt(resource, "status");
    plan.active = status != "retired" && status != "entered-in-error";
    plan.name = clean(stringAt(resource, "name"));
    plan.networks = references(resource, "network");
    return plan;
}

// Ties networks to locations. Both are lists of keys, and either may be empty when the resource
// names none.
FhirResources::OrganizationAffiliation FhirResources::organizationAffiliation(const json &resource)
{
    OrganizationAffiliation affiliation;
    affiliation.id = std::string(stringAt(resource, "id"));
    affiliation.active = isActive(resource);
    affiliation.networks = references(resource, "network");
    affiliation.locations = references(resource, "location");
    return affiliation;
}

} // namespace vozurive::service
