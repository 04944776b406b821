/*
 * Turns an item builder and a count into one widget, along a path the constructor picks once. In
 * the display pass of a sliver list the builder is handed to a LazyCardList and the constructor
 * returns early. Otherwise the builder runs for each index in turn and the results are stacked in
 * a column; an exception there swaps the whole list for an error label.
 */
#include "ui/detail/MultiItemViewBuilder.h"

#include "core/log/CustomLogger.h"
#include "ui/widgets/BorderContainer.h"
#include "ui/widgets/LazyCardList.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

MultiItemViewBuilder::MultiItemViewBuilder(ItemBuilder itemBuilder, int itemCount, const QString &debugLabel,
                                           bool offstage, MultiItemViewType viewType, QWidget *parent)
    : QWidget(parent)
    , m_debugLabel(debugLabel)
    , m_itemCount(itemCount)
{
    setObjectName(debugLabel);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (viewType == MultiItemViewType::sliverList && !offstage) {
        // Errors of items built later, as they scroll into view, are not caught here.
        m_lazyList = new LazyCardList;
        m_lazyList->setItems(itemCount, [itemBuilder](int index, QWidget *host) {
            QWidget *item = itemBuilder(index);
            item->setParent(host);
            return item;
        });
        box->addWidget(m_lazyList);
        return;
    }
    try {
        for (int i = 0; i < itemCount; ++i) {
            QWidget *item = itemBuilder(i);
            // Parented and recorded at once: if index 3 throws, items 0 to 2 are already in the
            // list for the handler to delete.
            item->setParent(this);
            m_items.append(item);
        }
        for (QWidget *item : std::as_const(m_items))
            box->addWidget(item);
    } catch (const std::exception &error) {
        const QString message = QString::fromUtf8(error.what());
        clog().error(u"Error in MultiItemViewBuilder.build ("_s + debugLabel + u"): "_s + message, error);
        m_failed = true;
        qDeleteAll(m_items);
        // Cleared after the deletion so that items() hands out no dangling pointers.
        m_items.clear();
        m_errorText = BorderContainer::renderErrorText(debugLabel, message);
        auto *text = new QLabel(m_errorText);
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        box->addWidget(text);
    }
}

} // namespace vozurive
