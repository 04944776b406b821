/*
 * Calls the child builder only when the section has data and is switched on; otherwise a no-op
 * widget becomes the content. Either way the layout receives exactly one widget.
 */
#include "ui/detail/MultiViewOffstage.h"

#include "ui/widgets/BoxNoOp.h"
#include "ui/widgets/SliverNoOp.h"

#include <QVBoxLayout>

namespace vozurive {

MultiViewOffstage::MultiViewOffstage(const ChildBuilder &buildChild, const QString &debugLabel, bool hasData,
                                     bool offstage, bool showSection, MultiItemViewType viewType,
                                     QWidget *parent)
    : QWidget(parent)
    , m_debugLabel(debugLabel)
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    if (!hasData || !showSection) {
        if (viewType == MultiItemViewType::sliverList && !offstage)
            m_content = new SliverNoOp;
        else
            m_content = new BoxNoOp;
        // Keeps an empty section from taking up height, whatever size the no-op widget would ask
        // for.
        setFixedHeight(0);
    } else {
        m_child = buildChild();
        m_content = m_child;
    }
    box->addWidget(m_content);
}

} // namespace vozurive
