#pragma once

#include <zlib.h>

#include <optional>
#include <string>
#include <string_view>

namespace vozurive::test {

// The text of exactly one gzip member, decompressed by zlib, which checks its CRC-32 and length;
// none for anything else (a damaged member, bytes after it, a text over `limit` bytes).
inline std::optional<std::string> gunzipped(std::string_view member, size_t limit = size_t(1) << 26)
{
    z_stream stream {};
    if (inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK)
        return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(member.data()));
    stream.avail_in = uInt(member.size());
    std::string text;
    int result = Z_OK;
    while (result == Z_OK && text.size() < limit) {
        char chunk[65536];
        stream.next_out = reinterpret_cast<Bytef *>(chunk);
        stream.avail_out = sizeof chunk;
        result = inflate(&stream, Z_NO_FLUSH);
        text.append(chunk, sizeof chunk - stream.avail_out);
    }
    const bool whole = result == Z_STREAM_END && stream.avail_in == 0 && text.size() <= limit;
    inflateEnd(&stream);
    return whole ? std::optional(text) : std::nullopt;
}

} // namespace vozurive::test
