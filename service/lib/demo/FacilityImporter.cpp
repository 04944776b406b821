/*
 * Turns a CSV list of facilities into Facility records. read opens the file and hands the stream
 * to parse, which learns the column positions from the header and then splits, trims, normalises
 * and checks one row per line. An unreadable file, empty input or a missing column throws, while a
 * bad row only adds a line to the skipped list and the import goes on. typeNamesFor stands apart
 * as a fixed lookup from a category to type names; parse keeps the category text without checking
 * it.
 */
#include "demo/FacilityImporter.h"

#include "text/TextFolding.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <stdexcept>

namespace vozurive::service {
namespace {

// Splits one CSV line; quoted fields may hold commas and doubled quotes.
std::vector<std::string> splitCsv(const std::string &line)
{
    // There is one field from the start, so an empty line gives one empty field and "a,,b" gives
    // three, the middle one empty.
    std::vector<std::string> fields(1);
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Must be tested before the closing quote: a doubled quote stands for one literal
            // quote, and the extra step of the index passes its second half.
            if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
                fields.back() += '"';
                ++i;
            } else if (c == '"') {
                quoted = false;
            } else {
                fields.back() += c;
            }
        } else if (c == '"') {
            quoted = true;
        } else if (c == ',') {
            fields.emplace_back();
        } else if (c != '\r') {
            // A carriage return outside quotes is dropped, so lines ending in CRLF read the same
            // as lines ending in LF.
            fields.back() += c;
        }
    }
    return fields;
}

// Succeeds only when the whole text is one finite number: "33.78" passes, while "33.78N", "nan"
// and an empty text fail.
bool parseDouble(const std::string &text, double &value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && std::isfinite(value);
}

// Looks only for a to z, so a text without letters, or an empty one, counts as upper case too.
bool isUpperCaseText(const std::string &text)
{
    return std::none_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

std::string digitsOnly(const std::string &text)
{
    std::string digits;
    for (char c : text) {
        if (c >= '0' && c <= '9')
            digits += c;
    }
    return digits;
}

} // namespace

// A single lower-case letter anywhere returns the text unchanged, so "McKay CLINIC" stays as it
// is. Otherwise each word keeps its first character and has the rest lowered, unless it is on the
// keep list or starts with a digit.
std::string FacilityImporter::titleCase(const std::string &text)
{
    if (!isUpperCaseText(text))
        return text;
    static const char *const keep[] = { "LLC", "LP",  "LLP", "MD",   "DO",  "PC",  "II", "III",
                                        "IV",  "USA", "VA",  "UCLA", "UCI", "USC", "NE", "NW",
                                        "SE",  "SW",  "N",   "S",    "E",   "W" };
    std::string out;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = start;
        // The apostrophe belongs to the word: "WOMEN'S" becomes "Women's", where a break there
        // would leave a capital S.
        while (end < text.size()
               && (std::isalnum(static_cast<unsigned char>(text[end])) || text[end] == '\''))
            ++end;
        std::string word = text.substr(start, end - start);
        const bool kept =
            std::any_of(std::begin(keep), std::end(keep), [&](const char *k) { return word == k; });
        // The keep list is compared with the whole word, so "SE" stays but "SEAL" becomes "Seal".
        // A leading digit protects suite numbers: "STE 12B" becomes "Ste 12B".
        if (!kept && !word.empty() && !std::isdigit(static_cast<unsigned char>(word[0]))) {
            for (size_t i = 1; i < word.size(); ++i)
                word[i] = char(std::tolower(static_cast<unsigned char>(word[i])));
        }
        out += word;
        // The separator is copied as it is, so spacing and punctuation survive.
        if (end < text.size())
            out += text[end];
        start = end + 1;
    }
    return out;
}

FacilityList FacilityImporter::read(const std::string &path)
{
    std::ifstream input(path);
    if (!input)
        throw std::runtime_error("cannot read the facility list " + path);
    return parse(input);
}

FacilityList FacilityImporter::parse(std::istream &input)
{
    static const std::vector<std::string> expected = { "category", "npi", "name",     "address",   "city",
                                                       "state",    "zip", "latitude", "longitude", "phone" };
    FacilityList list;
    std::string line;
    if (!std::getline(input, line))
        throw std::runtime_error("the facility list is empty");
    const auto header = splitCsv(line);
    // Columns are found by name, so their order is free and extra ones do no harm. When a name
    // occurs twice, the later column wins.
    std::map<std::string, size_t> column;
    for (size_t i = 0; i < header.size(); ++i)
        column[std::string(trimmed(header[i]))] = i;
    for (const std::string &name : expected) {
        if (!column.count(name))
            throw std::runtime_error("the facility list has no column \"" + name + "\"");
    }

    size_t lineNumber = 1;
    while (std::getline(input, line)) {
        ++lineNumber;
        if (trimmed(line).empty())
            continue;
        const auto fields = splitCsv(line);
        // The header check above must cover each name asked for here: the map's operator[] would
        // insert index 0 for an unknown one and read the first column. A row shorter than the
        // header gives empty text for its missing fields.
        const auto field = [&](const char *name) {
            const size_t index = column[name];
            return index < fields.size() ? std::string(trimmed(fields[index])) : std::string();
        };
        const auto skip = [&](const std::string &reason) {
            list.skipped.push_back("line " + std::to_string(lineNumber) + ": " + reason);
        };
        Facility facility;
        facility.category = field("category");
        facility.npi = digitsOnly(field("npi"));
        facility.name = titleCase(field("name"));
        facility.address = titleCase(field("address"));
        facility.city = titleCase(field("city"));
        facility.stateCode = field("state");
        facility.zipCode = field("zip");
        facility.phone = digitsOnly(field("phone"));
        // Checked before the coordinates, so a row with both faults is reported once, for its
        // name.
        if (facility.name.empty() || !isCleanUtf8(facility.name)) {
            skip("no usable name");
            continue;
        }
        double latitude = 0;
        double longitude = 0;
        // The limits themselves are allowed. A row with the two values swapped is caught when the
        // longitude does not fit a latitude, as with -118.18.
        if (!parseDouble(field("latitude"), latitude) || !parseDouble(field("longitude"), longitude)
            || latitude < -90 || latitude > 90 || longitude < -180 || longitude > 180) {
            skip("unusable coordinates");
            continue;
        }
        // GeoPoint holds the longitude first.
        facility.point = { longitude, latitude };
        // A phone or npi without exactly ten digits is emptied, but the row is kept. A phone
        // written with a leading country code 1 has eleven digits and is emptied too.
        if (facility.phone.size() != 10)
            facility.phone.clear();
        if (facility.npi.size() != 10)
            facility.npi.clear();
        list.facilities.push_back(std::move(facility));
    }
    return list;
}

// The match is exact, including case. An unknown or empty category falls back to "Primary Care",
// so the result is never empty.
std::vector<std::string> FacilityImporter::typeNamesFor(const std::string &category)
{
    static const std::map<std::string, std::vector<std::string>> types = {
        { "Ambulatory Surgery Center", { "Ambulatory Surgery Center" } },
        { "Dialysis Center", { "Dialysis Center" } },
        { "Hospital", { "Hospital" } },
        { "Pediatrics", { "Pediatrics", "Primary Care" } },
        { "Urgent Care", { "Urgent Care" } },
        { "Veterans Clinic", { "Veterans Clinic" } },
        { "Women's Health", { "Women's Health" } },
    };
    const auto found = types.find(category);
    return found == types.end() ? std::vector<std::string> { "Primary Care" } : found->second;
}

} // namespace vozurive::service
