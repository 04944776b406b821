#pragma once

#include <QString>

namespace vozurive {

// The kind of records in a search answer.
enum class SearchResponseType { doctors, locations };

// "SearchResponseType." followed by the value's name.
QString toString(SearchResponseType type);

} // namespace vozurive
