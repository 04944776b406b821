#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace vozurive::service {

// The CRC-32 (as zlib and gzip compute it) that a dataset image keeps of its header and each of its
// sections: worked out with libdeflate, several times as fast as zlib, since every start checks
// the whole file.
class ImageChecksum
{
public:
    static uint32_t of(std::span<const std::byte> bytes);
    // The checksum of two pieces one after the other, from the checksum of each and the length of
    // the second.
    static uint32_t combine(uint32_t first, uint32_t second, uint64_t secondSize);
};

} // namespace vozurive::service
