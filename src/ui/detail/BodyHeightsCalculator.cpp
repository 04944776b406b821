/*
 * Turns the measured heights of a detail screen's named sections into the space left for the
 * scrolling body. The sections must have been laid out before the calculation, because it reads
 * their current heights from the registry that this class extends. Both results stay empty until a
 * calculation sets them, and each later run overwrites them.
 */
#include "ui/detail/BodyHeightsCalculator.h"

#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "core/records/Doctor.h"
#include "core/records/Location.h"
#include "ui/detail/DetailVisibilityToggles.h"

namespace vozurive {

using namespace Qt::StringLiterals;

void BodyHeightsCalculator::calculateBodyHeight(const Doctor *doctor, const Location *location,
                                                const DetailVisibilityToggles &toggles)
{
    try {
        // Equal truth values mean that both pointers are null or both are set; either case is
        // refused.
        if (bool(doctor) == bool(location))
            throw VozuriveError(u"calculateBodyHeight needs exactly one of a doctor and a location"_s);
        const int safeArea = section(u"safeArea"_s).height();
        const int appBar = section(u"appBar"_s).height();
        m_bodyHeight = section(u"body"_s).height();
        const int nameHeading = section(u"nameHeading"_s).height();
        const int headingInfo = section(u"body.headingInfo"_s).height();
        // Stays 0 for a doctor, for a location without chips and when the switch is off, so the
        // chips section is not even looked up.
        int chips = 0;
        if (location && location->hasChips() && toggles.showLocationChips())
            chips = section(u"body.location.chips"_s).height();
        // For example, a body of 600, a name heading of 40, heading info of 100 and chips of 30
        // leave 600 - 40 - 100 - 5.0 - 30 - 2.8 = 422.2. The safe area and app bar are only
        // logged.
        m_bodyDetailHeight = *m_bodyHeight - nameHeading - headingInfo - 5.0 - chips - 2.8;
        const QString heights = u"body: "_s + QString::number(*m_bodyHeight) + u", nameHeading: "_s
            + QString::number(nameHeading) + u", headingInfo: "_s + QString::number(headingInfo)
            + u", chips: "_s + QString::number(chips) + u", safeArea: "_s + QString::number(safeArea)
            + u", appBar: "_s + QString::number(appBar) + u", bodyDetailHeight: "_s
            + QString::number(*m_bodyDetailHeight);
        if (doctor)
            clog().debug(u"calculateBodyHeight for doctor - "_s + heights);
        else
            clog().debug(u"calculateBodyHeight for  location - "_s + heights);
    } catch (const std::exception &error) {
        clog().error(u"Error calculating body height: "_s + QString::fromUtf8(error.what()), error);
        throw;
    }
}

} // namespace vozurive
