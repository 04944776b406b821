#pragma once

#include "data/Dataset.h"
#include "slots/Slot.h"

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

namespace vozurive::service {

// The demo's appointment slots, derived from a doctor's record and the service's start day each
// time they are asked for, so that no slot is held in memory for the whole dataset: from the start
// day for six weeks (and at least to the soonest day), slots of 20 or 30 minutes from 8:00 to
// 17:30 Pacific time on weekdays and on the soonest day. Those before the doctor's soonest
// new-patient time are busy, the one at that time is free, later ones are free or busy; a doctor
// who takes no new patients has no free slot. Each is held at one of the doctor's locations, with
// the doctor's phone (else the location's) and no booking link. Locations have no slots of their
// own.
class DemoSlots
{
public:
    static constexpr int days = 42;
    static constexpr const char *serviceType = "Office visit";

    DemoSlots(const Dataset &dataset, std::chrono::sys_days startDay);

    std::vector<Slot> of(const std::string &recordId) const;

private:
    const Dataset &m_dataset;
    std::chrono::sys_days m_startDay;
};

} // namespace vozurive::service
