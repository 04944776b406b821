/*
 * Paints scroll bars, and radio buttons in the dark scheme, in theme colours, and leaves other
 * elements and controls to the Fusion base style. The geometry of a scroll bar comes from one
 * helper, scrollBarPart, which both drawComplexControl and subControlRect call, so a change to the
 * handle's length or place belongs there. Nothing is kept between calls: each works from the style
 * option and the current theme.
 */
#include "ui/style/ThemeStyle.h"

#include "ui/style/Theme.h"

#include <QPainter>
#include <QStyleFactory>
#include <QStyleOptionSlider>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// The shortest handle, so that a long list still has one to grab.
constexpr int minimumHandleLength = 24;
// Room between the handle and the groove's long edges.
constexpr int handleInset = 3;

// Sub page, slider and add page together fill the groove without gap or overlap. They are laid out
// from the left or top, before any mirroring for right-to-left layouts.
QRect scrollBarPart(const QStyleOptionSlider &bar, QStyle::SubControl part)
{
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const QRect groove = bar.rect;
    const int length = horizontal ? groove.width() : groove.height();
    // Taken in 64 bits, as the difference of two ints can overflow an int.
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    int handleLength = length;
    if (range > 0) {
        // A page step of zero or less counts as 1, which keeps the divisor below positive.
        const qint64 page = std::max(1, bar.pageStep);
        // The handle takes the page's share of the whole: a groove of 200 with range 300 and page
        // 100 gives 200 * 100 / 400 = 50. With range 9900 the share is 2, raised to 24.
        handleLength = int(std::max<qint64>(minimumHandleLength, length * page / (range + page)));
        // A groove shorter than the minimum is filled by the handle, so the room left for travel
        // is never negative.
        handleLength = std::min(handleLength, length);
    }
    // The handle travels only the length it leaves free: with 200 and 50, position 150 of 0 to 300
    // starts it at 75.
    const int handleStart = QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition,
                                                            length - handleLength, bar.upsideDown);
    auto along = [&](int start, int extent) {
        return horizontal ? QRect(groove.x() + start, groove.y(), extent, groove.height())
                          : QRect(groove.x(), groove.y() + start, groove.width(), extent);
    };
    switch (part) {
    case QStyle::SC_ScrollBarGroove:
        return groove;
    case QStyle::SC_ScrollBarSlider:
        return along(handleStart, handleLength);
    case QStyle::SC_ScrollBarSubPage:
        return along(0, handleStart);
    case QStyle::SC_ScrollBarAddPage:
        return along(handleStart + handleLength, length - handleStart - handleLength);
    default:
        // No arrow buttons: the wheel, the keys and the groove scroll.
        return {};
    }
}

} // namespace

// The proxy owns the Fusion style passed here and forwards to it.
ThemeStyle::ThemeStyle()
    : QProxyStyle(QStyleFactory::create(u"Fusion"_s))
{ }

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    // The light scheme keeps Fusion's radio buttons, as the filter dialogs have always shown them.
    if (element != PE_IndicatorRadioButton || Theme::scheme() != Theme::Scheme::dark) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    const bool checked = option->state & State_On;
    const bool enabled = option->state & State_Enabled;
    // The pen is centred on the ring, so the inset keeps its outer half inside the rectangle.
    const QRectF ring = QRectF(option->rect).adjusted(1.5, 1.5, -1.5, -1.5);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(Theme::color(checked && enabled ? Theme::brandBlue : Theme::secondaryText), 1.5));
    painter->setBrush(Theme::color(Theme::surface));
    painter->drawEllipse(ring);
    if (checked) {
        // A quarter off each side leaves a dot half as wide as the ring: 13 gives 6.5.
        const qreal inset = ring.width() / 4;
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::color(enabled ? Theme::brandBlue : Theme::secondaryText));
        painter->drawEllipse(ring.adjusted(inset, inset, -inset, -inset));
    }
    painter->restore();
}

void ThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option,
                                    QPainter *painter, const QWidget *widget) const
{
    const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
    if (control != CC_ScrollBar || !bar) {
        QProxyStyle::drawComplexControl(control, option, painter, widget);
        return;
    }
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->fillRect(bar->rect, Theme::color(Theme::scrollBarTrack));
    // With nothing to scroll, or when disabled, only the track is painted.
    if (bar->maximum > bar->minimum && (bar->state & State_Enabled)) {
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const QRectF handle = QRectF(scrollBarPart(*bar, SC_ScrollBarSlider))
                                  .adjusted(horizontal ? 2 : handleInset, horizontal ? handleInset : 2,
                                            horizontal ? -2 : -handleInset, horizontal ? -handleInset : -2);
        // Hovering the groove beside the handle does not highlight it.
        const bool active =
            (bar->activeSubControls & SC_ScrollBarSlider) && (bar->state & (State_MouseOver | State_Sunken));
        // Half the shorter side makes the handle's ends semicircles.
        const qreal radius = std::min(handle.width(), handle.height()) / 2;
        painter->setPen(Qt::NoPen);
        painter->setBrush(Theme::color(active ? Theme::scrollBarHandleHover : Theme::scrollBarHandle));
        painter->drawRoundedRect(handle, radius, radius);
    }
    painter->restore();
}

QRect ThemeStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option,
                                 SubControl subControl, const QWidget *widget) const
{
    // The cast gives null for an option of another type, which then goes to the base style.
    if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option);
        control == CC_ScrollBar && bar)
        return visualRect(bar->direction, bar->rect, scrollBarPart(*bar, subControl));
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

} // namespace vozurive
