#pragma once

#include <QString>

namespace vozurive {

// How the service offers a filter.
enum class SearchResultFilterType { pickOne, pickMultiple, boolean, group, hidden, alias };

// The name on the wire ("pickOne").
QString wireName(SearchResultFilterType type);

// "SearchResultFilterType." followed by the value's name.
QString toString(SearchResultFilterType type);

// Reads a wire name, exactly and case-sensitively; throws VozuriveError "Unknown filter type: X".
SearchResultFilterType filterTypeFromString(const QString &text);

} // namespace vozurive
