#pragma once

#include "ui/widgets/Semantics.h"

#include <QVariant>

class QRadioButton;

namespace vozurive {

// A row of a dialog or filter: a compact radio button for `value` within the group's current
// value, followed by the label. Choosing it reports the value; choosing it again while it is
// selected clears the choice (reports an invalid QVariant). A click anywhere on the row counts.
// Assistive technology reads the radio button, named by the label.
class RadioButtonTile : public Semantics
{
    Q_OBJECT

public:
    RadioButtonTile(const QString &label, const QVariant &value, const QVariant &groupValue,
                    QWidget *parent = nullptr);

    const QVariant &value() const { return m_value; }
    bool isSelected() const;
    QRadioButton *radioButton() const { return m_button; }

signals:
    void changed(const QVariant &value);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QVariant m_value;
    QRadioButton *m_button;
};

} // namespace vozurive
