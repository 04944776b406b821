/*
 * Funnels mouse, keyboard and assistive taps into click() on the inner QRadioButton. Its toggled
 * signal then keeps the accessible checked state in step, and its clicked signal reports the
 * choice through changed(). Ticking the button from code emits toggled but not clicked, so it
 * updates the state without reporting a choice.
 */
#include "ui/widgets/RadioButtonTile.h"

#include "ui/widgets/FocusRing.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QRadioButton>

namespace vozurive {

RadioButtonTile::RadioButtonTile(const QString &label, const QVariant &value, const QVariant &groupValue,
                                 QWidget *parent)
    : Semantics(parent)
    , m_value(value)
    , m_button(new QRadioButton(this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    FocusRing::attach(this);
    // The tile decides itself what a click means, so the button never unticks a sibling; the tile,
    // not the button, is what keyboard and assistive technology reach.
    m_button->setAutoExclusive(false);
    m_button->setFocusPolicy(Qt::NoFocus);
    // An invalid group value means nothing is chosen, so even a tile whose own value is invalid
    // starts unticked.
    m_button->setChecked(groupValue.isValid() && groupValue == value);
    setLabel(label);
    setExcludeSemantics(true);
    setInMutuallyExclusiveGroup(true);
    // Copied by hand because toggled is not connected yet. Even false matters: a node with no
    // checked state would not have the radio button role.
    setChecked(m_button->isChecked());
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 4, 0);
    row->setSpacing(4);
    row->addWidget(m_button);
    auto *text = new QLabel(label);
    text->setTextFormat(Qt::PlainText);
    row->addWidget(text, 1);
    connect(m_button, &QRadioButton::toggled, this, [this](bool on) { setChecked(on); });
    // clicked carries the state after the click: true on an unticked tile reports m_value, false
    // on a ticked one reports the invalid QVariant.
    connect(m_button, &QRadioButton::clicked, this,
            [this](bool checked) { emit changed(checked ? m_value : QVariant()); });
    connect(this, &Semantics::tapRequested, m_button, &QRadioButton::click);
}

bool RadioButtonTile::isSelected() const
{
    return m_button->isChecked();
}

void RadioButtonTile::mouseReleaseEvent(QMouseEvent *event)
{
    // The release can arrive after the pointer has left the tile, so dragging off before letting
    // go chooses nothing.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_button->click();
    else
        Semantics::mouseReleaseEvent(event);
}

void RadioButtonTile::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        m_button->click();
        event->accept();
        break;
    case Qt::Key_Up:
        focusNeighbour(-1);
        event->accept();
        break;
    case Qt::Key_Down:
        focusNeighbour(1);
        event->accept();
        break;
    default:
        Semantics::keyPressEvent(event);
    }
}

void RadioButtonTile::focusNeighbour(int step)
{
    if (!parentWidget())
        return;
    const QList<RadioButtonTile *> rows =
        parentWidget()->findChildren<RadioButtonTile *>(Qt::FindDirectChildrenOnly);
    const qsizetype at = rows.indexOf(this);
    // Skips disabled and hidden rows and stops at the ends without wrapping: from row 1 with row 2
    // disabled, Down goes to row 3, and Down on the last row leaves focus where it is.
    for (qsizetype i = at + step; i >= 0 && i < rows.size(); i += step) {
        if (rows[i]->isEnabled() && rows[i]->isVisible()) {
            rows[i]->setFocus(step > 0 ? Qt::TabFocusReason : Qt::BacktabFocusReason);
            return;
        }
    }
}

} // namespace vozurive
