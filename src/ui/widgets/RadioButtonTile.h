#pragma once

#include "ui/widgets/Semantics.h"

#include <QVariant>

class QRadioButton;

namespace vozurive {

// A row of a dialog or filter: a compact radio button for `value` within the group's current
// value, followed by the label. Choosing it reports the value; choosing it again while it is
// selected clears the choice (reports an invalid QVariant). A click anywhere on the row, Space or
// Enter count; Up and Down move to the neighbouring rows. The row is one node for assistive
// technology: a radio button named by the label with its selected state, and the one Tab stop
// (with a focus ring).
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
    void keyPressEvent(QKeyEvent *event) override;

private:
    // Moves focus to the previous or next row of the same group (the rows that share a parent).
    void focusNeighbour(int step);

    QVariant m_value;
    QRadioButton *m_button;
};

} // namespace vozurive
