/*
 * Recolours an SVG and draws it as a tab icon. tinted() builds a fresh image for every paint from
 * the current colour and size, so setSelected() has just to ask for a repaint; the static function
 * can also be used without the widget.
 */
#include "ui/widgets/TabSvg.h"

#include "ui/widgets/ProfileImage.h"

#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

namespace vozurive {

TabSvg::TabSvg(const QString &assetPath, const QColor &selectedColor, const QColor &unselectedColor,
               bool selected, QWidget *parent)
    : QWidget(parent)
    , m_assetPath(assetPath)
    , m_selectedColor(selectedColor)
    , m_unselectedColor(unselectedColor)
    , m_selected(selected)
{
    setAccessibleName(assetPath);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void TabSvg::setSelected(bool selected)
{
    if (selected == m_selected)
        return;
    m_selected = selected;
    update();
}

QSize TabSvg::sizeHint() const
{
    const QSizeF natural = ProfileImage::svgRenderer(m_assetPath)->defaultSize();
    if (natural.isEmpty())
        return { iconHeight, iconHeight };
    return { int(std::ceil(natural.width() * iconHeight / natural.height())), iconHeight };
}

QImage TabSvg::tinted(const QString &assetPath, const QSize &size, const QColor &color,
                      qreal devicePixelRatio)
{
    // The image holds device pixels: 18 by 18 at a ratio of 2 gives 36 by 36. Setting the ratio
    // before the painter starts lets the drawing code work in logical units.
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(devicePixelRatio);
    QPainter painter(&image);
    QSvgRenderer *renderer = ProfileImage::svgRenderer(assetPath);
    // An invalid drawing leaves the image transparent, and the fill below keeps it so.
    if (renderer->isValid()) {
        // A 20 by 10 drawing in 18 by 18 becomes 18 by 9, with 4.5 free above and below.
        const QSizeF fitted = QSizeF(renderer->defaultSize()).scaled(QSizeF(size), Qt::KeepAspectRatio);
        QRectF area(QPointF(), fitted);
        area.moveCenter(QRectF(QPointF(), QSizeF(size)).center());
        renderer->render(&painter, area);
    }
    // Keep the drawing's shape (its alpha) and replace every colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(QRectF(QPointF(), QSizeF(size)), color);
    return image;
}

void TabSvg::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), tinted(m_assetPath, size(), currentColor(), devicePixelRatioF()));
}

} // namespace vozurive
