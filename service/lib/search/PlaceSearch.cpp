/*
 * Looks up the query's keyword, or empty text when it has none, in the place index and writes the
 * matches as JSON.
 */
#include "search/PlaceSearch.h"

#include "answers/PlaceJson.h"

namespace vozurive::service {

std::string PlaceSearch::run(const QueryValues &query) const
{
    return placesJson(m_index.find(query.text("keyword").value_or(std::string()), maxPlaces));
}

} // namespace vozurive::service
