#pragma once

#include "data/Dataset.h"
#include "data/PlaceIndex.h"
#include "query/QueryParameters.h"

#include <string>

namespace vozurive::service {

// The places that a typed city name or ZIP code starts (/api/v1/vozurive/places): those of the
// dataset's locations, then the US ZIP codes of the built-in gazetteer. The index is built from the
// locations once, when the service loads its dataset.
class PlaceSearch
{
public:
    // Places an answer holds at most.
    static constexpr size_t maxPlaces = 10;

    explicit PlaceSearch(const Dataset &dataset)
        : m_index(dataset.locations)
    { }

    // The answer as JSON text; the query is checked against SearchOptionsCatalog::placeParameters().
    std::string run(const QueryValues &query) const;

    const PlaceIndex &index() const { return m_index; }

private:
    PlaceIndex m_index;
};

} // namespace vozurive::service
