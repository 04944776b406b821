#include "ui/style/TextZoom.h"

#include "ui/style/Theme.h"

#include <QApplication>
#include <QEvent>
#include <QHash>
#include <QWidget>
#include <cmath>

namespace vozurive {

namespace {

// The fixed height a widget was given where it was made, at factor 1.
constexpr const char *baseHeightProperty = "vozuriveBaseHeight";
// Set on a picture whose size the factor leaves alone.
constexpr const char *keptSizeProperty = "vozuriveKeepsSize";

bool hasFixedHeight(const QWidget *widget)
{
    return widget->minimumHeight() == widget->maximumHeight() && widget->minimumHeight() > 0
        && !widget->property(keptSizeProperty).toBool();
}

} // namespace

TextZoom::TextZoom(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

TextZoom::~TextZoom()
{
    qApp->removeEventFilter(this);
}

void TextZoom::keepSize(QWidget *picture)
{
    picture->setProperty(keptSizeProperty, true);
}

qreal TextZoom::scale() const
{
    return Theme::textScale();
}

void TextZoom::setScale(qreal scale)
{
    const qreal ratio = scale / Theme::textScale();
    if (std::abs(ratio - 1) < 1e-6)
        return;
    // The sizes are read before anything changes, so that a size that followed a parent's is told
    // from one a widget set itself.
    QHash<QWidget *, qreal> sizesBefore;
    for (QWidget *widget : QApplication::allWidgets())
        sizesBefore.insert(widget, widget->font().pointSizeF());
    Theme::setTextScale(scale);
    QFont body = QApplication::font();
    Theme::setPixelSize(body, Theme::bodyMediumSize);
    QApplication::setFont(body);
    for (QWidget *window : QApplication::topLevelWidgets())
        rescale(window, ratio, sizesBefore);
}

bool TextZoom::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Polish && watched->isWidgetType())
        fitHeight(static_cast<QWidget *>(watched));
    return QObject::eventFilter(watched, event);
}

void TextZoom::fitHeight(QWidget *widget)
{
    if (!hasFixedHeight(widget) || widget->property(baseHeightProperty).isValid())
        return;
    const int base = widget->minimumHeight();
    widget->setProperty(baseHeightProperty, base);
    widget->setFixedHeight(int(std::lround(base * Theme::textScale())));
}

void TextZoom::rescale(QWidget *widget, qreal ratio, const QHash<QWidget *, qreal> &sizesBefore)
{
    // A size the widget set itself is moved; one that followed its parent's has moved already.
    const qreal wanted = sizesBefore.value(widget, widget->font().pointSizeF()) * ratio;
    if (widget->testAttribute(Qt::WA_SetFont) && std::abs(widget->font().pointSizeF() - wanted) > 0.01) {
        QFont font = widget->font();
        font.setPointSizeF(wanted);
        widget->setFont(font);
    }
    if (const QVariant base = widget->property(baseHeightProperty); base.isValid() && hasFixedHeight(widget))
        widget->setFixedHeight(int(std::lround(base.toInt() * Theme::textScale())));
    for (QObject *child : widget->children()) {
        if (child->isWidgetType())
            rescale(static_cast<QWidget *>(child), ratio, sizesBefore);
    }
}

} // namespace vozurive
