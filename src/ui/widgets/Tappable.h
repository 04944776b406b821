#pragma once

#include "ui/widgets/Semantics.h"

namespace vozurive {

// A node that is tapped as a whole: a left click pressed and released on it, Enter, Return or Space
// while it has focus, and assistive technology's tap all emit tapRequested. It takes focus and shows
// the pointing hand.
class Tappable : public Semantics
{
    Q_OBJECT

public:
    explicit Tappable(QWidget *parent = nullptr);
    // A button around `content` (a piece of text, an icon and its text), read as `label` alone with
    // `hint` saying what a tap does, and drawn with a focus ring while it has focus.
    Tappable(QWidget *content, const QString &label, const QString &hint, QWidget *parent = nullptr);

protected:
    // Whether the left button went down on the node and has not been released yet; it is repainted
    // when this changes.
    bool isPressed() const { return m_pressed; }

    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    bool m_pressed = false;
};

} // namespace vozurive
