/*
 * Joins a place's parts, spelt as given, into a label to read, and folds a text into a key to
 * compare.
 */
#include "data/Place.h"

#include "text/TextFolding.h"

namespace vozurive::service {

std::string placeLabel(std::string_view city, std::string_view state, std::string_view zip)
{
    std::string rest(state);
    // Without a state the ZIP code directly follows the comma: "Long Beach, 90802".
    if (!zip.empty())
        (rest += rest.empty() ? "" : " ") += zip;
    return rest.empty() ? std::string(city) : std::string(city) + ", " + rest;
}

std::string placeKey(std::string_view text)
{
    std::string key;
    for (const std::string &word : foldedWords(text)) {
        if (!key.empty())
            key += ' ';
        key += word;
    }
    return key;
}

} // namespace vozurive::service
