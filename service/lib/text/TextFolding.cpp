/*
 * Decodes UTF-8 one code point at a time and builds from it folded text for matching, lists of
 * folded words and a check for well-formed text. The decoder reports a malformed sequence as
 * 0xFFFFFFFF and moves on by one byte, so its callers' loops always advance; folding drops such
 * bytes, while the check fails on them. A decoded character goes through a table of Latin ranges
 * and is written back as UTF-8 when no range holds it. The remaining helpers work on bytes and do
 * not decode.
 */
#include "text/TextFolding.h"

#include <algorithm>
#include <cstdint>

namespace vozurive::service {
namespace {

// Decodes one UTF-8 sequence at `pos`; returns the code point and advances `pos`, or returns
// 0xFFFFFFFF for a malformed sequence (advancing by one byte).
char32_t decode(std::string_view text, size_t &pos)
{
    const auto byte = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char first = byte(pos);
    if (first < 0x80) {
        ++pos;
        return first;
    }
    int length = 0;
    char32_t code = 0;
    // The lead byte gives the length and the top bits of the code point, and each later byte adds
    // six. C3 A9 starts with 3 and ends as 3 * 64 + 0x29 = 0xE9, the letter é.
    if ((first & 0xE0) == 0xC0) {
        length = 2;
        code = first & 0x1F;
    } else if ((first & 0xF0) == 0xE0) {
        length = 3;
        code = first & 0x0F;
    } else if ((first & 0xF8) == 0xF0) {
        length = 4;
        code = first & 0x07;
    } else {
        ++pos;
        return 0xFFFFFFFF;
    }
    // Must come before the loop below, which reads up to `length` bytes from `pos`.
    if (pos + length > text.size()) {
        ++pos;
        return 0xFFFFFFFF;
    }
    for (int i = 1; i < length; ++i) {
        const unsigned char next = byte(pos + i);
        if ((next & 0xC0) != 0x80) {
            ++pos;
            return 0xFFFFFFFF;
        }
        code = (code << 6) | (next & 0x3F);
    }
    // Smallest code point that needs each length, indexed by the length itself, so the first two
    // entries are fillers. It rejects overlong forms: C0 AF would decode to 0x2F, which is below
    // 0x80. Surrogates and values above 0x10FFFF are refused as well.
    static constexpr char32_t smallest[] = { 0, 0, 0x80, 0x800, 0x10000 };
    if (code < smallest[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) {
        ++pos;
        return 0xFFFFFFFF;
    }
    pos += length;
    return code;
}

// Expects a code point that decode() accepted; the marker 0xFFFFFFFF must be filtered out before.
void encode(char32_t code, std::string &out)
{
    if (code < 0x80) {
        out += char(code);
    } else if (code < 0x800) {
        out += char(0xC0 | (code >> 6));
        out += char(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += char(0xE0 | (code >> 12));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    } else {
        out += char(0xF0 | (code >> 18));
        out += char(0x80 | ((code >> 12) & 0x3F));
        out += char(0x80 | ((code >> 6) & 0x3F));
        out += char(0x80 | (code & 0x3F));
    }
}

struct FoldRange
{
    char32_t first;
    char32_t last;
    const char *folded;
};

// Latin letters with diacritics and their plain lower-case forms.
constexpr FoldRange foldRanges[] = {
    { 0xC0, 0xC5, "a" },     { 0xC6, 0xC6, "ae" },    { 0xC7, 0xC7, "c" },     { 0xC8, 0xCB, "e" },
    { 0xCC, 0xCF, "i" },     { 0xD0, 0xD0, "d" },     { 0xD1, 0xD1, "n" },     { 0xD2, 0xD6, "o" },
    { 0xD8, 0xD8, "o" },     { 0xD9, 0xDC, "u" },     { 0xDD, 0xDD, "y" },     { 0xDE, 0xDE, "th" },
    { 0xDF, 0xDF, "ss" },    { 0xE0, 0xE5, "a" },     { 0xE6, 0xE6, "ae" },    { 0xE7, 0xE7, "c" },
    { 0xE8, 0xEB, "e" },     { 0xEC, 0xEF, "i" },     { 0xF0, 0xF0, "d" },     { 0xF1, 0xF1, "n" },
    { 0xF2, 0xF6, "o" },     { 0xF8, 0xF8, "o" },     { 0xF9, 0xFC, "u" },     { 0xFD, 0xFD, "y" },
    { 0xFE, 0xFE, "th" },    { 0xFF, 0xFF, "y" },     { 0x100, 0x105, "a" },   { 0x106, 0x10D, "c" },
    { 0x10E, 0x111, "d" },   { 0x112, 0x11B, "e" },   { 0x11C, 0x123, "g" },   { 0x124, 0x127, "h" },
    { 0x128, 0x131, "i" },   { 0x132, 0x133, "ij" },  { 0x134, 0x135, "j" },   { 0x136, 0x138, "k" },
    { 0x139, 0x142, "l" },   { 0x143, 0x14B, "n" },   { 0x14C, 0x151, "o" },   { 0x152, 0x153, "oe" },
    { 0x154, 0x159, "r" },   { 0x15A, 0x161, "s" },   { 0x162, 0x167, "t" },   { 0x168, 0x173, "u" },
    { 0x174, 0x175, "w" },   { 0x176, 0x178, "y" },   { 0x179, 0x17E, "z" },   { 0x17F, 0x17F, "s" },
    { 0x1A0, 0x1A1, "o" },   { 0x1AF, 0x1B0, "u" },   { 0x1EA0, 0x1EB7, "a" }, { 0x1EB8, 0x1EC7, "e" },
    { 0x1EC8, 0x1ECB, "i" }, { 0x1ECC, 0x1EE3, "o" }, { 0x1EE4, 0x1EF1, "u" }, { 0x1EF2, 0x1EF9, "y" },
};

// The ranges do not overlap, so their order does not affect the result. Null means that the
// character has no plain Latin form here.
const char *foldedLatin(char32_t code)
{
    for (const FoldRange &range : foldRanges) {
        if (code >= range.first && code <= range.last)
            return range.folded;
    }
    return nullptr;
}

bool isCombiningMark(char32_t code)
{
    return code >= 0x300 && code <= 0x36F;
}

void appendFolded(char32_t code, std::string &out)
{
    if (code < 0x80)
        out += char(code >= 'A' && code <= 'Z' ? code + ('a' - 'A') : code);
    else if (const char *folded = foldedLatin(code))
        out += folded;
    else
        encode(code, out);
}

// Letters and digits make words; of the non-ASCII characters, the Latin-1 symbols and general
// punctuation separate words, everything else is taken as a letter.
bool isWordCharacter(char32_t code)
{
    if (code < 0x80)
        return (code >= '0' && code <= '9') || (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
    // 0xD7 and 0xF7 are the signs × and ÷, which lie in the middle of the Latin-1 letters.
    if (code < 0xC0 || code == 0xD7 || code == 0xF7)
        return false;
    return !(code >= 0x2000 && code <= 0x206F);
}

} // namespace

std::string foldText(std::string_view text)
{
    std::string out;
    // Folding never makes the text longer: the two-letter forms, such as "ss" for ß, replace
    // characters of two bytes. One reservation is therefore enough.
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code = decode(text, pos);
        // Dropping the marks makes both spellings of é equal: the single code point folds to "e"
        // through the table, and "e" followed by U+0301 loses the mark.
        if (code != 0xFFFFFFFF && !isCombiningMark(code))
            appendFolded(code, out);
    }
    return out;
}

std::vector<std::string> foldedWords(std::string_view text)
{
    std::vector<std::string> words;
    std::string current;
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code = decode(text, pos);
        // Skipped without ending the word, so an accent written as a separate mark does not split
        // it in two.
        if (code == 0xFFFFFFFF || isCombiningMark(code))
            continue;
        if (!isWordCharacter(code)) {
            if (!current.empty())
                words.push_back(std::move(current));
            // A moved-from string has an unspecified value, so it is cleared before the next word
            // is collected.
            current.clear();
            continue;
        }
        appendFolded(code, current);
    }
    // A word that reaches the end of the text has no separator after it to store it.
    if (!current.empty())
        words.push_back(std::move(current));
    return words;
}

bool isCleanUtf8(std::string_view text)
{
    size_t pos = 0;
    while (pos < text.size()) {
        const char32_t code = decode(text, pos);
        // Tabs and line breaks are below 0x20 and fail too. An empty text passes.
        if (code == 0xFFFFFFFF || code < 0x20 || code == 0x7F)
            return false;
    }
    return true;
}

std::string_view trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    // For a text of blanks alone, substr() below would throw, as its start would be npos.
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    // The sizes are compared first because std::equal reads as many characters from `b` as `a`
    // has.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

std::string plainLine(std::string_view text, size_t limit)
{
    std::string out;
    out.reserve(std::min(text.size(), limit));
    bool blank = false;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f || c == ' ') {
            // A blank is only noted here and written before the next visible character, so leading
            // and trailing ones vanish: "  a \n b " becomes "a b".
            blank = !out.empty();
            continue;
        }
        if (blank) {
            out += ' ';
            blank = false;
        }
        out += c;
    }
    if (out.size() > limit) {
        // Backs up while the first byte to be dropped is a continuation byte. For "aé", three
        // bytes, and a limit of 2, the cut moves from 2 to 1 and leaves "a".
        size_t cut = limit;
        while (cut > 0 && (static_cast<unsigned char>(out[cut]) & 0xc0) == 0x80)
            --cut;
        out.resize(cut);
        // The cut may fall right after a space: "ab cd" cut to 3 bytes would end in one.
        while (!out.empty() && out.back() == ' ')
            out.pop_back();
    }
    return out;
}

} // namespace vozurive::service
