/*
 * Builds a sorted table of ZIP codes from tab-separated text and answers lookups by binary search.
 * The constructor cuts the text into lines, lets rowOf check each one, and leaves the accepted
 * rows in order with one row per code. find reduces its input to five digits before searching. The
 * rows hold views into the text instead of copies, and nothing changes them after construction.
 */
#include "geo/Gazetteer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vozurive::service {

// The text of service/data/us-zip-codes.tsv, made into a source at build time (EmbedText.cmake).
std::string_view builtInZipCodeTable();

namespace {

// An empty text passes, so callers check the length themselves.
bool isDigits(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// The next field of a line, up to a tab or the line's end; the line keeps what follows it.
std::string_view takeField(std::string_view &line)
{
    // Without a tab, find gives npos, which the minimum turns into the line's length. The clamp on
    // the removal likewise leaves an empty line after the last field.
    const size_t end = std::min(line.find('\t'), line.size());
    const std::string_view field = line.substr(0, end);
    line.remove_prefix(std::min(end + 1, line.size()));
    return field;
}

// The negated comparison also rejects NaN, which from_chars reads from "nan" and for which a plain
// "greater than" test would be false.
std::optional<double> degreesOf(std::string_view text, double limit)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()
        || !(std::abs(value) <= limit))
        return std::nullopt;
    return value;
}

// Each takeField shortens the line, so the calls must follow the column order. Text left over
// after the fifth field rejects the row.
std::optional<ZipCodePlace> rowOf(std::string_view line)
{
    ZipCodePlace place;
    place.zipCode = takeField(line);
    place.city = takeField(line);
    place.stateCode = takeField(line);
    const std::optional<double> latitude = degreesOf(takeField(line), 90);
    const std::optional<double> longitude = degreesOf(takeField(line), 180);
    if (place.zipCode.size() != 5 || !isDigits(place.zipCode) || place.city.empty()
        || place.stateCode.size() != 2 || !latitude || !longitude || !line.empty())
        return std::nullopt;
    place.point = { *longitude, *latitude };
    return place;
}

bool zipOrder(const ZipCodePlace &a, const ZipCodePlace &b)
{
    return a.zipCode < b.zipCode;
}

} // namespace

const Gazetteer &Gazetteer::unitedStates()
{
    static const Gazetteer table(builtInZipCodeTable());
    return table;
}

Gazetteer::Gazetteer(std::string_view table)
{
    // One more than the newlines covers a last line without one, so the vector never grows while
    // it is filled.
    m_places.reserve(std::count(table.begin(), table.end(), '\n') + 1);
    while (!table.empty()) {
        const size_t end = std::min(table.find('\n'), table.size());
        if (const std::optional<ZipCodePlace> place = rowOf(table.substr(0, end)))
            m_places.push_back(*place);
        table.remove_prefix(std::min(end + 1, table.size()));
    }
    // The table is written in ZIP order; a row out of order would hide from the binary search.
    if (!std::is_sorted(m_places.begin(), m_places.end(), zipOrder))
        std::stable_sort(m_places.begin(), m_places.end(), zipOrder);
    // unique compares neighbours only, so the rows must be in order by now. It keeps the first of
    // equal codes, and the stable sort makes that the one that came first in the text.
    m_places.erase(
        std::unique(m_places.begin(), m_places.end(),
                    [](const ZipCodePlace &a, const ZipCodePlace &b) { return a.zipCode == b.zipCode; }),
        m_places.end());
    m_places.shrink_to_fit();
}

std::optional<ZipCodePlace> Gazetteer::find(std::string_view zipCode) const
{
    const size_t first = zipCode.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    zipCode = zipCode.substr(first, zipCode.find_last_not_of(" \t") - first + 1);
    // Only the four added digits are checked here; the first five are checked below, once the rest
    // is cut off.
    const bool zipPlusFour = (zipCode.size() == 10 && zipCode[5] == '-' && isDigits(zipCode.substr(6)))
        || (zipCode.size() == 9 && isDigits(zipCode.substr(5)));
    if (zipCode.size() != 5 && !zipPlusFour)
        return std::nullopt;
    zipCode = zipCode.substr(0, 5);
    if (!isDigits(zipCode))
        return std::nullopt;
    // lower_bound gives the first code not less than the one sought, so an unknown code lands on a
    // larger one or on the end; both are ruled out below.
    const auto place =
        std::lower_bound(m_places.begin(), m_places.end(), ZipCodePlace { zipCode, {}, {}, {} }, zipOrder);
    if (place == m_places.end() || place->zipCode != zipCode)
        return std::nullopt;
    return *place;
}

} // namespace vozurive::service
