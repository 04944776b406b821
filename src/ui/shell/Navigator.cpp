/*
 * Runs a stack of pages with the home page at index 0 and the page in view at the last index.
 * m_focusBefore holds, for a page that came above another, the widget that had the focus then, and
 * the entry leaves with its page. The application's focus signal lets the stack take the focus
 * back from a covered page.
 */
#include "ui/shell/Navigator.h"

#include <QApplication>
#include <algorithm>

namespace vozurive {

Navigator::Navigator(QWidget *parent)
    : QStackedWidget(parent)
{
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget *, QWidget *now) { keepFocusOnTop(now); });
}

Navigator::~Navigator()
{
    // The pages' focus changes while they go no longer concern the stack.
    disconnect(qApp, &QApplication::focusChanged, this, nullptr);
}

void Navigator::keepFocusOnTop(QWidget *now)
{
    // The signal reports focus changes anywhere in the application, so a lost focus, a hidden
    // stack, a widget outside it and the top page itself are left alone.
    QWidget *shown = currentWidget();
    if (!now || !shown || !isVisible() || !isAncestorOf(now) || shown == now || shown->isAncestorOf(now))
        return;
    // Where the covered page put its focus is where it goes back to when the top page closes.
    if (count() > 1 && widget(count() - 2)->isAncestorOf(now))
        m_focusBefore.insert(shown, now);
    shown->setFocus(Qt::OtherFocusReason);
}

void Navigator::push(QWidget *page)
{
    // Read before setCurrentWidget hides the page below, which would move the focus off the widget
    // to remember.
    m_focusBefore.insert(page, QApplication::focusWidget());
    addWidget(page);
    setCurrentWidget(page);
    page->setFocus(Qt::OtherFocusReason);
}

void Navigator::pop()
{
    if (count() <= 1)
        return;
    showTopPage(discard(widget(count() - 1)));
}

bool Navigator::replace(QWidget *existing, QWidget *page)
{
    const int index = existing ? indexOf(existing) : -1;
    if (index <= 0) {
        delete page;
        return false;
    }
    const bool wasCurrent = currentIndex() == index;
    // Inserting at the old index pushes existing up by one, so page stands in the right place once
    // existing goes; it also inherits the focus entry.
    insertWidget(index, page);
    m_focusBefore.insert(page, discard(existing));
    if (wasCurrent)
        setCurrentWidget(page);
    return true;
}

void Navigator::replaceHome(QWidget *page)
{
    QWidget *home = count() > 0 ? widget(0) : nullptr;
    const bool homeWasCurrent = !home || currentIndex() == 0;
    insertWidget(0, page);
    if (home)
        discard(home);
    if (homeWasCurrent)
        setCurrentWidget(page);
}

QPointer<QWidget> Navigator::take(QWidget *page)
{
    const int index = page ? indexOf(page) : -1;
    if (index <= 0)
        return {};
    const bool wasCurrent = currentIndex() == index;
    // Left a hidden child, at its size, until it is put on another stack: a page that is moved
    // keeps its layout.
    removeWidget(page);
    page->hide();
    QPointer<QWidget> focusBefore = m_focusBefore.take(page);
    if (wasCurrent)
        setCurrentIndex(count() - 1);
    return focusBefore;
}

void Navigator::insert(int index, QWidget *page, QPointer<QWidget> focusBefore)
{
    // Index 5 on a stack of 2 becomes 2, the new top. The home page must be there already, since
    // clamp needs a count of at least 1.
    index = std::clamp(index, 1, count());
    insertWidget(index, page);
    m_focusBefore.insert(page, focusBefore);
    if (index == count() - 1)
        setCurrentWidget(page);
}

bool Navigator::remove(QWidget *page)
{
    const int index = page ? indexOf(page) : -1;
    if (index <= 0)
        return false;
    const bool wasCurrent = currentIndex() == index;
    QPointer<QWidget> focusBefore = discard(page);
    if (wasCurrent)
        showTopPage(focusBefore);
    return true;
}

QPointer<QWidget> Navigator::discard(QWidget *page)
{
    removeWidget(page);
    page->hide();
    page->deleteLater();
    return m_focusBefore.take(page);
}

void Navigator::showTopPage(QPointer<QWidget> focusBefore)
{
    QWidget *top = widget(count() - 1);
    // Must come before the check below, because a widget on a page that is still hidden does not
    // count as visible.
    setCurrentWidget(top);
    if (focusBefore && top->isAncestorOf(focusBefore) && focusBefore->isVisible())
        focusBefore->setFocus(Qt::OtherFocusReason);
}

} // namespace vozurive
