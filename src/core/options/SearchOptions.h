#pragma once

#include "core/options/SearchOptionsForType.h"

#include <QString>

namespace vozurive {

// The options of both kinds of search, loaded once and shared read-only.
class SearchOptions
{
public:
    SearchOptions(SearchOptionsForType doctorOptions, SearchOptionsForType locationOptions);

    const SearchOptionsForType &doctorOptions() const { return m_doctorOptions; }
    const SearchOptionsForType &locationOptions() const { return m_locationOptions; }

private:
    SearchOptionsForType m_doctorOptions;
    SearchOptionsForType m_locationOptions;
};

} // namespace vozurive
