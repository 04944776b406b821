#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vozurive::service {

// Raw deflate streams (RFC 1951) made with libdeflate, and the means to join several into one.
//
// libdeflate's level 1: it compresses a 1,000-row search answer (1.4 MB) in a fifth of the time
// zlib takes at its default level, to 15 % of its size instead of 12 %; the answers of a request
// asked again are spliced from kept parts (see GzipAnswerCache), so what is left to pay for is
// mostly the answers of requests asked once.
constexpr int deflateLevel = 1;

// Appends a complete raw deflate stream of the text: its last block is final.
void appendDeflated(std::string &out, std::string_view text);

// Makes the complete raw deflate stream that takes up `stream` from `start` to its end into the
// first part of a longer stream: its final block is made non-final, and an empty stored block
// after it brings the stream to a byte boundary, where any block can follow. Throws when the bytes
// are not exactly one complete stream.
void leaveOpen(std::string &stream, size_t start);

// Appends the bytes as one non-final stored block (at most 65,535 bytes) to a stream that ends on
// a byte boundary.
void appendStoredBlock(std::string &stream, std::string_view bytes);

} // namespace vozurive::service
