/*
 * Wraps raw deflate data as a gzip member by appending header, compressed text and trailer to one
 * string in that order.
 */
#include "http/Gzip.h"

#include "http/Deflate.h"

#include <libdeflate.h>

namespace vozurive::service {

uint32_t crc32Of(std::string_view text, uint32_t crcBefore)
{
    return libdeflate_crc32(crcBefore, text.data(), text.size());
}

void appendGzipTrailer(std::string &out, uint32_t crc, uint64_t length)
{
    // Both little-endian.
    for (const uint32_t value : { crc, uint32_t(length) }) {
        // The lowest byte goes first: 0x01020304 is written as 04 03 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            out += char((value >> shift) & 0xff);
    }
}

std::string gzipCompressed(std::string_view text)
{
    std::string out(gzipHeader);
    appendDeflated(out, text);
    appendGzipTrailer(out, crc32Of(text), text.size());
    return out;
}

} // namespace vozurive::service
