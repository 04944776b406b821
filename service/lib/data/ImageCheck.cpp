/*
 * Decides from an open file descriptor alone whether a dataset image can be served, and answers
 * with the first reason against it. The checks run from cheap to costly, and each relies on those
 * before it: header fields, header checksum, file size and identity, section bounds, section
 * checksums, and last the root's references. Sections are read in pieces by a few threads, whose
 * checksums are then joined in file order. Nothing is mapped, so references are only compared as
 * positions in the file, never followed.
 */
#include "data/ImageCheck.h"

#include "data/ImageChecksum.h"
#include "data/ImageLayout.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

namespace vozurive::service {
namespace {

using namespace imageLayout;

// Reads exactly `count` bytes or fails. pread may return fewer than asked, so it repeats from
// where it stopped; the end of the file (0) counts as a failure, like an error. It does not move
// the descriptor's file position, so several threads can read through one descriptor.
bool readAt(int fd, void *into, size_t count, uint64_t offset)
{
    auto *bytes = static_cast<char *>(into);
    while (count > 0) {
        const ssize_t got = ::pread(fd, bytes, count, off_t(offset));
        if (got <= 0)
            return false;
        bytes += got;
        count -= size_t(got);
        offset += uint64_t(got);
    }
    return true;
}

// A piece of a section whose checksum one thread works out.
struct Piece
{
    size_t section;
    uint64_t offset;
    uint64_t size;
    uint32_t crc = 0;
    bool read = false;
};

// The checksums of the sections, each worked out piece by piece on a few threads and combined;
// none of a section whose bytes cannot be read.
std::vector<std::optional<uint32_t>> sectionChecksums(int fd, const ImageHeader &header)
{
    constexpr uint64_t pieceSize = 16 << 20;
    std::vector<Piece> pieces;
    for (size_t s = 0; s < sectionCount; ++s) {
        const ImageSection &section = header.sections[s];
        // A section of 40 MiB becomes pieces of 16, 16 and 8 MiB; an empty one gets none.
        for (uint64_t at = 0; at < section.size; at += pieceSize)
            pieces.push_back({ s, section.offset + at, std::min(pieceSize, section.size - at) });
    }
    std::atomic<size_t> next = 0;
    const auto work = [&] {
        const std::unique_ptr<std::byte[]> buffer(new std::byte[pieceSize]);
        // The atomic counter hands each index to one thread only, so the threads write to
        // different pieces and need no lock.
        for (size_t i = next++; i < pieces.size(); i = next++) {
            Piece &piece = pieces[i];
            piece.read = readAt(fd, buffer.get(), piece.size, piece.offset);
            if (piece.read)
                piece.crc = ImageChecksum::of({ buffer.get(), piece.size });
        }
    };
    // hardware_concurrency may return 0 when the number is unknown; the lower bound turns that
    // into one thread.
    const size_t threadCount = std::clamp<size_t>(std::thread::hardware_concurrency(), 1, 4);
    std::vector<std::jthread> threads;
    // Counts from 1 because the calling thread works too: with a single piece no thread is
    // started.
    for (size_t t = 1; t < std::min(threadCount, pieces.size()); ++t)
        threads.emplace_back(work);
    work();
    // Destroying the jthreads joins them; the pieces may be read only after this.
    threads.clear();

    // Zero is the CRC-32 of no bytes, so it is right for an empty section and a neutral start for
    // combining.
    std::vector<std::optional<uint32_t>> crcs(sectionCount, uint32_t(0));
    for (const Piece &piece : pieces) {
        std::optional<uint32_t> &crc = crcs[piece.section];
        // One unreadable piece empties the result, and the later pieces of that section leave it
        // empty.
        if (!piece.read)
            crc.reset();
        else if (crc)
            crc = ImageChecksum::combine(*crc, piece.crc, piece.size);
    }
    return crcs;
}

const char *sectionName(size_t section)
{
    constexpr const char *names[sectionCount] = { "root", "doctor", "location", "heap", "detail" };
    return names[section];
}

// Where a reference in the root section read into `root` points in the file.
uint64_t targetInFile(const ImageHeader &header, const ImageRoot &root, const void *target)
{
    // References are relative to their own address, so a target's distance from the copy of the
    // root equals its distance from the root section in the file. With that section at 640, a
    // target 4096 bytes past `root` is at 4736.
    return header.sections[rootSection].offset
        + uint64_t(static_cast<const char *>(target) - reinterpret_cast<const char *>(&root));
}

} // namespace

std::string ImageCheck::refusal(int fd, std::string_view identity)
{
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0)
        return "it cannot be examined";
    const auto fileSize = uint64_t(status.st_size);
    ImageHeader header;
    if (fileSize < sizeof header || !readAt(fd, &header, sizeof header, 0))
        return "it is shorter than an image header";
    if (header.magic != magic)
        return "it is not a dataset image";
    if (header.version != version)
        return "it has format version " + std::to_string(header.version) + ", this service reads version "
            + std::to_string(version);
    if (header.byteOrder != byteOrderMark)
        return "it was written in another byte order";
    if (header.rootSize != sizeof(ImageRoot) || header.doctorSize != sizeof(ImageDoctor)
        || header.locationSize != sizeof(ImageLocation)
        || header.doctorDetailsSize != sizeof(ImageDoctorDetails)
        || header.locationDetailsSize != sizeof(ImageLocationDetails))
        return "it was written by another build of the service";
    // The checksum was taken with its own member zero, so it is worked out on a copy prepared the
    // same way.
    ImageHeader unchecked = header;
    unchecked.headerCrc = 0;
    if (ImageChecksum::of(std::as_bytes(std::span(&unchecked, 1))) != header.headerCrc)
        return "its header is damaged";
    if (header.fileSize != fileSize)
        return "it is " + std::to_string(fileSize) + " bytes long, not the " + std::to_string(header.fileSize)
            + " its header says";
    // The length is checked first, as the view must not reach past the fixed array.
    if (header.identityLength > identityCapacity
        || std::string_view(header.identity.data(), header.identityLength) != identity)
        return "it was made from another state of the database";
    for (size_t s = 0; s < sectionCount; ++s) {
        const ImageSection &section = header.sections[s];
        // The offset is compared before the subtraction, which therefore cannot wrap. In a file of
        // 1000 bytes, a section at 960 with size 64 is refused, since only 40 bytes remain.
        if (section.offset % sectionAlignment != 0 || section.offset < sizeof header
            || section.offset > fileSize || section.size > fileSize - section.offset)
            return std::string("its ") + sectionName(s) + " section lies outside the file";
    }
    if (header.sections[rootSection].size != sizeof(ImageRoot)
        || header.sections[doctorSection].size % sizeof(ImageDoctor) != 0
        || header.sections[locationSection].size % sizeof(ImageLocation) != 0)
        return "its sections do not hold whole records";
    const auto crcs = sectionChecksums(fd, header);
    for (size_t s = 0; s < sectionCount; ++s) {
        if (!crcs[s])
            return std::string("its ") + sectionName(s) + " section cannot be read";
        if (*crcs[s] != header.sections[s].crc)
            return std::string("its ") + sectionName(s) + " section is damaged";
    }
    // The root is used in place in these aligned bytes, because its references cannot be copied.
    // Only their sizes and targets have meaning here; the targets themselves are not in memory.
    alignas(ImageRoot) std::byte rootBytes[sizeof(ImageRoot)];
    if (!readAt(fd, rootBytes, sizeof rootBytes, header.sections[rootSection].offset))
        return "its root section cannot be read";
    const auto &root = *reinterpret_cast<const ImageRoot *>(rootBytes);
    const ImageSection &doctors = header.sections[doctorSection];
    const ImageSection &locations = header.sections[locationSection];
    // Each array must fill its section exactly, from the first byte to the last; where an empty
    // one points does not matter.
    if ((root.doctors.size() > 0 && targetInFile(header, root, root.doctors.data()) != doctors.offset)
        || root.doctors.size() * sizeof(ImageDoctor) != doctors.size
        || (root.locations.size() > 0
            && targetInFile(header, root, root.locations.data()) != locations.offset)
        || root.locations.size() * sizeof(ImageLocation) != locations.size)
        return "its root does not point at its records";
    const ImageSection &details = header.sections[detailSection];
    // Details share their section with texts, so a list need only lie within it. With the section
    // at 6400 and 640 bytes long, a list at 6912 may take up to 128 bytes.
    const auto inDetails = [&](const auto &list) {
        const uint64_t at = targetInFile(header, root, list.data());
        return list.empty()
            || (at >= details.offset && at <= details.offset + details.size
                && list.size() * sizeof(*list.data()) <= details.offset + details.size - at);
    };
    if (root.doctorDetails.size() != root.doctors.size()
        || root.locationDetails.size() != root.locations.size() || !inDetails(root.doctorDetails)
        || !inDetails(root.locationDetails))
        return "its root does not point at its records' details";
    return {};
}

} // namespace vozurive::service
