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
    ImageMemory m_image;
    const ImageRoot *m_root = nullptr;
};

} // namespace vozurive::service
