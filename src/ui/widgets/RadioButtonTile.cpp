#include "ui/widgets/RadioButtonTile.h"

#include <QHBoxLayout>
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
    // The tile decides itself what a click means, so the button never unticks a sibling.
    m_button->setAutoExclusive(false);
    m_button->setChecked(groupValue.isValid() && groupValue == value);
    m_button->setAccessibleName(label);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(m_button);
    // The button carries the label for assistive technology; the visible text is not read twice.
    auto *text = new QLabel(label);
    text->setTextFormat(Qt::PlainText);
    row->addWidget(Semantics::hidden(text, this), 1);
    connect(m_button, &QRadioButton::clicked, this,
            [this](bool checked) { emit changed(checked ? m_value : QVariant()); });
}

bool RadioButtonTile::isSelected() const
{
    return m_button->isChecked();
}

void RadioButtonTile::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        m_button->click();
    else
        Semantics::mouseReleaseEvent(event);
}

} // namespace vozurive
