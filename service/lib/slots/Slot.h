#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace vozurive::service {

// One appointment slot of a doctor or a location, as a feed or the demo gives it. Texts are plain
// and bounded by whoever made the slot.
struct Slot
{
    // Seconds since the Unix epoch (UTC); `end` is after `start`.
    std::int64_t start = 0;
    std::int64_t end = 0;
    bool free = true;
    // The dataset location the slot is held at; empty when the feed does not say.
    std::string locationId;
    std::string serviceType;
    // An https link only; empty when there is none.
    std::string bookingLink;
    std::string bookingPhone;
};

// The slots of the dataset's records, keyed by the doctor's or location's ID, each list ordered by
// start.
using SlotsByRecord = std::unordered_map<std::string, std::vector<Slot>>;

} // namespace vozurive::service
