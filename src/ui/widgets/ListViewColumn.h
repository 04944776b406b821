#pragma once

#include <QList>
#include <QWidget>

namespace vozurive {

// The children as a column aligned at the start, inside a vertical scroll area when `scrollable`.
class ListViewColumn : public QWidget
{
    Q_OBJECT

public:
    ListViewColumn(const QList<QWidget *> &children, bool scrollable, QWidget *parent = nullptr);

    bool isScrollable() const { return m_scrollable; }

private:
    bool m_scrollable;
};

} // namespace vozurive
