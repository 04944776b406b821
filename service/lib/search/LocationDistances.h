#pragma once

#include "data/ImageRecords.h"
#include "geo/GeoPoint.h"

#include <array>
#include <memory>
#include <mutex>
#include <span>
#include <vector>

namespace vozurive::service {

// The distance in miles from a search origin to every location, computed once per origin and shared
// by the requests that follow: the client searches around the same few points, and the great-circle
// formula over thousands of locations would otherwise take a good part of every request. Safe to use
// from any number of request threads.
class LocationDistances
{
public:
    // The miles from one origin to every location.
    class Table
    {
    public:
        explicit Table(std::vector<double> miles)
            : m_miles(std::move(miles))
        { }

        // By location index.
        const std::vector<double> &miles() const { return m_miles; }
        // The location indexes from the nearest to the farthest, equally far ones by index. Sorted
        // when first asked for: only a search that walks outwards from the origin needs it.
        const std::vector<uint32_t> &nearestFirst() const;

    private:
        std::vector<double> m_miles;
        mutable std::once_flag m_sorted;
        mutable std::vector<uint32_t> m_nearestFirst;
    };

    explicit LocationDistances(std::span<const ImageLocation> locations)
        : m_locations(locations)
    { }

    std::shared_ptr<const Table> from(const GeoPoint &origin) const;

private:
    struct Entry
    {
        GeoPoint origin;
        std::shared_ptr<const Table> table;
    };
    static constexpr size_t kept = 8; // most recent origins

    std::span<const ImageLocation> m_locations;
    mutable std::mutex m_mutex;
    mutable std::array<Entry, kept> m_recent;
    mutable size_t m_next = 0; // the entry to replace next
};

} // namespace vozurive::service
