/*
 * Arranges ready-made child widgets either in a scrolling list whose pinned section headers stay
 * at the top, or in a plain column. The constructor does all the work: it chooses the arrangement,
 * adds the children in their given order, and replaces the content with an error text if an
 * exception interrupts it. The header list it gathers first is shared with the callback that makes
 * the pinned copies.
 */
#include "ui/detail/MultiItemView.h"

#include "core/log/CustomLogger.h"
#include "ui/widgets/BorderContainer.h"
#include "ui/widgets/PinnedHeaderList.h"
#include "ui/widgets/SectionHeader.h"
#include "ui/widgets/SliverSubHeader.h"

#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

QString toString(MultiItemViewType type)
{
    return type == MultiItemViewType::column ? u"MultiItemViewType.column"_s
                                             : u"MultiItemViewType.sliverList"_s;
}

MultiItemView::MultiItemView(const QList<QWidget *> &children, const QString &debugLabel, bool offstage,
                             MultiItemViewType viewType, QWidget *parent)
    : QWidget(parent)
    , m_debugLabel(debugLabel)
    , m_offstage(offstage)
    , m_viewType(viewType)
{
    setObjectName(debugLabel);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    try {
        // An offstage view becomes a column even for sliverList, so its layout's size covers the
        // children in full rather than a scrolling viewport.
        if (viewType == MultiItemViewType::sliverList && !offstage) {
            // QPointer turns null when a header is deleted. The callback keeps its own copy of
            // this list and can be called later, so it tests each pointer before use.
            QList<QPointer<SectionHeader>> headers;
            for (QWidget *child : children) {
                if (auto *header = qobject_cast<SectionHeader *>(child); header && header->isPinned())
                    headers.append(header);
            }
            // The pinned copy at the top is made like the header it stands for.
            m_scrollView = new PinnedHeaderList([headers](const QString &text, QWidget *host) -> QWidget * {
                for (const QPointer<SectionHeader> &header : headers) {
                    // Headers are matched by their text, so of two pinned headers with equal text
                    // the first one supplies the copy.
                    if (header && header->text() == text)
                        return header->makeSubHeader(host);
                }
                // Without a match the callback still returns a widget, an empty one.
                return new QWidget(host);
            });
            for (QWidget *child : children) {
                auto *header = qobject_cast<SectionHeader *>(child);
                if (header && header->isPinned())
                    m_scrollView->addHeadingWidget(header->text(), header);
                else
                    m_scrollView->addWidget(child);
            }
            box->addWidget(m_scrollView);
        } else {
            for (QWidget *child : children)
                box->addWidget(child);
            // The stretch takes up spare height, which keeps the children together at the top.
            box->addStretch(1);
        }
    } catch (const std::exception &error) {
        clog().error(u"Error in MultiItemView.build ("_s + debugLabel + u"): "_s
                         + QString::fromUtf8(error.what()),
                     error);
        m_failed = true;
        // Only child widgets are deleted here. The layout is not a widget, so it survives and can
        // take the error text below.
        qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
        m_scrollView = nullptr;
        auto *text =
            new QLabel(BorderContainer::renderErrorText(debugLabel, QString::fromUtf8(error.what())));
        // Plain text keeps angle brackets in an error message from being read as markup.
        text->setTextFormat(Qt::PlainText);
        text->setWordWrap(true);
        box->addWidget(text);
    }
}

} // namespace vozurive
