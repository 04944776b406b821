/*
 * Keeps pages in a stack whose last widget is the top and whose first one pop, replace and remove
 * leave in place. Pages taken out go through discard.
 */
#include "app/Navigator.h"

namespace vozurive {

Navigator::Navigator(QWidget *parent) : QStackedWidget(parent) {}

void Navigator::push(QWidget *page)
{
    addWidget(page);
    setCurrentWidget(page);
    page->setFocus(Qt::OtherFocusReason);
}

void Navigator::pop()
{
    if (count() <= 1)
        return;
    QWidget *page = widget(count() - 1);
    discard(page);
    setCurrentIndex(count() - 1);
}

bool Navigator::replace(QWidget *existing, QWidget *page)
{
    const int index = existing ? indexOf(existing) : -1;
    // Index 0 is the first page, -1 a null or unknown one. The new page is deleted on refusal, so
    // the caller gives it up either way.
    if (index <= 0) {
        delete page;
        return false;
    }
    // Read first, because removing the current widget makes the stack pick another.
    const bool wasCurrent = currentIndex() == index;
    insertWidget(index, page);
    discard(existing);
    if (wasCurrent)
        setCurrentWidget(page);
    return true;
}

bool Navigator::remove(QWidget *page)
{
    const int index = page ? indexOf(page) : -1;
    if (index <= 0)
        return false;
    const bool wasCurrent = currentIndex() == index;
    discard(page);
    if (wasCurrent)
        setCurrentIndex(count() - 1);
    return true;
}

void Navigator::discard(QWidget *page)
{
    // removeWidget leaves the page alive; deferred deletion lets a handler still running in it
    // finish.
    removeWidget(page);
    page->hide();
    page->deleteLater();
}

} // namespace vozurive
