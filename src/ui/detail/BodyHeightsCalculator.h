#pragma once

#include "ui/widgets/NamedSectionHeight.h"

#include <optional>

namespace vozurive {

class DetailVisibilityToggles;
class Doctor;
class Location;

// The registry of one detail screen's named sections, and the height left for the body under the
// heading rows once the measuring pass has been laid out.
class BodyHeightsCalculator : public NamedSectionRegistry
{
public:
    std::optional<int> bodyHeight() const { return m_bodyHeight; }
    std::optional<double> bodyDetailHeight() const { return m_bodyDetailHeight; }

    // Reads the heights of "body", "nameHeading", "body.headingInfo" and, for a location with chips
    // shown, "body.location.chips", and sets the body detail height: body minus the two heading
    // rows, minus 5.0, minus the chips, minus 2.8. Exactly one of `doctor` and `location` is given.
    // A failure is logged as "Error calculating body height: " and raised again.
    void calculateBodyHeight(const Doctor *doctor, const Location *location,
                             const DetailVisibilityToggles &toggles);

private:
    std::optional<int> m_bodyHeight;
    std::optional<double> m_bodyDetailHeight;
};

} // namespace vozurive
