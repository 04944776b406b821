#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vozurive::service {

// The gzip member (RFC 1952) of the service's compressed answers, around raw deflate data made by
// http/Deflate: a header without name or time (the same ten bytes zlib writes at its default level
// on Unix), then the CRC-32 and the length of the text after the data.
constexpr std::string_view gzipHeader { "\x1f\x8b\x08\0\0\0\0\0\0\x03", 10 };

// The CRC-32 of the text, continued from the CRC of the bytes before it.
uint32_t crc32Of(std::string_view text, uint32_t crcBefore = 0);

// Appends the member's trailer: the CRC-32 and the length (modulo 2^32) of the whole text.
void appendGzipTrailer(std::string &out, uint32_t crc, uint64_t length);

// The text compressed with gzip in one piece: the header, the text's deflate stream, the trailer.
std::string gzipCompressed(std::string_view text);

} // namespace vozurive::service
