#pragma once

#include <QMenu>

namespace vozurive {

// A pop-up menu that opens inside the window of the widget it belongs to: where it would cross the
// window's edge (a button near the bottom or the right), it is moved back in, so that it never
// hangs over the desktop beside the window. A menu larger than the window starts at its top left.
class WindowMenu : public QMenu
{
    Q_OBJECT

public:
    explicit WindowMenu(QWidget *owner);

    // Where a menu of `size` asked for at `wanted` (global coordinates) opens inside `window`.
    static QPoint placeInside(const QPoint &wanted, const QSize &size, const QWidget *window);

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace vozurive
