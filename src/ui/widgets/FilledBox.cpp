/*
 * Fills the widget's whole rectangle with one fixed colour; child widgets are then painted on top
 * of it.
 */
#include "ui/widgets/FilledBox.h"

#include <QPaintEvent>
#include <QPainter>

namespace vozurive {

FilledBox::FilledBox(const QColor &color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{ }

void FilledBox::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter(this).fillRect(rect(), m_color);
}

} // namespace vozurive
