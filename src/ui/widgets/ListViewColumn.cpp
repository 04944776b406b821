/*
 * Stacks the given widgets in one layout without gaps and puts that column into the widget
 * directly or through a scroll area.
 */
#include "ui/widgets/ListViewColumn.h"

#include <QScrollArea>
#include <QVBoxLayout>

namespace vozurive {

ListViewColumn::ListViewColumn(const QList<QWidget *> &children, bool scrollable, QWidget *parent)
    : QWidget(parent)
    , m_scrollable(scrollable)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *column = new QWidget;
    auto *items = new QVBoxLayout(column);
    items->setContentsMargins(0, 0, 0, 0);
    items->setSpacing(0);
    // Spare room stays below and to the right of the children instead of being shared among them,
    // unless a child asks to expand.
    items->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    for (QWidget *child : children)
        items->addWidget(child);
    if (scrollable) {
        auto *scroll = new QScrollArea(this);
        scroll->setFrameShape(QFrame::NoFrame);
        // The column follows the viewport's width.
        scroll->setWidgetResizable(true);
        scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        scroll->setWidget(column);
        outer->addWidget(scroll);
    } else {
        column->setParent(this);
        outer->addWidget(column);
    }
}

} // namespace vozurive
