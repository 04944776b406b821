#pragma once

#include <QRect>
#include <algorithm>

namespace vozurive {

// On wide windows text and cards keep to a column that the eye can follow: at most this wide,
// centred in the space there is.
constexpr int readableWidth = 720;

// The part of `area` that content uses: all of it up to the readable width, centred beyond it.
inline QRect readableColumn(const QRect &area)
{
    const int width = std::min(area.width(), readableWidth);
    return { area.left() + (area.width() - width) / 2, area.top(), width, area.height() };
}

} // namespace vozurive
