/*
 * Takes checksums with libdeflate and joins them with zlib; both compute the same CRC-32, so the
 * results can be mixed freely.
 */
#include "data/ImageChecksum.h"

#include <libdeflate.h>
#include <zlib.h>

namespace vozurive::service {

uint32_t ImageChecksum::of(std::span<const std::byte> bytes)
{
    return libdeflate_crc32(0, bytes.data(), bytes.size());
}

uint32_t ImageChecksum::combine(uint32_t first, uint32_t second, uint64_t secondSize)
{
    return uint32_t(crc32_combine64(first, second, z_off64_t(secondSize)));
}

} // namespace vozurive::service
