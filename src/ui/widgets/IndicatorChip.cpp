/*
 * Measures and paints small labelled boxes, singly or as a wrapping row. Both widgets go through
 * boxSize() and paint(), so a chip looks the same alone and in a row. The row keeps one measured
 * box per label, in the same order, and positions() turns the boxes into corners for a given
 * width. heightForWidth() and paintEvent() both use those corners, so the height asked for matches
 * the lines drawn.
 */
#include "ui/widgets/IndicatorChip.h"

#include "ui/style/Theme.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

constexpr qreal horizontalPadding = 2;
constexpr qreal verticalPadding = 1;
constexpr qreal cornerRadius = 5;
constexpr qreal lineGap = 4;

} // namespace

IndicatorChip::IndicatorChip(const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_label(label)
{
    setFont(chipFont());
    setAccessibleName(label);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QFont IndicatorChip::chipFont()
{
    return Theme::font(Theme::labelSmallSize);
}

// Text 30.2 wide and 12.5 high gives a box of 31 + 6 = 37 by 13 + 4 = 17.
QSizeF IndicatorChip::boxSize(const QString &label, const QFont &font)
{
    const QFontMetricsF metrics(font);
    // The outline (1 wide) lies inside the box, around the padding.
    return { std::ceil(metrics.horizontalAdvance(label)) + 2 * (horizontalPadding + 1),
             std::ceil(metrics.height()) + 2 * (verticalPadding + 1) };
}

void IndicatorChip::paint(QPainter &painter, const QRectF &box, const QString &label, const QFont &font)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Theme::color(Theme::outlineGrey), 1));
    painter.setBrush(Theme::color(Theme::chipFill));
    // Moving in by half the pen width keeps the outline inside the box.
    painter.drawRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius, cornerRadius);
    painter.setPen(Theme::color(Theme::strongText));
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter, label);
    painter.restore();
}

QSize IndicatorChip::sizeHint() const
{
    const QSizeF box = boxSize(m_label, font());
    return { int(std::ceil(box.width() + gap)), int(std::ceil(box.height())) };
}

void IndicatorChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, QRectF(QPointF(0, 0), boxSize(m_label, font())), m_label, font());
}

IndicatorChipRow::IndicatorChipRow(const QStringList &labels, QWidget *parent)
    : QWidget(parent)
    , m_labels(labels)
{
    setFont(IndicatorChip::chipFont());
    // Comes after setFont(), because the boxes are measured with the widget's own font.
    measureBoxes();
    setAccessibleName(labels.join(u", "_s));
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void IndicatorChipRow::measureBoxes()
{
    m_boxes.clear();
    for (const QString &label : m_labels)
        m_boxes.append(IndicatorChip::boxSize(label, font()));
}

void IndicatorChipRow::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        measureBoxes();
        updateGeometry();
        update();
    }
}

QList<QPointF> IndicatorChipRow::positions(qreal width) const
{
    QList<QPointF> result;
    qreal x = 0;
    qreal y = 0;
    for (const QSizeF &box : m_boxes) {
        // Without x > 0, a chip wider than the row would leave an empty line above it. At width
        // 100, boxes 40, 50 and 30 wide start at 0, 46 and 0 on the next line: 46 + 50 fits, 102 +
        // 30 does not.
        if (x > 0 && x + box.width() > width) {
            x = 0;
            y += box.height() + lineGap;
        }
        result.append(QPointF(x, y));
        x += box.width() + IndicatorChip::gap;
    }
    return result;
}

int IndicatorChipRow::heightForWidth(int width) const
{
    // An empty row has no last place or box to read.
    if (m_labels.isEmpty())
        return 0;
    const QList<QPointF> places = positions(width);
    return int(std::ceil(places.last().y() + m_boxes.last().height()));
}

QSize IndicatorChipRow::sizeHint() const
{
    qreal width = 0;
    for (const QSizeF &box : m_boxes)
        width += box.width() + IndicatorChip::gap;
    // The sum includes a gap after the last chip too, so at this width the chips fit on one line.
    return { int(std::ceil(width)), heightForWidth(int(std::ceil(width))) };
}

QSize IndicatorChipRow::minimumSizeHint() const
{
    // At the largest widget width the chips stand on one line, so this is the height of a single
    // line; narrower rows get theirs from heightForWidth().
    return { 0, heightForWidth(QWIDGETSIZE_MAX) };
}

void IndicatorChipRow::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QList<QPointF> places = positions(width());
    for (int i = 0; i < m_labels.size(); ++i)
        IndicatorChip::paint(painter, QRectF(places.at(i), m_boxes.at(i)), m_labels.at(i), font());
}

} // namespace vozurive
