/*
 * Wraps items into rows, with arrange() doing the work for both measuring and placing.
 * heightForWidth() runs it without moving anything and setGeometry() runs it for real, so the
 * height promised to the parent matches the rows produced.
 */
#include "ui/widgets/FlowLayout.h"

#include <QWidget>

namespace vozurive {

FlowLayout::FlowLayout(QWidget *parent, int spacing)
    : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    setSpacing(spacing);
}

// The layout owns its items, and takeAt() returns null once the list is empty, which ends the
// loop.
FlowLayout::~FlowLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void FlowLayout::addItem(QLayoutItem *item)
{
    m_items.append(item);
}

QLayoutItem *FlowLayout::takeAt(int index)
{
    return index >= 0 && index < m_items.size() ? m_items.takeAt(index) : nullptr;
}

int FlowLayout::heightForWidth(int width) const
{
    return arrange(QRect(0, 0, width, 0), false);
}

// Each item can stand on a row of its own, so the largest single item sets the minimum.
QSize FlowLayout::minimumSize() const
{
    QSize size;
    for (const QLayoutItem *item : m_items)
        size = size.expandedTo(item->minimumSize());
    const QMargins margins = contentsMargins();
    return size + QSize(margins.left() + margins.right(), margins.top() + margins.bottom());
}

QSize FlowLayout::sizeHint() const
{
    int width = 0;
    int height = 0;
    for (const QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        width += item->sizeHint().width() + (width > 0 ? spacing() : 0);
        height = qMax(height, item->sizeHint().height());
    }
    const QMargins margins = contentsMargins();
    return { width + margins.left() + margins.right(), height + margins.top() + margins.bottom() };
}

void FlowLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect, true);
}

// Returns the height used, margins included. With width 100, spacing 10, no margins and items of
// 40x20, 40x30 and 40x10, the third would end at 140 and wraps to y = 40, giving a height of 50.
int FlowLayout::arrange(const QRect &rect, bool apply) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int rowHeight = 0;
    QList<QLayoutItem *> row;
    // A row is placed only once complete, because centring needs its final height: the 20-high
    // item in a 30-high row is moved down by 5.
    const auto placeRow = [&] {
        if (apply) {
            int rowX = area.x();
            for (QLayoutItem *item : row) {
                const QSize size = item->sizeHint();
                item->setGeometry(QRect(QPoint(rowX, y + (rowHeight - size.height()) / 2), size));
                rowX += size.width() + spacing();
            }
        }
        row.clear();
    };
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const QSize size = item->sizeHint();
        // QRect::right() is the last column inside, hence the + 1. An item wider than the area
        // still gets placed, alone on its row.
        if (!row.isEmpty() && x + size.width() > area.right() + 1) {
            placeRow();
            x = area.x();
            y += rowHeight + spacing();
            rowHeight = 0;
        }
        row.append(item);
        x += size.width() + spacing();
        rowHeight = qMax(rowHeight, size.height());
    }
    // The last row has no following item to trigger its placement.
    placeRow();
    const QMargins margins = contentsMargins();
    return y + rowHeight - rect.y() + margins.bottom();
}

} // namespace vozurive
