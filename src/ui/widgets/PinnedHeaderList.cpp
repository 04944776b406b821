#include "ui/widgets/PinnedHeaderList.h"

#include "ui/widgets/FocusRing.h"
#include "ui/widgets/Semantics.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

namespace vozurive {

PinnedHeaderList::PinnedHeaderList(HeadingFactory makeHeading, QWidget *parent)
    : QScrollArea(parent)
    , m_makeHeading(std::move(makeHeading))
    , m_content(new QWidget)
    , m_column(new QVBoxLayout(m_content))
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    m_column->addStretch(1);
    setWidget(m_content);
    m_content->installEventFilter(this);
    // The controls in the sections are the Tab stops; the list takes focus only when clicked (its
    // keys then scroll it).
    setFocusPolicy(Qt::ClickFocus);
    FocusRing::attach(this);
}

void PinnedHeaderList::addSection(const QString &heading, QWidget *section)
{
    if (!heading.isNull()) {
        QWidget *widget = m_makeHeading(heading, m_content);
        m_column->insertWidget(m_column->count() - 1, widget);
        m_headings.append({ heading, widget });
    }
    if (section)
        m_column->insertWidget(m_column->count() - 1, section);
}

void PinnedHeaderList::addHeadingWidget(const QString &text, QWidget *heading)
{
    m_column->insertWidget(m_column->count() - 1, heading);
    m_headings.append({ text, heading });
}

void PinnedHeaderList::addWidget(QWidget *widget)
{
    m_column->insertWidget(m_column->count() - 1, widget);
}

void PinnedHeaderList::addSpacing(int height)
{
    m_column->insertSpacing(m_column->count() - 1, height);
}

QString PinnedHeaderList::pinnedHeading() const
{
    return m_pinned && m_pinned->isVisible() ? m_pinnedText : QString();
}

void PinnedHeaderList::scrollContentsBy(int dx, int dy)
{
    QScrollArea::scrollContentsBy(dx, dy);
    updatePinned();
}

void PinnedHeaderList::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    updatePinned();
}

bool PinnedHeaderList::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_content && (event->type() == QEvent::Resize || event->type() == QEvent::LayoutRequest))
        updatePinned();
    return QScrollArea::eventFilter(watched, event);
}

void PinnedHeaderList::updatePinned()
{
    const int top = verticalScrollBar()->value();
    // The current section is the last one whose heading has reached the top edge.
    int current = -1;
    for (int i = 0; i < m_headings.size(); ++i) {
        if (m_headings[i].widget->y() <= top)
            current = i;
    }
    if (current < 0 || top <= 0) {
        if (m_pinned)
            m_pinned->hide();
        return;
    }
    const Heading &heading = m_headings[current];
    if (!m_pinned || m_pinnedText != heading.text) {
        delete m_pinned;
        m_pinned = m_makeHeading(heading.text, viewport());
        m_pinnedText = heading.text;
        // The copy only shows where the reader is; a screen reader reads the heading in the list.
        if (auto *node = qobject_cast<Semantics *>(m_pinned))
            node->setHiddenFromAccessibility(true);
    }
    const int height = heading.widget->height();
    int y = 0;
    // The next heading pushes the pinned one up as it arrives.
    if (current + 1 < m_headings.size())
        y = qMin(0, m_headings[current + 1].widget->y() - top - height);
    m_pinned->setGeometry(0, y, viewport()->width(), height);
    m_pinned->show();
    m_pinned->raise();
}

} // namespace vozurive
