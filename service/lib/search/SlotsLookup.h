#pragma once

#include "data/Dataset.h"
#include "query/QueryParameters.h"
#include "slots/SlotBook.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace vozurive::service {

// The free slots of one doctor or location that have not begun and start within the next days:
// a doctor's own, or a location's own and those of its doctors held at it; ordered by start and
// bounded.
class SlotsLookup
{
public:
    static constexpr std::size_t maxSlots = 500;
    static constexpr int defaultDays = 14;

    SlotsLookup(const Dataset &dataset, const SlotBook &book)
        : m_dataset(dataset)
        , m_book(book)
    { }

    // The answer as JSON text; `now` in seconds since the Unix epoch.
    std::string run(const QueryValues &query, std::int64_t now) const;

private:
    const Dataset &m_dataset;
    const SlotBook &m_book;
};

} // namespace vozurive::service
