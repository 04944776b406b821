#pragma once

#include "ui/detail/MultiItemView.h"

#include <functional>

namespace vozurive {

class LazyCardList;

// A list of items made by an item builder: all built at once and shown as a column (type column, or
// sliverList while offstage), or built as they scroll into view (sliverList in the display pass).
// When building the items at once fails, the error is logged and "Render error for <label>,
// message <error>" stands in place of the whole list.
class MultiItemViewBuilder : public QWidget
{
    Q_OBJECT

public:
    using ItemBuilder = std::function<QWidget *(int index)>;

    MultiItemViewBuilder(ItemBuilder itemBuilder, int itemCount, const QString &debugLabel, bool offstage,
                         MultiItemViewType viewType, QWidget *parent = nullptr);

    const QString &debugLabel() const { return m_debugLabel; }
    int itemCount() const { return m_itemCount; }
    // The items built at once, in order (empty for a lazy list or after a failure).
    const QList<QWidget *> &items() const { return m_items; }
    LazyCardList *lazyList() const { return m_lazyList; }
    bool failed() const { return m_failed; }
    // The error text shown in place of the list, empty when the build succeeded.
    QString errorText() const { return m_errorText; }

private:
    QString m_debugLabel;
    int m_itemCount;
    QList<QWidget *> m_items;
    LazyCardList *m_lazyList = nullptr;
    bool m_failed = false;
    QString m_errorText;
};

} // namespace vozurive
