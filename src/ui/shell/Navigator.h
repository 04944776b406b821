#pragma once

#include <QHash>
#include <QPointer>
#include <QStackedWidget>

namespace vozurive {

// The window's stack of pages. The first page is the home screen; push shows a page above the
// current one, pop removes the top page and deletes it, and the page below keeps its state. When a
// page goes, keyboard focus returns to where it was when the page came (the tapped card, say), so a
// keyboard or screen-reader user goes on from there. A page that comes takes the focus (its focus
// proxy, its first field, when it has one), and nothing on a page below the top one takes it while
// covered (a search that ends, a side menu that closes late): keys typed go to the page in view.
class Navigator : public QStackedWidget
{
    Q_OBJECT

public:
    explicit Navigator(QWidget *parent = nullptr);
    ~Navigator() override;

    // Shows `page` above the current page; the navigator takes ownership.
    void push(QWidget *page);
    // Removes the top page and deletes it (once control is back in the event loop, so a page may
    // pop itself from one of its own slots). The home page is never popped.
    void pop();
    // Puts `page` in the place of `existing`, which is deleted like a popped page. Returns false,
    // and deletes `page`, when `existing` is no longer on the stack.
    bool replace(QWidget *existing, QWidget *page);

    // Puts `page` in the place of the home page, which is deleted like a popped page; the pages
    // above it stay, and the top page stays shown.
    void replaceHome(QWidget *page);

    // Removes `page` wherever it is on the stack (not the home page) and deletes it like a popped
    // page. Returns false when it is not on the stack.
    bool remove(QWidget *page);

    // Takes `page` off the stack without deleting it, for another stack to take in, and hands back
    // where focus was when it came; null when it is not on the stack or is the home page.
    QPointer<QWidget> take(QWidget *page);
    // Puts a page taken from a stack back at `index` (1 for right above the home page, clamped to
    // the top) with where focus goes when it leaves; it is shown when it is the top page.
    void insert(int index, QWidget *page, QPointer<QWidget> focusBefore);

    // Number of pages, the home page included.
    int depth() const { return count(); }
    QWidget *top() const { return currentWidget(); }

private:
    // Takes `page` off the stack, deletes it later and hands back where focus was when it came.
    QPointer<QWidget> discard(QWidget *page);
    void showTopPage(QPointer<QWidget> focusBefore);
    // Sends the focus back to the top page when a covered page took it.
    void keepFocusOnTop(QWidget *now);

    QHash<QWidget *, QPointer<QWidget>> m_focusBefore;
};

} // namespace vozurive
