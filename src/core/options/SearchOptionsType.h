#pragma once

#include <QString>

namespace vozurive {

// The two kinds of search whose options the service publishes.
enum class SearchOptionsType { doctors, locations };

// The value's name ("doctors"), as used in the options path.
QString name(SearchOptionsType type);

// "SearchOptionsType." followed by the value's name.
QString toString(SearchOptionsType type);

} // namespace vozurive
