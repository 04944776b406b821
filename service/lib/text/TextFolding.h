#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vozurive::service {

// Folded form of a text for matching: lower case, Latin accents removed (é → e, ß → ss, Nguyễn →
// nguyen), combining marks dropped. Other characters are kept as they are.
std::string foldText(std::string_view text);

// The folded words of a text: runs of letters and digits; every other character separates words.
std::vector<std::string> foldedWords(std::string_view text);

// Text on one line without control characters, blanks collapsed, cut to at most `limit` bytes at a
// character boundary.
std::string plainLine(std::string_view text, size_t limit);

// Whether the text is well-formed UTF-8 without control characters.
bool isCleanUtf8(std::string_view text);

// Text with leading and trailing blanks removed.
std::string_view trimmed(std::string_view text);

// Whether two texts are the same when ASCII letters are compared without their case (as the names
// of HTTP header fields are).
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

} // namespace vozurive::service
