#include "ui/widgets/WindowMenu.h"

namespace vozurive {

WindowMenu::WindowMenu(QWidget *owner)
    : QMenu(owner)
{ }

QPoint WindowMenu::placeInside(const QPoint &wanted, const QSize &size, const QWidget *window)
{
    const QRect area(window->mapToGlobal(QPoint(0, 0)), window->size());
    const int x = std::max(area.left(), std::min(wanted.x(), area.right() + 1 - size.width()));
    const int y = std::max(area.top(), std::min(wanted.y(), area.bottom() + 1 - size.height()));
    return { x, y };
}

void WindowMenu::showEvent(QShowEvent *event)
{
    // The menu has its place and size by now (set by popup() or the button that opens it).
    if (const QWidget *owner = parentWidget())
        move(placeInside(pos(), size(), owner->window()));
    QMenu::showEvent(event);
}

} // namespace vozurive
