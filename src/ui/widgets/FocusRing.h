#pragma once

#include <QColor>
#include <QFocusFrame>

namespace vozurive {

// The visible keyboard-focus indicator of a control: a rounded frame in the brand blue drawn over
// the control's edge (a tab bar's: around its current tab) while the control has focus. It lies above the
// control's own children, lets every mouse event through and is not read by assistive technology (the toolkit
// leaves focus frames out of the accessibility tree).
class FocusRing : public QFocusFrame
{
    Q_OBJECT

public:
    // Gives `target` a ring (in the brand blue unless another colour is given, for a control on a
    // blue bar); the ring is a child of the target and lives as long as it does.
    static FocusRing *attach(QWidget *target, int radius = 4, const QColor &color = {});
    // The ring of a widget, nullptr when it has none.
    static FocusRing *of(const QWidget *target);

    QWidget *target() const { return m_target; }
    // Whether the ring is drawn now (its target has focus).
    bool isShown() const { return isVisible(); }

    static constexpr int width = 2;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    FocusRing(QWidget *target, int radius, const QColor &color);
    void follow();

    QWidget *m_target;
    int m_radius;
    QColor m_color;
};

} // namespace vozurive
