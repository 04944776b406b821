#pragma once

#include "data/DatasetDraft.h"
#include "data/ImageLayout.h"
#include "data/ImageMemory.h"
#include "data/ImageRecords.h"
#include "data/ImageTermTable.h"
#include "data/TokenIndex.h"

#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace vozurive::service {

// The directory the service serves: doctors, locations, the names they refer to and the word
// indexes that searches and typeahead use, all read from a dataset image (a file mapped by every
// process that serves the same database, or bytes in memory) by any number of threads at once.
class Dataset
{
public:
    // Serves an image that ImageCheck accepted (or that DatasetImageBuilder has just made).
    explicit Dataset(ImageMemory image);
    // The draft written into an image in memory: the service's way for a directory that no file
    // holds. Throws StopRequested when the stop is requested on the way.
    static Dataset build(const DatasetDraft &draft, std::stop_token stop = {});

    std::span<const ImageDoctor> doctors;
    std::span<const ImageLocation> locations;
    // Made by the demo generator: its doctors get the demo's appointment slots.
    bool generated = false;

    const ImageTermTable &terms(TermKind kind) const { return m_root->terms[size_t(kind)]; }
    std::string_view termName(TermKind kind, TermId id) const { return terms(kind).name(id); }
    std::string_view termJson(TermKind kind, TermId id) const { return terms(kind).json(id); }

    // The locations of a doctor (as ImageDoctor::locations), from one array for all doctors: the
    // searches that look at every doctor read these instead of the records.
    std::span<const uint32_t> doctorLocations(uint32_t doctor) const
    {
        return { m_root->locationLists.data() + m_root->firstLocation[doctor],
                 m_root->locationLists.data() + m_root->firstLocation[doctor + 1] };
    }

    // The same as two arrays: doctor i's locations are locationLists()[locationListStarts()[i]]
    // up to locationListStarts()[i + 1].
    std::span<const uint32_t> locationListStarts() const { return m_root->firstLocation; }
    std::span<const uint32_t> locationLists() const { return m_root->locationLists; }

    std::optional<uint32_t> findDoctor(std::string_view id) const;
    std::optional<uint32_t> findLocation(std::string_view id) const;
    // The first record with the NPI; none for an empty one.
    std::optional<uint32_t> findDoctorByNpi(std::string_view npi) const;
    std::optional<uint32_t> findLocationByNpi(std::string_view npi) const;

    // Of a specialty, service, condition or location type (else none), in increasing order: the
    // locations where doctors with the term practise (of a location type: the locations of the
    // type that have doctors), and the locations that list the term (of a specialty: among the
    // most frequent of their doctors').
    std::span<const uint32_t> termPractices(TermKind kind, TermId id) const
    {
        return termPlaces(kind, id, &ImageTermPlaces::practices);
    }
    std::span<const uint32_t> termLocations(TermKind kind, TermId id) const
    {
        return termPlaces(kind, id, &ImageTermPlaces::locations);
    }

    // The doctors in the order of their first folded word, equal ones by index.
    std::span<const uint32_t> doctorsByFirstWord() const { return m_root->doctorsByFirstWord; }
    // By doctor, the first eight bytes of its first folded word (zeros after its end) and the
    // word's length (at most 255): whether it starts with a short word is told without the record.
    std::span<const uint64_t> firstWordHeads() const { return m_root->firstWordHeads; }
    std::span<const uint8_t> firstWordLengths() const { return m_root->firstWordLengths; }

    // Keyword words of doctors: names, specialties, ailments, services and their locations' types.
    const TokenIndex &doctorKeywords() const { return m_root->doctorKeywords; }
    const TokenIndex &doctorNames() const { return m_root->doctorNames; }
    // Keyword words of locations: names, types, services, ailments and specialties.
    const TokenIndex &locationKeywords() const { return m_root->locationKeywords; }
    const TokenIndex &locationNames() const { return m_root->locationNames; }
    const ListRef<TextRef> &locationNameWords(uint32_t location) const
    {
        return locations[location].nameWords;
    }

    // Whether the image is a mapped file (else it is in this process's memory).
    bool mapped() const { return m_image.mapped(); }

private:
    std::span<const uint32_t> termPlaces(TermKind kind, TermId id,
                                         ListRef<uint32_t> ImageTermPlaces::*which) const
    {
        const auto &places = m_root->termPlaces[size_t(kind)];
        return id < places.size() ? std::span<const uint32_t>(places[id].*which)
                                  : std::span<const uint32_t>();
    }

    ImageMemory m_image;
    const ImageRoot *m_root = nullptr;
};

} // namespace vozurive::service
