#include "ui/widgets/LazyCardList.h"

#include "ui/widgets/FocusRing.h"
#include "ui/widgets/ReadableColumn.h"
#include "ui/widgets/Semantics.h"

#include <QApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QScrollBar>
#include <algorithm>

namespace vozurive {

namespace {
// Cards this far beyond the viewport are built ahead of time, so a slow scroll never shows a gap.
constexpr int lookAhead = 200;
// Cards more than this many viewport heights beyond the built band are released. The gap between
// building and releasing keeps a card that scrolls back and forth by a little from being rebuilt.
constexpr int releaseScreens = 2;

// The card's stops in the focus chain: the card, then its descendants in chain order.
QList<QWidget *> focusSegment(QWidget *card)
{
    QList<QWidget *> segment { card };
    for (QWidget *w = card->nextInFocusChain(); w != card; w = w->nextInFocusChain()) {
        if (card->isAncestorOf(w))
            segment.append(w);
    }
    return segment;
}

// The last stop of the card's contiguous part of the focus chain.
QWidget *lastFocusStop(QWidget *card)
{
    QWidget *last = card;
    while (last->nextInFocusChain() != card && card->isAncestorOf(last->nextInFocusChain()))
        last = last->nextInFocusChain();
    return last;
}
} // namespace

LazyCardList::LazyCardList(QWidget *parent)
    : QScrollArea(parent)
    , m_canvas(new QWidget)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_canvas->setAutoFillBackground(false);
    setWidget(m_canvas);
    m_canvas->installEventFilter(this);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
    // The cards are the Tab stops; the list takes focus only when clicked (its keys then scroll it).
    setFocusPolicy(Qt::ClickFocus);
    FocusRing::attach(this);
}

void LazyCardList::setItems(int count, CardFactory factory)
{
    for (Item &item : m_items)
        delete item.card;
    m_items.assign(std::size_t(std::max(count, 0)), Item { nullptr, m_estimatedHeight, {} });
    m_factory = std::move(factory);
    m_builtCount = 0;
    m_liveCount = 0;
    m_chosenIndex = -1;
    relayout();
    verticalScrollBar()->setValue(0);
    buildVisibleCards();
}

QWidget *LazyCardList::cardAt(int index) const
{
    return index >= 0 && index < count() ? m_items[std::size_t(index)].card : nullptr;
}

void LazyCardList::keepItemState(int index, const QString &name, const QVariant &value)
{
    if (index >= 0 && index < count())
        m_items[std::size_t(index)].state.insert(name, value);
}

QVariant LazyCardList::itemState(int index, const QString &name) const
{
    return index >= 0 && index < count() ? m_items[std::size_t(index)].state.value(name) : QVariant();
}

void LazyCardList::ensureItemVisible(int index)
{
    if (index < 0 || index >= count())
        return;
    verticalScrollBar()->setValue(itemTop(index));
    buildVisibleCards();
}

int LazyCardList::indexOf(const QWidget *widget) const
{
    for (const QWidget *w = widget; w; w = w->parentWidget()) {
        if (w->parentWidget() != m_canvas)
            continue;
        for (std::size_t i = 0; i < m_items.size(); ++i) {
            if (m_items[i].card == w)
                return int(i);
        }
        return -1;
    }
    return -1;
}

void LazyCardList::scrollItemIntoView(int index)
{
    QScrollBar *bar = verticalScrollBar();
    const int top = itemTop(index) - spacing;
    const int bottom = itemTop(index) + m_items[std::size_t(index)].height + spacing;
    if (top < bar->value() || bottom - top > viewport()->height())
        bar->setValue(top);
    else if (bottom > bar->value() + viewport()->height())
        bar->setValue(bottom - viewport()->height());
    buildVisibleCards();
}

void LazyCardList::focusItem(int index)
{
    if (index < 0 || index >= count())
        return;
    // Building the cards around it may change the heights above it: scroll until it stays in view.
    scrollItemIntoView(index);
    scrollItemIntoView(index);
    if (QWidget *card = cardAt(index))
        card->setFocus(Qt::OtherFocusReason);
}

void LazyCardList::setChosenIndex(int index)
{
    if (index < -1 || index >= count())
        index = -1;
    if (index == m_chosenIndex)
        return;
    markChosen(m_chosenIndex, false);
    m_chosenIndex = index;
    markChosen(m_chosenIndex, true);
}

void LazyCardList::markChosen(int index, bool chosen) const
{
    if (auto *node = qobject_cast<Semantics *>(cardAt(index)))
        node->setSelected(chosen);
}

int LazyCardList::cardWidth() const
{
    return std::min(std::max(0, viewport()->width() - 2 * spacing), readableWidth);
}

int LazyCardList::cardLeft() const
{
    return std::max(spacing, (viewport()->width() - cardWidth()) / 2);
}

int LazyCardList::cardHeight(QWidget *card, int width) const
{
    const int height = card->hasHeightForWidth() ? card->heightForWidth(width) : card->sizeHint().height();
    return std::max(height, card->minimumHeight());
}

int LazyCardList::itemTop(int index) const
{
    return m_tops[std::size_t(index)];
}

void LazyCardList::relayout()
{
    m_tops.resize(m_items.size());
    int top = spacing;
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        m_tops[i] = top;
        top += m_items[i].height + spacing;
    }
    const int width = cardWidth();
    m_canvas->resize(viewport()->width(), m_items.empty() ? 0 : top);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (QWidget *card = m_items[i].card)
            card->setGeometry(cardLeft(), m_tops[i], width, m_items[i].height);
    }
}

void LazyCardList::buildVisibleCards()
{
    if (m_building || m_items.empty() || !m_factory)
        return;
    m_building = true;
    const int width = cardWidth();
    const int built = m_builtCount;
    // Building a card changes its height from the estimate, which moves the items below it; repeat
    // until every item in the visible band has its card.
    for (bool changed = true; changed;) {
        changed = false;
        const int bandTop = verticalScrollBar()->value() - lookAhead;
        const int bandBottom = verticalScrollBar()->value() + viewport()->height() + lookAhead;
        const auto first = std::upper_bound(m_tops.begin(), m_tops.end(), bandTop) - m_tops.begin();
        int scrollShift = 0;
        for (auto i = std::size_t(std::max<std::ptrdiff_t>(first - 1, 0));
             i < m_items.size() && m_tops[i] < bandBottom; ++i) {
            Item &item = m_items[i];
            if (item.card)
                continue;
            item.card = m_factory(int(i), m_canvas);
            placeInTabOrder(i);
            if (int(i) == m_chosenIndex)
                markChosen(m_chosenIndex, true);
            const int height = cardHeight(item.card, width);
            // A card built above the top edge keeps the visible cards where they were.
            if (m_tops[i] < verticalScrollBar()->value())
                scrollShift += height - item.height;
            item.height = height;
            item.card->show();
            ++m_builtCount;
            ++m_liveCount;
            changed = true;
        }
        if (changed) {
            relayout();
            if (scrollShift != 0)
                verticalScrollBar()->setValue(verticalScrollBar()->value() + scrollShift);
        }
    }
    releaseFarCards();
    m_building = false;
    if (m_builtCount != built)
        emit cardsBuilt(m_builtCount);
}

void LazyCardList::releaseFarCards()
{
    const int reach = lookAhead + releaseScreens * std::max(viewport()->height(), 1);
    const int keepTop = verticalScrollBar()->value() - reach;
    const int keepBottom = verticalScrollBar()->value() + viewport()->height() + reach;
    const QWidget *focused = QApplication::focusWidget();
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        Item &item = m_items[i];
        if (!item.card || (m_tops[i] + item.height >= keepTop && m_tops[i] < keepBottom))
            continue;
        if (focused && (focused == item.card || item.card->isAncestorOf(focused)))
            continue;
        // Later, not now: the card may be in the middle of handling the event that scrolled the list.
        item.card->hide();
        item.card->deleteLater();
        item.card = nullptr;
        --m_liveCount;
    }
}

void LazyCardList::placeInTabOrder(std::size_t index)
{
    // A card is created at the end of the window's focus chain; Tab must go from card to card in the
    // order of the list, also when a released card is built again between two that exist.
    QWidget *card = m_items[index].card;
    QWidget *anchor = nullptr;
    for (std::size_t before = index; before-- > 0 && !anchor;) {
        if (m_items[before].card)
            anchor = lastFocusStop(m_items[before].card);
    }
    for (std::size_t after = index + 1; after < m_items.size() && !anchor; ++after) {
        if (m_items[after].card)
            anchor = m_items[after].card->previousInFocusChain();
    }
    if (!anchor || anchor == card || card->isAncestorOf(anchor))
        return;
    for (QWidget *stop : focusSegment(card)) {
        QWidget::setTabOrder(anchor, stop);
        anchor = stop;
    }
}

void LazyCardList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    const int width = cardWidth();
    for (Item &item : m_items) {
        if (item.card)
            item.height = cardHeight(item.card, width);
    }
    relayout();
    buildVisibleCards();
}

void LazyCardList::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    buildVisibleCards();
}

void LazyCardList::keyPressEvent(QKeyEvent *event)
{
    // Up and Down go from card to card; the list itself, focused by a click, goes to the first card
    // in view. Other keys (Page Up, Home) scroll as in any list.
    const bool down = event->key() == Qt::Key_Down;
    if ((!down && event->key() != Qt::Key_Up) || event->modifiers() != Qt::NoModifier || m_items.empty()) {
        QScrollArea::keyPressEvent(event);
        return;
    }
    const int current = indexOf(QApplication::focusWidget());
    int next = current + (down ? 1 : -1);
    if (current < 0) {
        const auto firstInView = std::upper_bound(m_tops.begin(), m_tops.end(), verticalScrollBar()->value());
        next = std::max(0, int(firstInView - m_tops.begin()) - 1);
    }
    if (next >= 0 && next < count())
        focusItem(next);
    event->accept();
}

bool LazyCardList::eventFilter(QObject *watched, QEvent *event)
{
    // A card whose size hint changed (a text grew, content was added) asks its parent, the canvas,
    // for a new layout; the cards get their new heights.
    if (watched == m_canvas && event->type() == QEvent::LayoutRequest && !m_building) {
        const int width = cardWidth();
        bool changed = false;
        for (Item &item : m_items) {
            if (!item.card)
                continue;
            const int height = cardHeight(item.card, width);
            changed = changed || height != item.height;
            item.height = height;
        }
        if (changed) {
            relayout();
            buildVisibleCards();
        }
    }
    return QScrollArea::eventFilter(watched, event);
}

} // namespace vozurive
