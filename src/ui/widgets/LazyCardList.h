#pragma once

#include <QScrollArea>
#include <QVariantHash>
#include <functional>
#include <vector>

namespace vozurive {

// A scrolling list of many cards that builds each card only when it comes near the viewport. Every
// item reserves an estimated height until its card exists and keeps its measured height after that.
// Cards that scroll far out of view are released and built again when they come back, so memory
// follows what is on screen rather than how far the user has scrolled; the card holding the focus
// is never released. On a wide list the cards keep to the readable column, centred. Up and Down move
// the focus from card to card, scrolling the next one into view; one item can be marked as the chosen
// one (the card whose detail is shown), which its card shows and tells assistive technology, also
// when it is built again.
class LazyCardList : public QScrollArea
{
    Q_OBJECT

public:
    // Builds the card of one item, as a child of the given parent.
    using CardFactory = std::function<QWidget *(int index, QWidget *parent)>;

    explicit LazyCardList(QWidget *parent = nullptr);

    // Replaces the items: the old cards are deleted and the list scrolls back to the top.
    void setItems(int count, CardFactory factory);
    void clear() { setItems(0, {}); }

    int count() const { return int(m_items.size()); }
    // How many cards have been built since the items were set, counting each rebuild.
    int builtCount() const { return m_builtCount; }
    // How many cards exist now.
    int liveCount() const { return m_liveCount; }
    // The card of an item, nullptr while it has not been built.
    QWidget *cardAt(int index) const;
    // Scrolls until the item is in view, building what comes into view on the way.
    void ensureItemVisible(int index);
    // The item whose card is `widget` or holds it, -1 when none does.
    int indexOf(const QWidget *widget) const;
    // Scrolls the item's card into view by as little as needed and gives it the keyboard focus.
    void focusItem(int index);

    // Marks the item as the chosen one (-1: none). Replacing the items drops the mark.
    void setChosenIndex(int index);
    int chosenIndex() const { return m_chosenIndex; }

    // What the user left on an item's card (the stars they chose, for example), by name. The list
    // keeps it while the card is released and built again, so the factory can hand it to the new
    // card; replacing the items drops it. Invalid when nothing was kept.
    void keepItemState(int index, const QString &name, const QVariant &value);
    QVariant itemState(int index, const QString &name) const;

    void setEstimatedHeight(int height) { m_estimatedHeight = height; }
    static constexpr int spacing = 6;

signals:
    // Emitted after new cards were built, with the total number built.
    void cardsBuilt(int builtCount);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Item
    {
        QWidget *card = nullptr;
        int height = 0;
        // Empty (and unallocated) until the user leaves something on the card.
        QVariantHash state;
    };

    void buildVisibleCards();
    // Releases the cards that lie far outside the viewport.
    void releaseFarCards();
    // Puts a new card in the Tab order between the built cards before and after it.
    void placeInTabOrder(std::size_t index);
    int cardHeight(QWidget *card, int width) const;
    // Scrolls by as little as needed to show the whole item (its top, when it is taller than the view).
    void scrollItemIntoView(int index);
    void markChosen(int index, bool chosen) const;
    void relayout();
    int itemTop(int index) const;
    // Cards keep to the readable column, centred in a wide list.
    int cardWidth() const;
    int cardLeft() const;

    QWidget *m_canvas;
    std::vector<Item> m_items;
    std::vector<int> m_tops;
    CardFactory m_factory;
    int m_estimatedHeight = 160;
    int m_builtCount = 0;
    int m_liveCount = 0;
    int m_chosenIndex = -1;
    bool m_building = false;
};

} // namespace vozurive
