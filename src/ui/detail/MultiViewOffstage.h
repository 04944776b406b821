#pragma once

#include "ui/detail/MultiItemView.h"

#include <functional>

namespace vozurive {

// The wrapper of one body section. A section without data, or switched off, shows nothing (an empty
// sliver in the display pass of a sliver body, an empty box otherwise) and its child is not built.
// Otherwise it holds the child: as a box of the scroll view in the display pass, or laid out
// without being painted while offstage.
class MultiViewOffstage : public QWidget
{
    Q_OBJECT

public:
    using ChildBuilder = std::function<QWidget *()>;

    MultiViewOffstage(const ChildBuilder &buildChild, const QString &debugLabel, bool hasData, bool offstage,
                      bool showSection, MultiItemViewType viewType, QWidget *parent = nullptr);

    const QString &debugLabel() const { return m_debugLabel; }
    // The section, nullptr when it shows nothing.
    QWidget *child() const { return m_child; }
    // What stands in its place: the child, a BoxNoOp or a SliverNoOp.
    QWidget *content() const { return m_content; }

private:
    QString m_debugLabel;
    QWidget *m_child = nullptr;
    QWidget *m_content = nullptr;
};

} // namespace vozurive
