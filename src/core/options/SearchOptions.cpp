/*
 * Takes both option sets by value and moves them into the members.
 */
#include "core/options/SearchOptions.h"

namespace vozurive {

SearchOptions::SearchOptions(SearchOptionsForType doctorOptions, SearchOptionsForType locationOptions)
    : m_doctorOptions(std::move(doctorOptions))
    , m_locationOptions(std::move(locationOptions))
{ }

} // namespace vozurive
