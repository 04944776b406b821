/*
 * Wraps the content in a plain widget that fills the viewport, so the content can stop at a
 * maximum width and be centred in the rest.
 */
#include "ui/widgets/ReadableScrollArea.h"

#include "ui/widgets/ReadableColumn.h"

#include <QHBoxLayout>

namespace vozurive {

ReadableScrollArea::ReadableScrollArea(QWidget *content, QWidget *parent)
    : QScrollArea(parent)
{
    setWidgetResizable(true);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    const QMargins margins = content->layout() ? content->layout()->contentsMargins() : QMargins();
    // The margins are read once, so they must be set beforehand; 16 on each side gives 720 + 32 =
    // 752.
    content->setMaximumWidth(readableWidth + margins.left() + margins.right());
    auto *centred = new QWidget;
    auto *centring = new QHBoxLayout(centred);
    centring->setContentsMargins(0, 0, 0, 0);
    centring->addWidget(content);
    setWidget(centred);
}

} // namespace vozurive
