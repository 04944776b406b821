/*
 * Translates filter kinds to and from their wire names by scanning one table, so both directions
 * agree. The failure cases differ: a value not in the table gives an empty string, while an
 * unknown text throws.
 */
#include "core/options/SearchResultFilterType.h"

#include "core/log/VozuriveError.h"

#include <array>
#include <utility>

namespace vozurive {
namespace {

// A new filter kind needs a row here and a larger array size; without the row it has no wire name
// and cannot be read.
constexpr std::array<std::pair<SearchResultFilterType, const char16_t *>, 6> kNames { {
    { SearchResultFilterType::pickOne, u"pickOne" },
    { SearchResultFilterType::pickMultiple, u"pickMultiple" },
    { SearchResultFilterType::boolean, u"boolean" },
    { SearchResultFilterType::group, u"group" },
    { SearchResultFilterType::hidden, u"hidden" },
    { SearchResultFilterType::alias, u"alias" },
} };

} // namespace

QString wireName(SearchResultFilterType type)
{
    for (const auto &[value, name] : kNames) {
        if (value == type)
            return QString::fromUtf16(name);
    }
    return {};
}

QString toString(SearchResultFilterType type)
{
    return u"SearchResultFilterType."_qs + wireName(type);
}

SearchResultFilterType filterTypeFromString(const QString &text)
{
    for (const auto &[value, name] : kNames) {
        if (text == QStringView(name))
            return value;
    }
    throw VozuriveError(u"Unknown filter type: "_qs + text);
}

} // namespace vozurive
