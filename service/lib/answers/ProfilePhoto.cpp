#include "answers/ProfilePhoto.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace vozurive::service {
namespace {

// The first UTF-8 character of a word.
std::string firstCharacter(const std::string &word)
{
    // The lead byte tells the length: 0xC3 starts a two-byte character, so both bytes are taken
    // and the character is not split.
    size_t length = 1;
    const auto first = static_cast<unsigned char>(word[0]);
    if (first >= 0xF0)
        length = 4;
    else if (first >= 0xE0)
        length = 3;
    else if (first >= 0xC0)
        length = 2;
    return word.substr(0, std::min(length, word.size()));
}

bool startsWithLetter(const std::string &word)
{
    const auto first = static_cast<unsigned char>(word[0]);
    return first >= 0x80 || (first >= 'A' && first <= 'Z') || (first >= 'a' && first <= 'z');
}

} // namespace

std::string ProfilePhoto::initials(const std::string &name)
{
    // Words before a comma (credentials follow it), without initials such as "M.".
    const std::string main = name.substr(0, name.find(','));
    // Double spaces give empty words, which are skipped. A single usable word gives one initial,
    // not the same letter twice.
    std::vector<std::string> words;
    size_t start = 0;
    while (start < main.size()) {
        size_t end = main.find(' ', start);
        if (end == std::string::npos)
            end = main.size();
        const std::string word = main.substr(start, end - start);
        if (!word.empty() && startsWithLetter(word) && word.back() != '.')
            words.push_back(word);
        start = end + 1;
    }
    if (words.empty())
        return "?";
    std::string text = firstCharacter(words.front());
    if (words.size() > 1)
        text += firstCharacter(words.back());
    // Only ASCII letters are raised. The bytes of longer characters are 0x80 or above, so they
    // pass through whole.
    for (char &c : text) {
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
    }
    return text;
}

std::string ProfilePhoto::svg(const std::string &name, const std::string &id)
{
    static const char *const colours[] = { "#0080BA", "#027DB3", "#2E7D32", "#6A1B9A", "#AD1457",
                                           "#EF6C00", "#00838F", "#4E342E", "#37474F", "#C62828" };
    uint32_t hash = 2166136261u;
    for (unsigned char c : id)
        hash = (hash ^ c) * 16777619u;
    const std::string colour = colours[hash % (sizeof colours / sizeof *colours)];
    // Initials are letters only (no markup characters), so they need no escaping. The baseline is
    // placed by `y` alone (0.35 em below the middle centres capitals), since some renderers, Qt SVG
    // among them, ignore `dy`.
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"256\" height=\"256\" viewBox=\"0 0 256 256\">"
           "<rect width=\"256\" height=\"256\" fill=\""
        + colour
        + "\"/><text x=\"128\" y=\"164\" text-anchor=\"middle\" "
          "font-family=\"Roboto, DejaVu Sans, sans-serif\" font-size=\"104\" fill=\"#FFFFFF\">"
        + initials(name) + "</text></svg>\n";
}

} // namespace vozurive::service
