#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace vozurive {

class PinnedHeaderList;

// How a list of children is shown.
enum class MultiItemViewType { column, sliverList };

// "MultiItemViewType." followed by the value's name.
QString toString(MultiItemViewType type);

// A fixed list of children shown as a column aligned to the start (type column, or sliverList while
// offstage), or as a scroll view whose pinned section headers stay at the top while their sections
// scroll beneath them (sliverList in the display pass); that view can always be scrolled. When its
// own build fails, "Render error for <label>, message <error>" stands in its place.
class MultiItemView : public QWidget
{
    Q_OBJECT

public:
    MultiItemView(const QList<QWidget *> &children, const QString &debugLabel, bool offstage,
                  MultiItemViewType viewType, QWidget *parent = nullptr);

    const QString &debugLabel() const { return m_debugLabel; }
    MultiItemViewType viewType() const { return m_viewType; }
    bool offstage() const { return m_offstage; }
    // The scroll view of the display pass, nullptr when shown as a column.
    PinnedHeaderList *scrollView() const { return m_scrollView; }
    bool failed() const { return m_failed; }

private:
    QString m_debugLabel;
    bool m_offstage;
    MultiItemViewType m_viewType;
    PinnedHeaderList *m_scrollView = nullptr;
    bool m_failed = false;
};

} // namespace vozurive
