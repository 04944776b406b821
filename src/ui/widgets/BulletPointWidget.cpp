/*
 * Reserves room for a dot in the layout's left margin and paints the dot there, so the content
 * never overlaps it.
 */
#include "ui/widgets/BulletPointWidget.h"

#include "ui/style/Theme.h"

#include <QHBoxLayout>
#include <QPainter>

namespace vozurive {

using namespace Qt::StringLiterals;

BulletPointWidget::BulletPointWidget(QWidget *content, int padding, const QString &semanticLabel,
                                     QWidget *parent)
    : Semantics(parent)
{
    setLabel(semanticLabel.isEmpty() ? u"Bullet Point"_s : semanticLabel);
    setExcludeSemantics(true);
    auto *row = new QHBoxLayout(this);
    // Padding 2 gives a left margin of 2 + 10 + 5 = 17, and 2 / 2 = 1 above and below; the integer
    // division rounds an odd padding down.
    row->setContentsMargins(padding + dotSize + dotGap, padding / 2, padding, padding / 2);
    row->setSpacing(0);
    row->addWidget(content, 1);
}

void BulletPointWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::color(Theme::brandBlue));
    // Working back from the margins keeps dot and content aligned: 17 - 5 - 10 puts the dot at 2.
    const QMargins margins = layout()->contentsMargins();
    painter.drawEllipse(QRectF(margins.left() - dotGap - dotSize, margins.top() + dotTop, dotSize, dotSize));
}

} // namespace vozurive
