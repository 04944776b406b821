/*
 * Writes a directory draft into one contiguous dataset image: header, root, doctor and location
 * records, a heap of texts, lists and indexes, and last the details. Room for the fixed-size
 * records is reserved first; later steps reach it by offset and hang their texts and lists on it.
 * The steps also feed each other: the doctors of locations are derived before the locations are
 * written, the locations leave their frequent specialties and the doctors their first words and
 * keywords, and the index and lookup steps use these up. Checksums come at the end, when nothing
 * in the sections changes any more.
 */
#include "data/DatasetImageBuilder.h"

#include "data/ImageChecksum.h"
#include "data/ImageLayout.h"
#include "data/ImageWriter.h"
#include "data/StopRequested.h"
#include "data/TokenIndexBuilder.h"
#include "text/TextFolding.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <numeric>

namespace vozurive::service {
namespace {

// The result is stored as the doctor's wholeName and fed to both doctor word indexes. First
// "Dana", middle "Rae", last "Whitfield", suffix "Jr." and credentials "MD" give "Dana R.
// Whitfield Jr., MD"; an empty middle name, suffix or credentials takes its separator with it.
std::string wholeName(const DoctorRecord &doctor)
{
    std::string name = doctor.firstName;
    if (!doctor.middleName.empty()) { // the initial: "Dana R. Whitfield"
        name += ' ';
        name += doctor.middleName.front();
        name += '.';
    }
    name += " " + doctor.lastName;
    if (!doctor.suffix.empty())
        name += " " + doctor.suffix;
    if (!doctor.credentials.empty())
        name += ", " + doctor.credentials;
    return name;
}

// The most frequent ids first (ties by id), at most `limit` of them.
std::vector<TermId> mostFrequent(const std::map<TermId, int> &counts, size_t limit)
{
    // The map yields the ids in increasing order and the stable sort keeps that order among equal
    // counts. Counts of 1 for id 2, 3 for id 5 and 3 for id 7 with a limit of 2 give 5, 7.
    std::vector<std::pair<TermId, int>> ordered(counts.begin(), counts.end());
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    std::vector<TermId> ids;
    for (size_t i = 0; i < ordered.size() && i < limit; ++i)
        ids.push_back(ordered[i].first);
    return ids;
}

} // namespace

// One build: the writer and what the records derive, the records written in their sections.
class DatasetImageBuilder::Writing
{
public:
    // The initialisers run in the order in which the members are declared, so m_appointmentTypes
    // has to stay declared before the ids interned in it. It is a copy, since the draft is const
    // and the visit names may have to be added.
    Writing(const DatasetDraft &draft, std::stop_token stop, ImageBuffer into)
        : m_draft(draft)
        , m_stop(std::move(stop))
        , m_appointmentTypes(draft.terms(TermKind::appointmentType))
        , m_officeVisit(m_appointmentTypes.intern("Office visit"))
        , m_newPatientVisit(m_appointmentTypes.intern("New patient visit"))
        , m_videoVisit(m_appointmentTypes.intern("Video visit"))
        , m_annualPhysical(m_appointmentTypes.intern("Annual physical"))
        , m_tytocareVisit(m_appointmentTypes.intern("TytoCare visit"))
        , m_pharmacy(draft.terms(TermKind::locationType).findFolded("Pharmacy"))
        , m_out(std::move(into))
    { }

    // The order of the steps decides both the layout and whether the derived data is there when it
    // is read, so a step can move only if what it reads is still made before it and its bytes
    // still fall into the right section.
    ImageBuffer run(std::string_view identity)
    {
        using namespace imageLayout;
        // Only room for now: the file size, the section table and the checksums are not known
        // until the rest has been written.
        const uint64_t header = m_out.reserve<ImageHeader>();
        std::array<ImageSection, sectionCount> sections;
        m_out.align(sectionAlignment);
        m_root = m_out.reserve<ImageRoot>(1, sectionAlignment);
        m_out.align(sectionAlignment);
        m_doctors = array(m_root, &ImageRoot::doctors, m_draft.doctors.size());
        m_out.align(sectionAlignment);
        m_locations = array(m_root, &ImageRoot::locations, m_draft.locations.size());
        m_out.align(sectionAlignment);
        // From here up to the start of the details, whatever the steps append belongs to the heap
        // section; the records they fill lie before it.
        const uint64_t heap = m_out.size();
        sections[rootSection] = { m_root, sizeof(ImageRoot) };
        sections[doctorSection] = { m_doctors, sizeof(ImageDoctor) * m_draft.doctors.size() };
        sections[locationSection] = { m_locations, sizeof(ImageLocation) * m_draft.locations.size() };

        // Has to come before the locations, whose doctor lists, specialties and languages are all
        // taken from m_doctorsOf.
        deriveDoctorsOfLocations();
        for (uint32_t i = 0; i < m_draft.locations.size(); ++i)
            writeLocation(i);
        // Fills m_firstWords and the two doctor word index builders on the way, so it has to run
        // before writeWordIndexes and writeLookups.
        writeDoctors();
        writeLocationLists();
        for (size_t kind = 0; kind < termKindCount; ++kind)
            writeTerms(kind);
        writeSlots(&ImageRoot::doctorSlots, m_draft.doctors);
        writeSlots(&ImageRoot::locationSlots, m_draft.locations);
        throwIfStopRequested(m_stop);
        writeWordIndexes();
        writeLookups();
        m_out.at<ImageRoot>(m_root).generated = m_draft.generated ? 1 : 0;
        m_out.align(sectionAlignment);
        sections[heapSection] = { heap, m_out.size() - heap };

        // The details start their own section after the heap has been closed. Their writers still
        // go back and set references in the root and in the records, so those sections are not
        // final before this part is done.
        const uint64_t details = m_out.size();
        writeLocationDetails();
        writeDoctorDetails();
        m_out.align(sectionAlignment);
        sections[detailSection] = { details, m_out.size() - details };

        throwIfStopRequested(m_stop);
        // Taken after the last change to any section: a sum made before the details were written
        // would miss the references they set in the root and the records.
        for (ImageSection &section : sections)
            section.crc = m_out.checksum(section.offset, section.size);
        ImageHeader &h = m_out.at<ImageHeader>(header);
        h.magic = magic;
        h.version = version;
        h.byteOrder = byteOrderMark;
        h.fileSize = m_out.size();
        h.rootSize = sizeof(ImageRoot);
        h.doctorSize = sizeof(ImageDoctor);
        h.locationSize = sizeof(ImageLocation);
        h.doctorDetailsSize = sizeof(ImageDoctorDetails);
        h.locationDetailsSize = sizeof(ImageLocationDetails);
        // A longer identity is cut to identityCapacity bytes; the stored length tells how many of
        // them count.
        h.identityLength = uint32_t(std::min(identity.size(), identityCapacity));
        std::memcpy(h.identity.data(), identity.data(), h.identityLength);
        h.sections = sections;
        // The sum runs over the whole header while headerCrc itself has not been set, so it has to
        // be the last assignment, after the section table with its own sums. Whoever checks it
        // must treat that field the same way.
        h.headerCrc = ImageChecksum::of(m_out.bytes(header, sizeof(ImageHeader)));
        return m_out.take();
    }

private:
    // Values are set member by member into the zeroed room, never copied whole: a copy would carry
    // the padding bytes of the draft's value, and the same draft must give the same bytes.
    static void rating(Rating &written, const Rating &rating)
    {
        if (rating.average)
            written.average.emplace(*rating.average);
        written.count = rating.count;
    }

    // Records are named by their offset in the image, and the member pointer picks the reference
    // inside the record; the writer then stores the value and makes that reference lead to it.
    template<typename Record> void text(uint64_t record, TextRef Record::*member, std::string_view value)
    {
        m_out.text(m_out.member(record, member), value);
    }
    template<typename Record, typename Ref, typename T>
    void list(uint64_t record, Ref Record::*member, const std::vector<T> &values)
    {
        m_out.list<Ref>(m_out.member(record, member), std::span<const T>(values));
    }
    // Room for the list of a member, zeroed; the offset of its first element.
    template<typename Holder, typename Ref> uint64_t array(uint64_t holder, Ref Holder::*member, size_t count)
    {
        return m_out.array<typename Ref::value_type, Ref>(m_out.member(holder, member), count);
    }
    // A list of texts, each written after it.
    template<typename Holder, typename Ref>
    void texts(uint64_t holder, Ref Holder::*member, const std::vector<std::string> &values)
    {
        const uint64_t first = array(holder, member, values.size());
        for (size_t i = 0; i < values.size(); ++i)
            m_out.text(first + i * sizeof(TextRef), values[i]);
    }

    uint64_t doctorAt(uint32_t index) const { return m_doctors + index * sizeof(ImageDoctor); }
    uint64_t locationAt(uint32_t index) const { return m_locations + index * sizeof(ImageLocation); }

    // Calls `write(index, record, offset)` for every doctor, stopping when asked to.
    void eachDoctor(auto &&write)
    {
        for (uint32_t i = 0; i < m_draft.doctors.size(); ++i) {
            // Checked at indexes 0, 4096, 8192 and so on: a pass over a large directory can be
            // left midway, while the check costs next to nothing per doctor. The stop leaves as an
            // exception, so no later step runs on half-written data.
            if (i % 4096 == 0)
                throwIfStopRequested(m_stop);
            write(i, m_draft.doctors[i], doctorAt(i));
        }
    }

    // Turns the doctors' location lists around. Doctors are visited by rising index, so each
    // location's list comes out in increasing order: doctor 0 at location 1 and doctor 1 at
    // locations 0 and 1 give {1} for location 0 and {0, 1} for location 1. The location indexes of
    // the draft must be below the number of its locations, as they are used unchecked.
    void deriveDoctorsOfLocations()
    {
        m_doctorsOf.assign(m_draft.locations.size(), {});
        for (uint32_t i = 0; i < m_draft.doctors.size(); ++i) {
            for (uint32_t location : m_draft.doctors[i].locations)
                m_doctorsOf[location].push_back(i);
        }
    }

    // Has to be called once per location by rising index: the specialties are appended to
    // m_locationSpecialties, where the position stands for the location.
    void writeLocation(uint32_t index)
    {
        const LocationRecord &l = m_draft.locations[index];
        const uint64_t at = locationAt(index);
        {
            // The block ends the life of this reference before the writer appends texts and lists;
            // after that the record is reached by its offset again.
            ImageLocation &record = m_out.at<ImageLocation>(at);
            record.point = l.point;
            record.flags = l.flags;
            rating(record.rating, l.rating);
            // Without a location type named "Pharmacy" in the draft, m_pharmacy is empty and the
            // flag is false for every location.
            record.isPharmacy = m_pharmacy
                && std::find(l.typeNames.begin(), l.typeNames.end(), *m_pharmacy) != l.typeNames.end();
        }
        text(at, &ImageLocation::id, l.id);
        text(at, &ImageLocation::npi, l.npi);
        text(at, &ImageLocation::name, l.name);
        text(at, &ImageLocation::city, l.city);
        text(at, &ImageLocation::stateCode, l.stateCode);
        text(at, &ImageLocation::zipCode, l.zipCode);
        list(at, &ImageLocation::typeNames, l.typeNames);
        list(at, &ImageLocation::services, l.services);
        list(at, &ImageLocation::ailments, l.ailments);
        list(at, &ImageLocation::insurances, l.insurances);
        // The entries are laid out as one array first, so entry h lies at a fixed distance from
        // the first; the texts of the service types follow behind them. A day without hours in the
        // draft is left unset.
        const uint64_t hours = array(at, &ImageLocation::hours, l.hours.size());
        for (size_t h = 0; h < l.hours.size(); ++h) {
            const uint64_t entry = hours + h * sizeof(ImageHours);
            ImageHours &written = m_out.at<ImageHours>(entry);
            for (size_t day = 0; day < written.hours.days.size(); ++day) {
                if (const auto &open = l.hours[h].hours.days[day])
                    written.hours.days[day].emplace(*open);
            }
            text(entry, &ImageHours::serviceTypeName, l.hours[h].serviceTypeName);
        }

        const std::vector<uint32_t> &doctors = m_doctorsOf[index];
        list(at, &ImageLocation::doctors, doctors);
        // Counts how many of the location's doctors name each specialty and language. A location
        // without doctors gets empty lists for both.
        std::map<TermId, int> specialties;
        std::map<TermId, int> languages;
        for (uint32_t doctor : doctors) {
            for (TermId id : m_draft.doctors[doctor].specialties)
                ++specialties[id];
            for (TermId id : m_draft.doctors[doctor].languages)
                ++languages[id];
        }
        // Kept beyond the record because the term places and the keyword index of locations must
        // go by the same eight specialties that the record shows.
        m_locationSpecialties.push_back(mostFrequent(specialties, 8));
        list(at, &ImageLocation::specialties, m_locationSpecialties.back());
        list(at, &ImageLocation::languages, mostFrequent(languages, 8));
        text(at, &ImageLocation::sortName, foldText(l.name));
        texts(at, &ImageLocation::nameWords, foldedWords(l.name));
    }

    // Member by member, each of all doctors in turn: the texts and lists of one member lie
    // together, and a pass over one member of every doctor reads only its own pages.
    void writeDoctors()
    {
        // The plain values need no room of their own, so this pass appends nothing and the
        // reference holds for the whole body. A doctor without soonestDays keeps it absent, though
        // soonestMinute is copied either way.
        eachDoctor([&](uint32_t, const DoctorRecord &d, uint64_t at) {
            ImageDoctor &record = m_out.at<ImageDoctor>(at);
            record.gender = d.gender;
            record.flags = d.flags;
            rating(record.rating, d.rating);
            if (d.soonestDays)
                record.soonestDays.emplace(*d.soonestDays);
            record.soonestMinute = d.soonestMinute;
        });
        using Text = std::pair<TextRef ImageDoctor::*, std::string DoctorRecord::*>;
        // Pairs each text of the image record with its source in the draft. The outer loop goes
        // over members and the inner one over doctors, which puts all IDs together, then all NPIs,
        // and so on; swapping the loops would scatter them.
        for (const Text &member :
             { Text { &ImageDoctor::id, &DoctorRecord::id }, Text { &ImageDoctor::npi, &DoctorRecord::npi },
               Text { &ImageDoctor::firstName, &DoctorRecord::firstName },
               Text { &ImageDoctor::middleName, &DoctorRecord::middleName },
               Text { &ImageDoctor::lastName, &DoctorRecord::lastName },
               Text { &ImageDoctor::suffix, &DoctorRecord::suffix },
               Text { &ImageDoctor::credentials, &DoctorRecord::credentials } }) {
            eachDoctor([&](uint32_t, const DoctorRecord &d, uint64_t at) {
                text(at, member.first, d.*member.second);
            });
        }
        using List = std::pair<ListRef<TermId> ImageDoctor::*, std::vector<TermId> DoctorRecord::*>;
        for (const List &member : { List { &ImageDoctor::specialties, &DoctorRecord::specialties },
                                    List { &ImageDoctor::languages, &DoctorRecord::languages },
                                    List { &ImageDoctor::insurances, &DoctorRecord::insurances },
                                    List { &ImageDoctor::affiliations, &DoctorRecord::affiliations },
                                    List { &ImageDoctor::ailments, &DoctorRecord::ailments },
                                    List { &ImageDoctor::services, &DoctorRecord::services } }) {
            eachDoctor([&](uint32_t, const DoctorRecord &d, uint64_t at) {
                list(at, member.first, d.*member.second);
            });
        }
        eachDoctor([&](uint32_t, const DoctorRecord &d, uint64_t at) {
            list(at, &ImageDoctor::locations, d.locations);
        });
        eachDoctor([&](uint32_t, const DoctorRecord &d, uint64_t at) {
            // Derived from the doctor's flags, with the office visit for everyone. A primary care
            // doctor who accepts new patients but has neither kind of video flag gets office
            // visit, new patient visit and annual physical, in this order. The ids belong to
            // m_appointmentTypes and not to the draft's table, which may lack these names.
            std::vector<TermId> appointmentTypes = { m_officeVisit };
            if (d.has(DoctorFlag::acceptNewPatients))
                appointmentTypes.push_back(m_newPatientVisit);
            if (d.has(DoctorFlag::videoVisits))
                appointmentTypes.push_back(m_videoVisit);
            if (d.has(DoctorFlag::isPcp))
                appointmentTypes.push_back(m_annualPhysical);
            if (d.has(DoctorFlag::tytocareVisits))
                appointmentTypes.push_back(m_tytocareVisit);
            list(at, &ImageDoctor::appointmentTypes, appointmentTypes);
        });
        eachDoctor([&](uint32_t, const DoctorRecord &d, uint64_t at) {
            text(at, &ImageDoctor::wholeName, wholeName(d));
        });
        // The last name goes in front, so Dana Whitfield is ordered by the folded form of
        // "Whitfield Dana".
        eachDoctor([&](uint32_t, const DoctorRecord &d, uint64_t at) {
            text(at, &ImageDoctor::sortName, foldText(d.lastName + " " + d.firstName));
        });
        m_firstWords.reserve(m_draft.doctors.size());
        eachDoctor([&](uint32_t, const DoctorRecord &d, uint64_t at) {
            auto words = foldedWords(d.firstName);
            // A first name without words still adds an empty string: m_firstWords is read by
            // doctor index, and a skipped entry would shift all later doctors.
            m_firstWords.push_back(words.empty() ? std::string() : std::move(words.front()));
            text(at, &ImageDoctor::firstWord, m_firstWords.back());
        });
        // The name index gets the whole name alone, while the keyword index also gets the names of
        // the doctor's specialties, ailments and services and of the types of the doctor's
        // locations. The ids here are those of the draft's tables, so the names are read from
        // there.
        eachDoctor([&](uint32_t index, const DoctorRecord &d, uint64_t) {
            const std::string name = wholeName(d);
            m_doctorNames.add(index, name);
            m_doctorKeywords.add(index, name);
            for (TermId id : d.specialties)
                m_doctorKeywords.add(index, m_draft.termName(TermKind::specialty, id));
            for (TermId id : d.ailments)
                m_doctorKeywords.add(index, m_draft.termName(TermKind::ailment, id));
            for (TermId id : d.services)
                m_doctorKeywords.add(index, m_draft.termName(TermKind::service, id));
            for (uint32_t location : d.locations) {
                for (TermId id : m_draft.locations[location].typeNames)
                    m_doctorKeywords.add(index, m_draft.termName(TermKind::locationType, id));
            }
        });
    }

    // The details of every location, each with its texts after it, in the section of details.
    void writeLocationDetails()
    {
        // The array hangs on the root, and each location record also points to its own entry, so
        // the details can be reached from either side.
        const uint64_t first = array(m_root, &ImageRoot::locationDetails, m_draft.locations.size());
        for (uint32_t i = 0; i < m_draft.locations.size(); ++i) {
            const LocationRecord &l = m_draft.locations[i];
            const uint64_t at = first + i * sizeof(ImageLocationDetails);
            // Makes detailsRef a list of one element that leads to the entry already laid out in
            // the array; nothing is written twice.
            m_out.point<ListRef<ImageLocationDetails>>(
                m_out.member(locationAt(i), &ImageLocation::detailsRef), at, 1);
            text(at, &ImageLocationDetails::addressLine1, l.addressLine1);
            text(at, &ImageLocationDetails::addressLine2, l.addressLine2);
            text(at, &ImageLocationDetails::phone, l.phone);
            text(at, &ImageLocationDetails::fax, l.fax);
            text(at, &ImageLocationDetails::email, l.email);
            text(at, &ImageLocationDetails::websiteUrl, l.websiteUrl);
            text(at, &ImageLocationDetails::bioHtml, l.bioHtml);
            text(at, &ImageLocationDetails::clockwiseId, l.clockwiseId);
            text(at, &ImageLocationDetails::lastUpdated, l.lastUpdated);
            text(at, &ImageLocationDetails::addressJson, addressJsonStart(l));
        }
    }

    // The same for the doctors: what a doctor's answer reads of its details lies together.
    void writeDoctorDetails()
    {
        const uint64_t first = array(m_root, &ImageRoot::doctorDetails, m_draft.doctors.size());
        eachDoctor([&](uint32_t i, const DoctorRecord &d, uint64_t record) {
            const uint64_t at = first + i * sizeof(ImageDoctorDetails);
            m_out.point<ListRef<ImageDoctorDetails>>(m_out.member(record, &ImageDoctor::detailsRef), at, 1);
            text(at, &ImageDoctorDetails::bioHtml, d.bioHtml);
            text(at, &ImageDoctorDetails::areasOfInterest, d.areasOfInterest);
            text(at, &ImageDoctorDetails::providerPhone, d.providerPhone);
            text(at, &ImageDoctorDetails::phoneAlt, d.phoneAlt);
            text(at, &ImageDoctorDetails::phoneAltType, d.phoneAltType);
            text(at, &ImageDoctorDetails::fax, d.fax);
            text(at, &ImageDoctorDetails::email, d.email);
            text(at, &ImageDoctorDetails::medicareNumber, d.medicareNumber);
            text(at, &ImageDoctorDetails::medicaidNumber, d.medicaidNumber);
            // Like the hours of a location: the whole array of entries first, then the texts that
            // the entries refer to.
            const uint64_t education = array(at, &ImageDoctorDetails::education, d.education.size());
            for (size_t e = 0; e < d.education.size(); ++e) {
                const uint64_t entry = education + e * sizeof(ImageEducation);
                m_out.at<ImageEducation>(entry).yearGraduated = d.education[e].yearGraduated;
                text(entry, &ImageEducation::educationType, d.education[e].educationType);
                text(entry, &ImageEducation::schoolName, d.education[e].schoolName);
            }
            text(at, &ImageDoctorDetails::lastUpdated, d.lastUpdated);
        });
    }

    // The lists by which the service finds records without reading them all at its start.
    void writeLookups()
    {
        list(m_root, &ImageRoot::doctorsByNpi, npiOrder(m_draft.doctors));
        list(m_root, &ImageRoot::locationsByNpi, npiOrder(m_draft.locations));
        // Starts with the indexes 0, 1, 2 and so on; the stable sort then keeps doctors with the
        // same first word in index order. Doctors without a first word come first, as the empty
        // string is the smallest.
        std::vector<uint32_t> byFirstWord(m_draft.doctors.size());
        std::iota(byFirstWord.begin(), byFirstWord.end(), uint32_t(0));
        std::stable_sort(byFirstWord.begin(), byFirstWord.end(),
                         [&](uint32_t a, uint32_t b) { return m_firstWords[a] < m_firstWords[b]; });
        list(m_root, &ImageRoot::doctorsByFirstWord, byFirstWord);
        std::vector<uint64_t> heads;
        std::vector<uint8_t> lengths;
        heads.reserve(m_firstWords.size());
        lengths.reserve(m_firstWords.size());
        for (const std::string &word : m_firstWords) {
            // The bytes are copied in their order in the word, and the zero start fills up short
            // words: "dana" becomes its four bytes and four zeros, "christopher" is cut to
            // "christop" with length 11. The value as a number therefore depends on the machine's
            // byte order, and comparing two heads with < does not give the order of the words.
            uint64_t head = 0;
            std::memcpy(&head, word.data(), std::min<size_t>(8, word.size()));
            heads.push_back(head);
            // Stops at 255, since a longer length would wrap in eight bits: a word of 300 bytes
            // would look like one of 44.
            lengths.push_back(uint8_t(std::min<size_t>(255, word.size())));
        }
        list(m_root, &ImageRoot::firstWordHeads, heads);
        list(m_root, &ImageRoot::firstWordLengths, lengths);
        for (TermKind kind : imageLayout::termPlaceKinds)
            writeTermPlaces(kind);
    }

    // The indexes of the records that have an NPI, sorted by it, as the binary search of Dataset
    // needs them. The NPIs "", "20", "10", "20" give {2, 1, 3}: the record without one is left
    // out, and of the equal ones the lower index comes first.
    template<typename Record> static std::vector<uint32_t> npiOrder(const std::vector<Record> &records)
    {
        std::vector<uint32_t> order;
        for (uint32_t i = 0; i < records.size(); ++i) {
            if (!records[i].npi.empty())
                order.push_back(i);
        }
        std::stable_sort(order.begin(), order.end(),
                         [&](uint32_t a, uint32_t b) { return records[a].npi < records[b].npi; });
        return order;
    }

    // Marks pairs of term and location in two bit tables, then reads each term's row from left to
    // right. So a location that several doctors share is listed once, and the lists come out in
    // increasing order without a sort. With 1,000 terms and 8,000 locations each table takes about
    // a megabyte.
    void writeTermPlaces(TermKind kind)
    {
        const size_t terms = m_draft.terms(kind).size();
        const size_t locations = m_draft.locations.size();
        std::vector<std::vector<bool>> practices(terms, std::vector<bool>(locations));
        std::vector<std::vector<bool>> listed(terms, std::vector<bool>(locations));
        for (const DoctorRecord &d : m_draft.doctors) {
            const std::vector<TermId> *ids = kind == TermKind::specialty ? &d.specialties
                : kind == TermKind::service                              ? &d.services
                : kind == TermKind::ailment                              ? &d.ailments
                                                                         : nullptr;
            // Whether there are ids depends on the kind alone, so for location types no doctor has
            // anything to add and the loop can end at the first. Their practices are marked in the
            // next loop.
            if (!ids)
                break;
            for (TermId id : *ids) {
                for (uint32_t location : d.locations)
                    practices[id][location] = true;
            }
        }
        for (uint32_t i = 0; i < locations; ++i) {
            const LocationRecord &l = m_draft.locations[i];
            // A specialty is listed only where it is among the location's eight most frequent. Its
            // practices come from all doctors, so a location whose doctors have twelve specialties
            // is a practice for all twelve but is listed for eight.
            const std::vector<TermId> &ids = kind == TermKind::specialty ? m_locationSpecialties[i]
                : kind == TermKind::service                              ? l.services
                : kind == TermKind::ailment                              ? l.ailments
                                                                         : l.typeNames;
            for (TermId id : ids) {
                listed[id][i] = true;
                // For a location type, a practice is a location of the type with at least one
                // doctor.
                if (kind == TermKind::locationType && !m_doctorsOf[i].empty())
                    practices[id][i] = true;
            }
        }
        const auto indexes = [](const std::vector<bool> &marked) {
            std::vector<uint32_t> marks;
            for (uint32_t i = 0; i < marked.size(); ++i) {
                if (marked[i])
                    marks.push_back(i);
            }
            return marks;
        };
        // The root holds one reference per kind, so the one to fill lies size_t(kind) references
        // after the start of the member.
        const uint64_t ref = m_out.member(m_root, &ImageRoot::termPlaces)
            + size_t(kind) * sizeof(WideListRef<ImageTermPlaces>);
        const uint64_t first = m_out.array<ImageTermPlaces, WideListRef<ImageTermPlaces>>(ref, terms);
        for (size_t id = 0; id < terms; ++id) {
            const uint64_t at = first + id * sizeof(ImageTermPlaces);
            list(at, &ImageTermPlaces::practices, indexes(practices[id]));
            list(at, &ImageTermPlaces::locations, indexes(listed[id]));
        }
    }

    // All doctors' locations in one array.
    void writeLocationLists()
    {
        // Entry i is where doctor i's locations start, and one more entry than there are doctors
        // closes the last list. Doctors with locations {4, 7}, none and {2} give the starts 0, 2,
        // 2, 3 and the lists 4, 7, 2; equal neighbours mean a doctor without locations.
        std::vector<uint32_t> first = { 0 };
        std::vector<uint32_t> lists;
        first.reserve(m_draft.doctors.size() + 1);
        for (const DoctorRecord &d : m_draft.doctors) {
            lists.insert(lists.end(), d.locations.begin(), d.locations.end());
            first.push_back(uint32_t(lists.size()));
        }
        list(m_root, &ImageRoot::firstLocation, first);
        list(m_root, &ImageRoot::locationLists, lists);
    }

    void writeTerms(size_t kind)
    {
        // Appointment types come from the copy with the added visit names, because the doctors'
        // lists hold ids of that table; the draft's own could be too short for them.
        const TermTable &table =
            TermKind(kind) == TermKind::appointmentType ? m_appointmentTypes : m_draft.terms(TermKind(kind));
        const uint64_t at = m_out.member(m_root, &ImageRoot::terms) + kind * sizeof(ImageTermTable);
        std::vector<std::string> names;
        std::vector<std::string> json;
        std::vector<std::pair<std::string, TermId>> folded;
        for (TermId id = 0; id < table.size(); ++id) {
            names.push_back(table.name(id));
            json.push_back(table.json(id));
            folded.emplace_back(foldText(table.name(id)), id);
        }
        // Of names that fold alike, the first keeps the folded name.
        std::stable_sort(folded.begin(), folded.end(),
                         [](const auto &a, const auto &b) { return a.first < b.first; });
        // The stable sort leaves names that fold alike in the order of their ids, and unique keeps
        // the front of each run: if ids 3 and 9 share a folded name, it leads to 3. Id 9 still has
        // its entries in the names and the JSON texts, which are read by id.
        folded.erase(std::unique(folded.begin(), folded.end(),
                                 [](const auto &a, const auto &b) { return a.first == b.first; }),
                     folded.end());
        texts(at, &ImageTermTable::m_names, names);
        texts(at, &ImageTermTable::m_json, json);
        const uint64_t first = array(at, &ImageTermTable::m_byFolded, folded.size());
        for (size_t i = 0; i < folded.size(); ++i) {
            const uint64_t entry = first + i * sizeof(ImageTermTable::Folded);
            m_out.at<ImageTermTable::Folded>(entry).id = folded[i].second;
            text(entry, &ImageTermTable::Folded::text, folded[i].first);
        }
    }

    // Builds the open-addressing table that Dataset searches by ID. The capacity is the first
    // power of two from 8 up that is at least twice the number of records: 4 records get 8 slots,
    // 5 get 16, 100 get 256. Probing needs the power of two for its mask and the empty half to
    // come to an end; without records the table is 8 empty slots.
    template<typename Record>
    void writeSlots(WideListRef<uint32_t> ImageRoot::*member, const std::vector<Record> &records)
    {
        size_t capacity = 8;
        while (capacity < records.size() * 2)
            capacity *= 2;
        std::vector<uint32_t> slots(capacity, imageLayout::emptySlot);
        for (uint32_t i = 0; i < records.size(); ++i) {
            size_t slot = imageLayout::idHash(records[i].id) & (capacity - 1);
            // The first record of an ID keeps it.
            while (slots[slot] != imageLayout::emptySlot && records[slots[slot]].id != records[i].id)
                slot = (slot + 1) & (capacity - 1);
            // The probe ended either at an empty slot or at an earlier record with the same ID. In
            // the second case the slot stays as it is, so the later record can be reached by index
            // but not by its ID.
            if (slots[slot] == imageLayout::emptySlot)
                slots[slot] = i;
        }
        list(m_root, member, slots);
    }

    void writeIndex(TokenIndex ImageRoot::*member, TokenIndexBuilder &builder)
    {
        // Takes the finished index out of the builder, so the builder must have received all its
        // words before and is not used again.
        const TokenIndexBuilder::Index index = builder.take();
        const uint64_t at = m_out.member(m_root, member);
        m_out.at<TokenIndex>(at).m_recordLimit = index.recordLimit;
        texts(at, &TokenIndex::m_vocabulary, index.vocabulary);
        list(at, &TokenIndex::m_offsets, index.offsets);
        list(at, &TokenIndex::m_postings, index.postings);
    }

    void writeWordIndexes()
    {
        // The doctors' builders were filled by writeDoctors; those of the locations are filled and
        // written here.
        writeIndex(&ImageRoot::doctorKeywords, m_doctorKeywords);
        writeIndex(&ImageRoot::doctorNames, m_doctorNames);
        throwIfStopRequested(m_stop);
        TokenIndexBuilder keywords;
        TokenIndexBuilder names;
        for (uint32_t i = 0; i < m_draft.locations.size(); ++i) {
            const LocationRecord &l = m_draft.locations[i];
            names.add(i, l.name);
            keywords.add(i, l.name);
            for (TermId id : l.typeNames)
                keywords.add(i, m_draft.termName(TermKind::locationType, id));
            for (TermId id : l.services)
                keywords.add(i, m_draft.termName(TermKind::service, id));
            for (TermId id : l.ailments)
                keywords.add(i, m_draft.termName(TermKind::ailment, id));
            // Uses the specialties kept by writeLocation, so a specialty as a keyword finds the
            // locations that list it, and not every place where one of its doctors practises.
            for (TermId id : m_locationSpecialties[i])
                keywords.add(i, m_draft.termName(TermKind::specialty, id));
        }
        writeIndex(&ImageRoot::locationKeywords, keywords);
        writeIndex(&ImageRoot::locationNames, names);
    }

    const DatasetDraft &m_draft;
    std::stop_token m_stop;
    TermTable m_appointmentTypes; // the draft's, with the names the doctors' appointment types add
    TermId m_officeVisit;
    TermId m_newPatientVisit;
    TermId m_videoVisit;
    TermId m_annualPhysical;
    TermId m_tytocareVisit;
    // Empty when no location type in the draft folds to the same name.
    std::optional<TermId> m_pharmacy;
    ImageWriter m_out;
    // This offset and the two below count bytes from the start of the image; run sets them before
    // any step uses them.
    uint64_t m_root = 0;
    uint64_t m_doctors = 0;
    uint64_t m_locations = 0;
    std::vector<std::vector<uint32_t>> m_doctorsOf; // by location
    std::vector<std::vector<TermId>> m_locationSpecialties; // by location
    std::vector<std::string> m_firstWords; // by doctor
    TokenIndexBuilder m_doctorKeywords;
    TokenIndexBuilder m_doctorNames;
};

// The buffer passed in is handed to the writer and comes back holding the image. A stop requested
// on the way leaves as an exception, so the caller gets a finished image or none.
ImageBuffer DatasetImageBuilder::build(const DatasetDraft &draft, std::string_view identity,
                                       std::stop_token stop, ImageBuffer into)
{
    return Writing(draft, std::move(stop), std::move(into)).run(identity);
}

} // namespace vozurive::service
