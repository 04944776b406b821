#pragma once

#include "data/ImageRecords.h"
#include "data/ImageRef.h"
#include "data/ImageTermTable.h"
#include "data/TokenIndex.h"

#include <array>
#include <cstdint>

namespace vozurive::service {

// The layout of a dataset image: a header, then its sections. Every number is in the byte order
// of the machine that wrote it (the header says which); every section starts on a multiple of 64.
namespace imageLayout {

inline constexpr std::array<char, 8> magic = { 'V', 'O', 'Z', 'I', 'M', 'A', 'G', 'E' };
inline constexpr uint32_t version = 2;
inline constexpr uint32_t byteOrderMark = 0x01020304;
inline constexpr uint64_t sectionAlignment = 64;
// The database an image was made from, as a text (see DatasetImageFile).
inline constexpr size_t identityCapacity = 120;

enum Section : uint32_t {
    rootSection, // one ImageRoot
    doctorSection, // the ImageDoctor array
    locationSection, // the ImageLocation array
    heapSection, // the texts and lists they refer to, the indexes
    detailSection, // the records' details (ImageDoctorDetails, ImageLocationDetails) and their texts
    sectionCount
};

} // namespace imageLayout

struct ImageSection
{
    uint64_t offset = 0;
    uint64_t size = 0;
    uint32_t crc = 0; // CRC-32 of the section's bytes
    uint32_t unused = 0;
};

struct ImageHeader
{
    std::array<char, 8> magic {};
    uint32_t version = 0;
    uint32_t byteOrder = 0;
    uint64_t fileSize = 0;
    // The sizes of the structs, so that an image of another build of the same version is refused.
    uint32_t rootSize = 0;
    uint32_t doctorSize = 0;
    uint32_t locationSize = 0;
    uint32_t doctorDetailsSize = 0;
    uint32_t locationDetailsSize = 0;
    uint32_t identityLength = 0;
    std::array<char, imageLayout::identityCapacity> identity {};
    std::array<ImageSection, imageLayout::sectionCount> sections {};
    uint32_t headerCrc = 0; // CRC-32 of the header with this member zero
    uint32_t unused = 0;
};

// Where the records with a term are (Dataset::termPractices, termLocations).
struct ImageTermPlaces
{
    ListRef<uint32_t> practices;
    ListRef<uint32_t> locations;
};

// What the root section holds: where everything else is.
struct ImageRoot
{
    WideListRef<ImageDoctor> doctors;
    WideListRef<ImageLocation> locations;
    // The records' details, by record (each record refers to its own).
    WideListRef<ImageDoctorDetails> doctorDetails;
    WideListRef<ImageLocationDetails> locationDetails;
    std::array<ImageTermTable, termKindCount> terms;
    // The records by ID: open addressing, a power of two of slots, each a record index or
    // `emptySlot`, probed from the ID's hash on (idHash) one slot after another.
    WideListRef<uint32_t> doctorSlots;
    WideListRef<uint32_t> locationSlots;
    TokenIndex doctorKeywords;
    TokenIndex doctorNames;
    TokenIndex locationKeywords;
    TokenIndex locationNames;
    // Doctor i's locations: locationLists[firstLocation[i]] up to locationLists[firstLocation[i + 1]].
    WideListRef<uint32_t> firstLocation;
    WideListRef<uint32_t> locationLists;
    // Of the terms of the kinds with places (termPlaceKinds), by term; empty for the others.
    std::array<WideListRef<ImageTermPlaces>, termKindCount> termPlaces;
    // The records with an NPI, in the order of their NPI (equal ones by index).
    WideListRef<uint32_t> doctorsByNpi;
    WideListRef<uint32_t> locationsByNpi;
    // The doctors in the order of their first word (equal ones by index); the first eight bytes
    // of each doctor's first word (zeros after its end) and its length, at most 255.
    WideListRef<uint32_t> doctorsByFirstWord;
    WideListRef<uint64_t> firstWordHeads;
    WideListRef<uint8_t> firstWordLengths;
    uint8_t generated = 0;
};

namespace imageLayout {

inline constexpr uint32_t emptySlot = 0xffffffff;

// The kinds of terms whose places an image keeps.
inline constexpr std::array<TermKind, 4> termPlaceKinds = { TermKind::specialty, TermKind::service,
                                                            TermKind::ailment, TermKind::locationType };

// FNV-1a: the same on every machine and in every build, as a hash kept in a file must be.
constexpr uint64_t idHash(std::string_view id)
{
    uint64_t hash = 0xcbf29ce484222325ULL;
    for (char c : id)
        hash = (hash ^ uint8_t(c)) * 0x100000001b3ULL;
    return hash;
}

} // namespace imageLayout

} // namespace vozurive::service
