#pragma once

#include <string>
#include <string_view>

namespace vozurive::service {

// The text compressed with gzip byte for byte as the HTTP library compresses an answer: zlib at its
// default level, a gzip header without name or time. Each thread keeps one compressor and resets
// it for the next text; setting one up anew took longer than compressing a small answer.
std::string gzipCompressed(std::string_view text);

} // namespace vozurive::service
