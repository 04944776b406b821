#pragma once

#include "geo/GeoPoint.h"

#include <optional>
#include <string_view>
#include <vector>

namespace vozurive::service {

// A US ZIP code with its city ("New Haven", in title case), state ("CT") and point. The texts lie
// in the table built into the executable and live as long as the program.
struct ZipCodePlace
{
    std::string_view zipCode;
    std::string_view city;
    std::string_view stateCode;
    GeoPoint point;
};

// The US ZIP codes built into the service (service/data/us-zip-codes.tsv, from the zipcodes
// package): each with its city, state and point. Read by any number of threads.
class Gazetteer
{
public:
    // The built-in table, read once, on first use; thread-safe.
    static const Gazetteer &unitedStates();

    // The places of a table's text: lines of `zip<TAB>city<TAB>state<TAB>latitude<TAB>longitude`
    // in ZIP order. A line that is not such a row is left out. The text must outlive the gazetteer.
    explicit Gazetteer(std::string_view table);

    // The place of a ZIP code: five digits, or ZIP+4 ("06510-1234" or "065101234"); surrounding
    // spaces ignored; none when unknown or not a ZIP code.
    std::optional<ZipCodePlace> find(std::string_view zipCode) const;

    // Every ZIP code, in ZIP order.
    const std::vector<ZipCodePlace> &places() const { return m_places; }

private:
    std::vector<ZipCodePlace> m_places;
};

} // namespace vozurive::service
