/*
 * Fills the widget's full rectangle, whatever region the event names; the children then paint over
 * it.
 */
#include "ui/widgets/FilledBox.h"

#include <QPaintEvent>
#include <QPainter>

namespace vozurive {

FilledBox::FilledBox(Theme::Role color, QWidget *parent)
    : QWidget(parent)
    , m_color(color)
{ }

void FilledBox::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter(this).fillRect(rect(), Theme::color(m_color));
}

} // namespace vozurive
