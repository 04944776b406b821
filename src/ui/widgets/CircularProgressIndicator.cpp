/*
 * Runs an endless animation whose phase goes from 0 to 1 every 1.4 seconds; each step stores the
 * phase and asks for a repaint, which derives the arc from it. Showing and hiding the widget start
 * and stop the animation.
 */
#include "ui/widgets/CircularProgressIndicator.h"

#include "ui/style/Theme.h"

#include <QPainter>
#include <QVariantAnimation>
#include <cmath>

namespace vozurive {

using namespace Qt::StringLiterals;

CircularProgressIndicator::CircularProgressIndicator(QWidget *parent)
    : QWidget(parent)
    , m_spin(new QVariantAnimation(this))
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(u"Loading"_s);
    m_spin->setStartValue(0.0);
    m_spin->setEndValue(1.0);
    m_spin->setDuration(1400);
    m_spin->setLoopCount(-1);
    connect(m_spin, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_phase = value.toReal();
        update();
    });
}

void CircularProgressIndicator::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal stroke = 4;
    // The pen is centred on the arc, so one stroke width is taken off: 36 leaves 32, with 2 free
    // on each side.
    const qreal side = qMin(width(), height()) - stroke;
    QRectF arc(0, 0, side, side);
    arc.moveCenter(QRectF(rect()).center());
    painter.setPen(QPen(Theme::color(Theme::brandBlue), stroke, Qt::SolidLine, Qt::RoundCap));
    // The arc turns round and grows and shrinks as it goes.
    const qreal sweep = 30 + 240 * (0.5 - 0.5 * std::cos(m_phase * 2 * M_PI));
    // Two whole turns per loop, and a sweep going from 30 to 270 and back, make phase 1 look like
    // phase 0, so the restart does not jump.
    const qreal start = -m_phase * 720;
    // drawArc counts in sixteenths of a degree, and negative angles run clockwise.
    painter.drawArc(arc, int(start * 16), int(-sweep * 16));
}

void CircularProgressIndicator::showEvent(QShowEvent *event)
{
    m_spin->start();
    QWidget::showEvent(event);
}

void CircularProgressIndicator::hideEvent(QHideEvent *event)
{
    m_spin->stop();
    QWidget::hideEvent(event);
}

} // namespace vozurive
