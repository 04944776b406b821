#pragma once

#include <stdexcept>
#include <stop_token>

namespace vozurive::service {

// Thrown by long start-up work (generating, saving, loading the dataset) that sees that the
// service was asked to stop.
class StopRequested : public std::runtime_error
{
public:
    StopRequested()
        : std::runtime_error("stopped on request")
    { }
};

inline void throwIfStopRequested(const std::stop_token &stop)
{
    if (stop.stop_requested())
        throw StopRequested();
}

} // namespace vozurive::service
