#include "ui/cards/CompactCard.h"

#include "core/log/ErrorGuard.h"
#include "core/log/VozuriveError.h"
#include "ui/app/AppContext.h"
#include "ui/app/PageRequests.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/Theme.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace vozurive {

using namespace Qt::StringLiterals;

CompactCard::CompactCard(const AppContext &context, std::shared_ptr<const SearchOptions> searchOptions,
                         const QString &returnTo, QWidget *parent)
    : Semantics(parent)
    , m_context(context)
    , m_searchOptions(std::move(searchOptions))
    , m_returnTo(returnTo)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    connect(this, &Semantics::tapRequested, this, &CompactCard::open);
}

void CompactCard::open()
{
    guarded(detailErrorContext(), [this] {
        logSelection();
        if (!m_context.pages)
            throw VozuriveError(u"There is no page navigator to open the detail on"_s);
        m_context.pages->requestDetail(
            { .loadingText = loadingMessage(),
              .returnTo = m_returnTo,
              .errorContext = detailErrorContext(),
              .fetch = [self = QPointer<CompactCard>(this)]() -> QCoro::Task<SearchDetailServiceResponse> {
                  // Asked for at once, while the card is there; it keeps the answer itself.
                  return self->fetchDetail();
              },
              .recordKind = recordKind(),
              .recordName = recordName(),
              .context = &m_context,
              .searchOptions = m_searchOptions });
    });
}

void CompactCard::paintArrow(QPainter &painter, int columnWidth) const
{
    const QRectF column(width() - columnWidth, 0, columnWidth, height());
    MaterialIcons::paint(painter, QRectF(column.center() - QPointF(8, 8), QSizeF(16, 16)),
                         u"arrow_forward_ios"_s, QColor(0x5F, 0x63, 0x68));
}

void CompactCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_pressed || underMouse()) {
        QColor highlight = Theme::color(Theme::brandBlue);
        highlight.setAlphaF(m_pressed ? 0.14 : 0.05);
        painter.fillRect(rect(), highlight);
    }
    if (hasFocus()) {
        painter.setPen(QPen(Theme::color(Theme::brandBlue), 2));
        painter.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
}

bool CompactCard::event(QEvent *event)
{
    if (event->type() == QEvent::HoverEnter || event->type() == QEvent::HoverLeave)
        update();
    return Semantics::event(event);
}

void CompactCard::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return Semantics::mousePressEvent(event);
    m_pressed = true;
    update();
}

void CompactCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return Semantics::mouseReleaseEvent(event);
    const bool tapped = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    update();
    if (tapped)
        open();
}

void CompactCard::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        open();
    else
        Semantics::keyPressEvent(event);
}

} // namespace vozurive
