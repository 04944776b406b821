/*
 * Turns mouse and keyboard input into the one signal tapRequested. A left press sets m_pressed and
 * the release clears it again, with a repaint each time; other buttons and keys go on to
 * Semantics.
 */
#include "ui/widgets/Tappable.h"

#include "ui/widgets/FocusRing.h"

#include <QKeyEvent>
#include <QMouseEvent>

namespace vozurive {

Tappable::Tappable(QWidget *parent)
    : Semantics(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

Tappable::Tappable(QWidget *content, const QString &label, const QString &hint, QWidget *parent)
    : Tappable(parent)
{
    setContent(content);
    setLabel(label);
    setHint(hint);
    setButton(true);
    setExcludeSemantics(true);
    FocusRing::attach(this);
}

void Tappable::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return Semantics::mousePressEvent(event);
    m_pressed = true;
    update();
}

void Tappable::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return Semantics::mouseReleaseEvent(event);
    // Qt keeps sending mouse events to the widget that took the press, so the release may lie
    // outside it; dragging away therefore cancels the tap.
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    update();
    // Emitted last, so that a connected slot already finds the node released.
    if (tapped)
        emit tapRequested();
}

void Tappable::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        emit tapRequested();
    else
        Semantics::keyPressEvent(event);
}

} // namespace vozurive
