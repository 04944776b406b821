/*
 * Produces a whole directory of locations and doctors from one seeded random stream. Both generate
 * overloads check the sizes, clear the state tied to one dataset, turn each location source into a
 * draft for addLocation, and only then call addDoctors, because doctors choose among locations
 * already stored. Adding, removing or reordering a draw from m_random changes the values drawn
 * after it. m_clinicSpecialties runs parallel to the dataset's locations, and m_terms caches ids
 * of the dataset being built. m_random and m_locationNames carry over from one generate call to
 * the next.
 */
#include "demo/DatasetGenerator.h"

#include "data/StopRequested.h"
#include "text/TextFolding.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <stdexcept>

namespace vozurive::service {
namespace {

using namespace vocabulary;

// Draws a ticket below the total weight and subtracts weights until it goes negative, so an item's
// chance is proportional to its weight. With weights 3, 1, 2 and ticket 3, the first item leaves 0
// and the second leaves -1, so the second is picked. If all weights are zero the last item is
// returned. The items must not be empty, and the result refers into them, which lets callers keep
// its address or compute its index.
template<typename T, typename Weight>
const T &weightedPick(DeterministicRandom &random, const std::vector<T> &items, Weight weight)
{
    int total = 0;
    for (const T &item : items)
        total += weight(item);
    int ticket = int(random.below(uint64_t(total)));
    for (const T &item : items) {
        ticket -= weight(item);
        if (ticket < 0)
            return item;
    }
    return items.back();
}

std::string replaceAll(std::string text, const std::string &from, const std::string &to)
{
    // The search resumes after the inserted text, so a replacement containing the searched text is
    // not expanded again. The searched text must not be empty, as it would match at every position
    // and the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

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

std::string joined(const std::vector<std::string> &items, const std::string &separator)
{
    std::string text;
    for (const std::string &item : items) {
        // Testing the text rather than a counter means empty leading items leave no separator
        // behind.
        if (!text.empty())
            text += separator;
        text += item;
    }
    return text;
}

// Luhn check digit of an NPI, computed with the 80840 prefix.
char npiCheckDigit(const std::string &base)
{
    const std::string digits = "80840" + base;
    int sum = 0;
    // Walking from the right, the digit next to the future check digit is the first to be doubled.
    // For base 100000000 the prefix adds 24 and the doubled 1 adds 2, so the sum is 26 and the
    // check digit 4.
    bool doubled = true;
    for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
        int digit = *it - '0';
        if (doubled) {
            digit *= 2;
            // Subtracting 9 equals adding the two digits of the product: 7 doubled is 14, and 14 -
            // 9 = 5 = 1 + 4.
            if (digit > 9)
                digit -= 9;
        }
        sum += digit;
        doubled = !doubled;
    }
    // The outer remainder turns 10 into 0 when the sum is already a multiple of ten.
    return char('0' + (10 - sum % 10) % 10);
}

// Indexed by bit position in a specialty's ages mask, so the order must match ageFlags in
// addDoctor.
const char *const ageDescriptions[] = { "newborns", "infants and toddlers", "children", "adolescents",
                                        "adults",   "older adults" };
const char *const english = "English";
const char *const spanish = "Spanish";

} // namespace

DatasetGenerator::DatasetGenerator(uint64_t seed)
    : m_random(seed)
{ }

// The cache compares pointers, not characters, so a name needs storage that lasts through the
// generation, as string literals have. A temporary buffer whose address is reused could return the
// id of another term.
TermId DatasetGenerator::term(DatasetDraft &dataset, TermKind kind, const char *name)
{
    auto &known = m_terms[size_t(kind)];
    if (const auto found = known.find(name); found != known.end())
        return found->second;
    const TermId id = dataset.terms(kind).intern(name);
    known.emplace(name, id);
    return id;
}

std::string DatasetGenerator::npi()
{
    std::string base = "1";
    for (int i = 0; i < 8; ++i)
        base += char('0' + m_random.below(10));
    return base + npiCheckDigit(base);
}

// The digit after the area code is 2 to 9 and six more follow, so a three-digit area code gives
// ten digits.
std::string DatasetGenerator::phone(const std::string &areaCode)
{
    std::string number = areaCode;
    number += char('2' + m_random.below(8));
    for (int i = 0; i < 6; ++i)
        number += char('0' + m_random.below(10));
    return number;
}

Rating DatasetGenerator::rating()
{
    if (m_random.chance(0.1))
        return { std::nullopt, 0 };
    // Rounding at ten times the scale keeps one decimal, in the range 3.2 to 5.0: a draw of 0.5
    // gives 4.1.
    const double average = std::round((3.2 + m_random.unit() * 1.8) * 10.0) / 10.0;
    return { average, m_random.between(1, 400) };
}

// Tries the plain name, then the name with its street, then numbered variants: "A", "A - B St", "A
// - B St 2", "A - B St 3". The chosen name is recorded, so later locations avoid it too.
std::string DatasetGenerator::uniqueName(std::string name, const std::string &street)
{
    if (m_locationNames.count(name)) {
        name += " - " + street;
        // Cutting at the last " - " removes the street added before but keeps an earlier one, such
        // as that after the medical group prefix.
        for (int suffix = 2; m_locationNames.count(name); ++suffix)
            name = name.substr(0, name.rfind(" - ")) + " - " + street + " " + std::to_string(suffix);
    }
    m_locationNames.insert(name);
    return name;
}

std::vector<TermId> DatasetGenerator::distinctTerms(DatasetDraft &dataset, TermKind kind,
                                                    const std::vector<const char *> &names, size_t low,
                                                    size_t high)
{
    // Gives a count from low to high inclusive. The subtraction is unsigned, so low must not
    // exceed high; distinctIndexes caps the count at the number of names.
    const size_t count = low + m_random.below(high - low + 1);
    std::vector<TermId> ids;
    for (size_t index : m_random.distinctIndexes(names.size(), count)) {
        const TermId id = term(dataset, kind, names[index]);
        // Different names may resolve to one term id, so the result can be shorter than the count
        // drawn.
        if (std::find(ids.begin(), ids.end(), id) == ids.end())
            ids.push_back(id);
    }
    return ids;
}

// Index 0 has its city, area, type, position and group membership fixed, while its street, name
// pattern, NPI and phone are still drawn. Other indexes draw everything from the weighted
// vocabulary.
DatasetGenerator::LocationDraft DatasetGenerator::generatedDraft(size_t index)
{
    LocationDraft draft;
    const City &city = index == 0 ? cities().front()
                                  : weightedPick(m_random, cities(), [](const City &c) { return c.weight; });
    const std::string area = index == 0 ? "Downtown Long Beach"
        : city.neighbourhoods.empty()   ? city.name
                                        : std::string(m_random.pick(city.neighbourhoods));
    // The first location is a primary care clinic of the medical group next to the search origin.
    draft.type = index == 0
        ? locationType("Primary Care")
        : &weightedPick(m_random, locationTypes(), [](const LocationType &t) { return t.weight; });
    if (index == 0) {
        draft.point = offsetPoint(searchOrigin, 0.35, 200);
    } else {
        // Drawn one after the other: as arguments of one call their order would be the compiler's.
        const double bearing = m_random.unit() * 360;
        // The square root spreads points evenly over the disc instead of crowding them at the
        // centre. A draw of 0.25 gives 1.1 miles, so a quarter of the points fall within half the
        // radius.
        const double miles = 2.2 * std::sqrt(m_random.unit());
        draft.point = offsetPoint(city.center, miles, bearing);
    }
    draft.city = city.name;
    draft.zipCode = city.zipCode;
    draft.areaCode = city.areaCode;
    draft.typeNames = { draft.type->name };
    if (std::string(draft.type->name) == "Specialty Care") {
        std::vector<const Specialty *> clinics;
        for (const Specialty &specialty : specialties()) {
            // Wrapping the pointer in std::string compares the characters; comparing the pointers
            // would compare addresses.
            if (std::find_if(specialty.settings.begin(), specialty.settings.end(),
                             [](const char *s) { return std::string(s) == "Specialty Care"; })
                != specialty.settings.end())
                clinics.push_back(&specialty);
        }
        // The pick indexes the list directly, so at least one specialty must name this setting.
        // The stored pointer is what addDoctors later matches against a doctor's own specialty.
        draft.specialty = m_random.pick(clinics);
    }
    const std::string category = draft.type->category;
    draft.medicalGroup =
        index == 0 || ((category == "Clinic" || category == "Diagnostics") && m_random.chance(0.35));

    const std::string street = m_random.pick(streets());
    draft.addressLine1 = std::to_string(m_random.between(100, 9899)) + " " + street;
    if (m_random.chance(0.4)) {
        const int floor = m_random.between(1, 6);
        // Floor 3 with room 14 gives "Suite 314".
        draft.addressLine2 = "Suite " + std::to_string(floor * 100 + m_random.between(0, 20));
    }
    std::string name = replaceAll(m_random.pick(draft.type->namePatterns), "{area}", area);
    if (draft.specialty)
        name = replaceAll(name, "{specialty}", draft.specialty->name);
    if (draft.medicalGroup)
        name = std::string(medicalGroup) + " - " + name;
    // Uniqueness is checked on the finished name, after the placeholders and group prefix are in,
    // because a change made later could bring a duplicate back.
    draft.name = uniqueName(name, street);
    draft.npi = npi();
    draft.phone = phone(draft.areaCode);
    return draft;
}

// Completes a draft, stores it as one record and notes its clinic specialty. The draft's type must
// be set, since its lists and probabilities fill the record.
void DatasetGenerator::addLocation(DatasetDraft &dataset, LocationDraft draft)
{
    const LocationType &type = *draft.type;
    LocationRecord l;
    // The id follows from the number of locations already stored: the first is L1001, the third
    // L1003. It must be taken before the record is appended.
    l.id = "L" + std::to_string(1001 + dataset.locations.size());
    l.npi = draft.npi;
    l.name = draft.name;
    l.addressLine1 = draft.addressLine1;
    l.addressLine2 = draft.addressLine2;
    l.city = draft.city;
    l.stateCode = draft.stateCode;
    l.zipCode = draft.zipCode;
    l.point = draft.point;
    // A draft without a phone gets one from its area code. Doctors later take their area code from
    // this field, so it must not stay empty.
    l.phone = draft.phone.empty() ? phone(draft.areaCode) : draft.phone;
    if (m_random.chance(0.6))
        l.fax = phone(l.phone.substr(0, 3));
    const std::string site = slug(l.name);
    if (m_random.chance(0.3))
        l.email = "info@" + site + ".example";
    if (m_random.chance(0.7))
        l.websiteUrl = "https://www." + site + ".example";

    std::vector<std::string> typeNames = draft.typeNames;
    for (const char *extra : type.extraTypes) {
        if (std::find(typeNames.begin(), typeNames.end(), extra) == typeNames.end())
            typeNames.push_back(extra);
    }
    if (draft.medicalGroup)
        typeNames.push_back(medicalGroup);
    // These names are std::string objects whose buffers do not last, so they are interned directly
    // instead of through the address-keyed cache in term().
    for (const std::string &name : typeNames)
        l.typeNames.push_back(dataset.terms(TermKind::locationType).intern(name));

    // A specialty clinic offers what its specialty lists, in place of the general lists of its
    // location type.
    const auto &services = draft.specialty ? draft.specialty->services : type.services;
    const auto &ailments = draft.specialty ? draft.specialty->ailments : type.ailments;
    for (const char *name : services) {
        // Lists of one or two services are kept whole. Longer ones lose each entry with a chance
        // of 0.2, so three services all vanish with a chance of 0.008, and the bio below has to
        // cope with an empty list.
        if (services.size() <= 2 || m_random.chance(0.8))
            l.services.push_back(dataset.terms(TermKind::service).intern(name));
    }
    for (const char *name : ailments)
        l.ailments.push_back(dataset.terms(TermKind::ailment).intern(name));
    l.insurances = distinctTerms(dataset, TermKind::insurance, insurancePlans(), 5, 12);

    l.set(LocationFlag::acceptWalkIns, m_random.chance(type.walkIns));
    l.set(LocationFlag::onsiteImaging, m_random.chance(type.imaging));
    l.set(LocationFlag::onsiteLabDraws, m_random.chance(type.labDraws));
    l.set(LocationFlag::holdMyPlace, m_random.chance(type.holdMyPlace));
    l.set(LocationFlag::usesHealthSystemsEmr, draft.medicalGroup);
    l.set(LocationFlag::hasPhoto, m_random.chance(0.6));
    if (l.has(LocationFlag::holdMyPlace))
        l.clockwiseId = "CW" + std::to_string(m_random.between(10000, 99999));

    l.hours.push_back({ type.name, m_random.pick(type.hours) });
    const std::string typeName = type.name;
    // A site with lab draws gets separate laboratory hours, unless it is a laboratory or hospital,
    // whose own entry above stands alone. Times are in minutes: 16 * 60 + 30 = 990 is 16:30.
    // Imaging below works the same way.
    if (l.has(LocationFlag::onsiteLabDraws) && typeName != "Laboratory" && typeName != "Hospital")
        l.hours.push_back({ "Laboratory", WeeklyHours::on({ 1, 2, 3, 4, 5 }, 7 * 60, 16 * 60 + 30) });
    if (l.has(LocationFlag::onsiteImaging) && typeName != "Imaging" && typeName != "Hospital")
        l.hours.push_back({ "Imaging", WeeklyHours::on({ 1, 2, 3, 4, 5 }, 8 * 60, 17 * 60) });
    l.rating = rating();

    std::vector<std::string> serviceNames = dataset.termNames(TermKind::service, l.services);
    l.bioHtml = "<p><b>" + l.name + "</b> serves patients in " + l.city + ".</p>";
    if (!serviceNames.empty())
        l.bioHtml += "<p>Services: " + joined(serviceNames, ", ") + ".</p>";
    if (l.has(LocationFlag::acceptWalkIns))
        l.bioHtml += "<p>Walk-ins are welcome.</p>";
    dataset.locations.push_back(std::move(l));
    // Appended for each location, null when it is no specialty clinic, because addDoctors looks it
    // up by location index.
    m_clinicSpecialties.push_back(draft.specialty);
}

// Prepares one list of candidate locations per specialty before adding doctors, so the locations
// are not searched again for each of them. The lists must stay in the order of specialties(), as
// addDoctor selects one by the position of the primary specialty.
void DatasetGenerator::addDoctors(DatasetDraft &dataset, size_t count, const std::stop_token &stop)
{
    // Locations by type name, pharmacies left out: doctors practise where their specialty fits.
    std::map<std::string, std::vector<uint32_t>> byType;
    std::vector<uint32_t> clinical;
    for (uint32_t i = 0; i < dataset.locations.size(); ++i) {
        const auto names = dataset.termNames(TermKind::locationType, dataset.locations[i].typeNames);
        // One pharmacy type is enough to leave a location out, whatever other types it has.
        if (std::find(names.begin(), names.end(), "Pharmacy") != names.end())
            continue;
        clinical.push_back(i);
        for (const std::string &name : names)
            byType[name].push_back(i);
    }
    // With nothing but pharmacies, all locations are used, so that doctors still have somewhere to
    // practise.
    if (clinical.empty()) {
        for (uint32_t i = 0; i < dataset.locations.size(); ++i)
            clinical.push_back(i);
    }
    std::vector<std::vector<uint32_t>> settings;
    for (const Specialty &specialty : specialties()) {
        std::vector<uint32_t> fitting;
        for (const char *setting : specialty.settings) {
            const auto found = byType.find(setting);
            if (found == byType.end())
                continue;
            // Specialty clinics of the doctor's own specialty, or any when there is none.
            std::vector<uint32_t> own;
            for (uint32_t location : found->second) {
                // This compares addresses, so specialties() must hand out the same container here
                // as it did to generatedDraft.
                if (m_clinicSpecialties[location] == &specialty)
                    own.push_back(location);
            }
            const bool clinics = std::string(setting) == "Specialty Care" && !own.empty();
            // A location matching several settings is added once for each, which makes it more
            // likely to be drawn.
            fitting.insert(fitting.end(), clinics ? own.begin() : found->second.begin(),
                           clinics ? own.end() : found->second.end());
        }
        // The count comes first because indexing the map would create an empty entry. If there is
        // no hospital either, the list of all clinical locations is used.
        if (fitting.empty() && byType.count("Hospital"))
            fitting = byType["Hospital"];
        settings.push_back(fitting.empty() ? clinical : fitting);
    }
    for (size_t i = 0; i < count; ++i) {
        // The check runs at index 0 and then once per 1024 doctors, which keeps its cost low while
        // a stop is still noticed during long runs.
        if (i % 1024 == 0)
            throwIfStopRequested(stop);
        addDoctor(dataset, i, settings);
    }
}

// Draws one doctor and appends it. Index 0 is a partly fixed doctor: tests of the form "first ||
// chance" skip the draw for it. Steps depend on earlier ones: the specialties decide credentials,
// ages and locations, and the first location decides the area code.
void DatasetGenerator::addDoctor(DatasetDraft &dataset, size_t index,
                                 const std::vector<std::vector<uint32_t>> &settings)
{
    DoctorRecord d;
    const bool first = index == 0;
    // Other ids start at 10001, so none can equal the fixed one.
    d.id = first ? "5990" : std::to_string(10000 + index);
    d.npi = npi();
    d.gender = first || m_random.chance(0.5) ? 'F' : 'M';
    d.firstName = d.gender == 'F' ? m_random.pick(femaleFirstNames()) : m_random.pick(maleFirstNames());
    if (m_random.chance(0.6))
        d.middleName = m_random.pick(middleNames());
    d.lastName = m_random.pick(lastNames());
    if (d.gender == 'M' && m_random.chance(0.05))
        d.suffix = m_random.chance(0.5) ? "Jr." : "III";

    const auto &all = specialties();
    // Subtracting the start of the vector from the picked element's address gives its index, which
    // is also the index into settings. This works only because weightedPick returns a reference
    // into the vector.
    size_t primary =
        size_t(&weightedPick(m_random, all, [](const Specialty &s) { return s.weight; }) - all.data());
    // The draws above have already been made and are replaced here. Index 0 ties this doctor to
    // whichever specialty comes first in the vocabulary.
    if (first) {
        primary = 0; // Family Medicine
        d.firstName = "Elena";
        d.middleName = "Marisol";
        d.lastName = "Ruiz";
        d.suffix.clear();
    }
    const Specialty &specialty = all[primary];
    std::vector<const Specialty *> mine = { &specialty };
    // The second specialty is dropped if it repeats the first or differs in being primary care, so
    // fewer than a fifth of doctors have two. The primary care and specialist flags set below thus
    // hold for both.
    if (!first && m_random.chance(0.2)) {
        const Specialty &second = all[m_random.below(all.size())];
        if (&second != &specialty && second.primaryCare == specialty.primaryCare)
            mine.push_back(&second);
    }

    // Podiatry is decided first, so its doctors never get another credential. In a specialty with
    // mid-level providers, 20% split by 0.6 gives about 12% NP and 8% PA-C.
    if (std::string(specialty.name) == "Podiatry")
        d.credentials = "DPM";
    else if (!first && specialty.midLevelProviders && m_random.chance(0.2))
        d.credentials = m_random.chance(0.6) ? "NP" : "PA-C";
    else
        d.credentials = first || m_random.chance(0.8) ? "MD" : "DO";
    const bool physician = d.credentials == "MD" || d.credentials == "DO" || d.credentials == "DPM";

    unsigned ages = 0;
    std::vector<const char *> ailmentNames;
    std::vector<const char *> serviceNames;
    // Compares by text, so a name that two specialties share is listed once even if stored at two
    // addresses.
    const auto addDistinct = [](std::vector<const char *> &names, const char *name) {
        if (std::find_if(names.begin(), names.end(),
                         [&](const char *known) { return std::string_view(known) == name; })
            == names.end())
            names.push_back(name);
    };
    for (const Specialty *s : mine) {
        d.specialties.push_back(term(dataset, TermKind::specialty, s->name));
        ages |= s->ages;
        for (const char *name : s->ailments)
            addDistinct(ailmentNames, name);
        for (const char *name : s->services)
            addDistinct(serviceNames, name);
    }
    for (const char *name : ailmentNames)
        d.ailments.push_back(term(dataset, TermKind::ailment, name));
    for (const char *name : serviceNames)
        d.services.push_back(term(dataset, TermKind::service, name));

    d.set(DoctorFlag::isPcp, specialty.primaryCare);
    d.set(DoctorFlag::isSpecialist, !specialty.primaryCare);
    d.set(DoctorFlag::acceptNewPatients, first || m_random.chance(0.75));
    d.set(DoctorFlag::openScheduling, first || m_random.chance(0.55));
    // Reads the flag set just before, so this order matters: direct scheduling occurs only with
    // open scheduling, for about 0.55 * 0.5 = 27.5% of doctors. The tytocare flag depends on video
    // visits in the same way.
    d.set(DoctorFlag::directScheduling, d.has(DoctorFlag::openScheduling) && m_random.chance(0.5));
    d.set(DoctorFlag::videoVisits, first || m_random.chance(0.45));
    d.set(DoctorFlag::tytocareVisits, d.has(DoctorFlag::videoVisits) && m_random.chance(0.2));
    d.set(DoctorFlag::hasVideoProfile, m_random.chance(0.15));
    d.set(DoctorFlag::hasPhoto, first || m_random.chance(0.85));
    static constexpr DoctorFlag ageFlags[] = { DoctorFlag::seesNewborns, DoctorFlag::seesInfantsToddlers,
                                               DoctorFlag::seesChildren, DoctorFlag::seesAdolescents,
                                               DoctorFlag::seesAdults,   DoctorFlag::seesGeriatrics };
    // The mask is the union over the doctor's specialties: 110000 and 001000 in binary combine to
    // 111000, which sets the adolescent, adult and geriatric flags.
    for (unsigned bit = 0; bit < 6; ++bit)
        d.set(ageFlags[bit], ages & (1u << bit));

    const TermId group = term(dataset, TermKind::affiliation, medicalGroup);
    if (first || m_random.chance(0.4))
        d.affiliations.push_back(group);
    // A doctor outside the group always gets another affiliation, so the list is never empty and
    // the calls to front() below are valid. A group member has the group first.
    if (d.affiliations.empty() || m_random.chance(0.15)) {
        const TermId other = term(dataset, TermKind::affiliation, m_random.pick(affiliations()));
        d.affiliations.push_back(other);
    }
    d.set(DoctorFlag::usesHealthSystemsEmr, d.affiliations.front() == group || m_random.chance(0.1));

    d.languages.push_back(term(dataset, TermKind::language, english));
    size_t extraLanguages = 1;
    if (!first) {
        // Each chance adds 0 or 1, giving up to two extra languages. A language drawn twice is
        // skipped below, so the doctor may end up with fewer.
        extraLanguages = size_t(m_random.chance(0.45));
        extraLanguages += size_t(m_random.chance(0.12));
    }
    for (size_t i = 0; i < extraLanguages; ++i) {
        const TermId language =
            term(dataset, TermKind::language, first ? spanish : m_random.pick(otherLanguages()));
        if (std::find(d.languages.begin(), d.languages.end(), language) == d.languages.end())
            d.languages.push_back(language);
    }
    d.insurances = distinctTerms(dataset, TermKind::insurance, insurancePlans(), 3, 8);
    d.rating = rating();
    if (d.has(DoctorFlag::acceptNewPatients)) {
        d.soonestDays = first ? 1 : m_random.between(1, 45);
        // Quarter-hour steps from 8:00: the largest draw, 34, gives 480 + 510 = 990 minutes, or
        // 16:30.
        d.soonestMinute = 8 * 60 + 15 * m_random.between(0, 34);
    }

    // Locations: a primary one where the specialty fits, then up to two more nearby.
    const auto &fitting = settings[primary];
    if (!fitting.empty()) {
        // Candidates are listed setting by setting in location order, so the front is the earliest
        // match of the first setting found.
        d.locations.push_back(first ? fitting.front() : fitting[m_random.below(fitting.size())]);
        // About 55% of doctors want one location, 29% two and 16% three.
        const size_t wanted = first ? 1 : m_random.chance(0.45) ? (m_random.chance(0.35) ? 3 : 2) : 1;
        // The attempts are limited because a short list, or one with no other location nearby,
        // might never supply enough; the doctor then keeps fewer than wanted.
        for (int attempt = 0; attempt < 20 && d.locations.size() < wanted; ++attempt) {
            const uint32_t candidate = fitting[m_random.below(fitting.size())];
            // Distance is measured from the primary location, not from the one added last.
            const bool near = distanceMiles(dataset.locations[candidate].point,
                                            dataset.locations[d.locations.front()].point)
                < 12.0;
            if (near && std::find(d.locations.begin(), d.locations.end(), candidate) == d.locations.end())
                d.locations.push_back(candidate);
        }
    }

    const std::string areaCode =
        d.locations.empty() ? "562" : dataset.locations[d.locations.front()].phone.substr(0, 3);
    d.providerPhone = phone(areaCode);
    if (m_random.chance(0.2)) {
        d.phoneAlt = phone(areaCode);
        static const std::vector<const char *> altTypes = { "After hours", "Spanish line", "Billing",
                                                            "Nurse line" };
        d.phoneAltType = m_random.pick(altTypes);
    }
    if (m_random.chance(0.5))
        d.fax = phone(areaCode);
    // Group doctors share one domain; others get one formed from the name of their first
    // affiliation.
    const std::string domain = d.affiliations.front() == group
        ? "reduvazo.example"
        : slug(dataset.termName(TermKind::affiliation, d.affiliations.front())) + ".example";
    if (first || m_random.chance(0.25))
        d.email = slug(d.firstName) + "." + slug(d.lastName) + "@" + domain;
    if (m_random.chance(0.6))
        d.medicareNumber = "M" + std::to_string(m_random.between(100000, 999999));
    if (m_random.chance(0.4))
        d.medicaidNumber = "CA" + std::to_string(m_random.between(1000000, 9999999));

    // Education: school, residency and, for fellowship-trained specialists, a fellowship.
    const int graduated = m_random.between(1978, 2018);
    // Later stages are offsets from graduation that cannot overlap: graduating in 2010 puts the
    // residency at 2013 to 2015 and the fellowship at 2016 to 2018.
    if (physician) {
        const auto &schools = d.credentials == "DO" ? osteopathicSchools() : medicalSchools();
        d.education.push_back({ d.credentials == "DPM" ? "Podiatric Medical School" : "Medical School",
                                m_random.pick(schools), graduated });
        d.education.push_back({ std::string(specialty.residency) + " Residency",
                                m_random.pick(teachingHospitals()), graduated + m_random.between(3, 5) });
        // Reads the first character, so an empty name means no fellowship, and the pointer must
        // not be null.
        if (*specialty.fellowship)
            d.education.push_back({ std::string(specialty.fellowship) + " Fellowship",
                                    m_random.pick(teachingHospitals()), graduated + m_random.between(6, 8) });
    } else {
        d.education.push_back(
            { d.credentials == "NP" ? "Master of Science in Nursing" : "Physician Assistant Program",
              m_random.pick(nursingSchools()), graduated });
    }

    // Takes up to three ailments, those of the primary specialty first. The bio below reuses this
    // text, so it must be built beforehand.
    for (size_t i = 0; i < std::min<size_t>(3, ailmentNames.size()); ++i) {
        if (i > 0)
            d.areasOfInterest += ", ";
        d.areasOfInterest += ailmentNames[i];
    }
    // Refers into the record, so all writing must finish before the record is moved into the
    // dataset.
    std::string &bio = d.bioHtml;
    bio.reserve(320);
    bio += "<p>";
    if (physician)
        bio.append("Dr. ").append(d.lastName);
    else
        bio.append(d.firstName).append(" ").append(d.lastName).append(", ").append(d.credentials).append(",");
    bio += " is a ";
    if (physician)
        bio += specialty.practitioner;
    else
        bio.append(d.credentials == "NP" ? "nurse practitioner in " : "physician assistant in ")
            .append(specialty.name);
    bio += " who cares for ";
    // Starts empty and becomes a comma after the first group, so bits 4 and 5 give "adults, older
    // adults".
    const char *separator = "";
    for (unsigned bit = 0; bit < 6; ++bit) {
        if (ages & (1u << bit)) {
            bio.append(separator).append(ageDescriptions[bit]);
            separator = ", ";
        }
    }
    bio += ".</p>";
    if (!ailmentNames.empty())
        bio.append("<p>Areas of interest: ").append(d.areasOfInterest).append(".</p>");
    bio += "<p>Languages spoken: ";
    for (size_t i = 0; i < d.languages.size(); ++i)
        bio.append(i > 0 ? ", " : "").append(dataset.termName(TermKind::language, d.languages[i]));
    bio += ".</p>";
    dataset.doctors.push_back(std::move(d));
}

DatasetDraft DatasetGenerator::generate(size_t doctorCount, size_t locationCount, std::stop_token stop)
{
    if (doctorCount > maxDoctors || locationCount > maxLocations || locationCount == 0)
        throw std::invalid_argument("dataset sizes out of range");
    DatasetDraft dataset;
    dataset.locations.reserve(locationCount);
    dataset.doctors.reserve(doctorCount);
    // Must start empty so that its positions match the new dataset's location indexes. The term
    // cache is cleared as well, because its ids mean nothing in another dataset.
    m_clinicSpecialties.clear();
    m_terms = {};
    for (size_t i = 0; i < locationCount; ++i) {
        if (i % 1024 == 0)
            throwIfStopRequested(stop);
        addLocation(dataset, generatedDraft(i));
    }
    addDoctors(dataset, doctorCount, stop);
    dataset.generated = true;
    return dataset;
}

DatasetDraft DatasetGenerator::generate(size_t doctorCount, const std::vector<Facility> &facilities,
                                        std::stop_token stop)
{
    if (doctorCount > maxDoctors || facilities.empty() || facilities.size() > maxLocations)
        throw std::invalid_argument("dataset sizes out of range");
    DatasetDraft dataset;
    dataset.locations.reserve(facilities.size());
    dataset.doctors.reserve(doctorCount);
    m_clinicSpecialties.clear();
    m_terms = {};
    // Facilities nearest the search origin first, so the first doctor practises next to it.
    std::vector<const Facility *> ordered;
    for (const Facility &facility : facilities)
        ordered.push_back(&facility);
    // Pointers are sorted, leaving the caller's list untouched. The stable sort keeps facilities
    // at equal distance in their given order, so the result is repeatable.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Facility *a, const Facility *b) {
        return distanceMiles(searchOrigin, a->point) < distanceMiles(searchOrigin, b->point);
    });
    for (const Facility *facility : ordered) {
        LocationDraft draft;
        // The first type name selects the vocabulary entry behind the generated fields, so the
        // importer must return at least one. No specialty is set, so addDoctors treats specialty
        // clinics from this list as open to any fitting specialty.
        draft.typeNames = FacilityImporter::typeNamesFor(facility->category);
        draft.type = locationType(draft.typeNames.front());
        draft.name = uniqueName(facility->name, facility->address);
        draft.npi = facility->npi.empty() ? npi() : facility->npi;
        draft.addressLine1 = facility->address;
        draft.city = facility->city;
        draft.stateCode = facility->stateCode;
        draft.zipCode = facility->zipCode;
        draft.point = facility->point;
        draft.phone = facility->phone;
        // Used only when the facility has no phone, in which case addLocation generates one with
        // this area code.
        draft.areaCode = facility->phone.empty() ? "562" : facility->phone.substr(0, 3);
        addLocation(dataset, std::move(draft));
    }
    addDoctors(dataset, doctorCount, stop);
    dataset.generated = true;
    return dataset;
}

} // namespace vozurive::service
