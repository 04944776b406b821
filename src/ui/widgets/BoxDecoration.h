#pragma once

#include "ui/style/Theme.h"

#include <QColor>
#include <optional>

class QPainter;
class QRectF;

namespace vozurive {

// The fill of a box and an optional line along its bottom edge.
struct BoxDecoration
{
    QColor fill;
    std::optional<QColor> bottomLine;
    qreal bottomLineWidth = 0;

    // Section and filter headers: the header grey-blue with a grey line 0.5 wide at the bottom.
    static BoxDecoration header()
    {
        return { Theme::color(Theme::headerGreyBlue), Theme::color(Theme::outlineGrey), 0.5 };
    }

    void paint(QPainter &painter, const QRectF &box) const;
};

} // namespace vozurive
