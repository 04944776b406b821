/*
 * Shows a card under an anchor widget with one of four pages: rows, a message, a loading
 * indicator, or a failure with a retry button. The show methods fill their page and hand it to
 * present(), which picks the parent window, places the popup and shows it. The popup takes no
 * focus, so keys reach it through handleListKey() and chooseCurrent(), and a chosen row is
 * reported by rowChosen.
 */
#include "ui/widgets/SuggestionPopup.h"

#include "ui/style/Theme.h"
#include "ui/widgets/CircularProgressIndicator.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QStackedLayout>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

constexpr int subtitleRole = Qt::UserRole + 1;
// Used both for the delegate's size hint and for the list height in place(); the two must agree,
// or the popup would cut rows or leave a gap.
constexpr int rowHeight = 52;
constexpr int maxVisibleRows = 6;
constexpr int shadow = 4; // the card's elevation, drawn as a soft edge around it

// Paints a suggestion as its title over its subtitle.
class SuggestionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        painter->save();
        // The selected row gets the stronger tint, also when the pointer is over it.
        if (option.state & (QStyle::State_Selected | QStyle::State_MouseOver))
            painter->fillRect(
                option.rect, Theme::color(Theme::brandBlue, option.state & QStyle::State_Selected ? 40 : 18));
        // Of the 52 units of a row, 40 remain for text. The title hangs from the top of that area
        // and the subtitle is measured up from its bottom, so larger fonts close the gap between
        // them.
        const QRect text = option.rect.adjusted(16, 6, -16, -6);
        QFont title = Theme::font(Theme::bodyMediumSize + 1);
        painter->setFont(title);
        painter->setPen(Theme::color(Theme::onSurface));
        const QFontMetrics titleMetrics(title);
        painter->drawText(
            QRect(text.left(), text.top(), text.width(), titleMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            titleMetrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, text.width()));
        QFont subtitle = Theme::font(Theme::bodyMediumSize - 1);
        painter->setFont(subtitle);
        painter->setPen(Theme::color(Theme::onSurfaceVariant));
        const QFontMetrics subtitleMetrics(subtitle);
        painter->drawText(
            QRect(text.left(), text.bottom() - subtitleMetrics.height(), text.width(),
                  subtitleMetrics.height()),
            Qt::AlignLeft | Qt::AlignVCenter,
            subtitleMetrics.elidedText(index.data(subtitleRole).toString(), Qt::ElideRight, text.width()));
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        return { 200, rowHeight };
    }
};

} // namespace

SuggestionPopup::SuggestionPopup(QWidget *anchor)
    : QFrame(anchor->window())
    , m_anchor(anchor)
    , m_pages(new QStackedLayout)
    , m_list(new QListWidget(this))
    , m_message(new QLabel(this))
    , m_loading(new QWidget(this))
    , m_failure(new QWidget(this))
    , m_failureMessage(new QLabel(m_failure))
    , m_retry(new QPushButton(u"Try again"_s, m_failure))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(u"Suggestions"_s);
    m_message->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(this);
    // Leaves room at the sides and bottom for the shadow that paintEvent() draws. There is none at
    // the top, where the card meets the anchor.
    layout->setContentsMargins(shadow, 0, shadow, shadow);
    layout->addLayout(m_pages);

    m_list->setFocusPolicy(Qt::NoFocus);
    m_list->setFrameShape(QFrame::NoFrame);
    m_list->setItemDelegate(new SuggestionDelegate(m_list));
    m_list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_list->setMouseTracking(true);
    m_list->viewport()->setAutoFillBackground(false);
    m_list->setAutoFillBackground(false);
    // The list stays transparent so that the card painted by paintEvent(), with its rounded
    // corners, shows through.
    m_list->setStyleSheet(u"QListWidget { background: transparent; }"_s);
    // Choosing a row does not hide the popup; that takes a call to dismiss().
    connect(m_list, &QListWidget::itemClicked, this,
            [this](QListWidgetItem *item) { emit rowChosen(m_list->row(item)); });

    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    m_message->setContentsMargins(12, 14, 12, 14);
    m_message->setFont(Theme::font(Theme::titleMediumSize));

    auto *loadingLayout = new QVBoxLayout(m_loading);
    loadingLayout->setContentsMargins(0, 10, 0, 10);
    loadingLayout->addWidget(new CircularProgressIndicator(m_loading), 0, Qt::AlignCenter);

    auto *failureLayout = new QVBoxLayout(m_failure);
    failureLayout->setContentsMargins(12, 14, 12, 14);
    failureLayout->setSpacing(10);
    m_failureMessage->setTextFormat(Qt::PlainText);
    m_failureMessage->setAlignment(Qt::AlignCenter);
    m_failureMessage->setWordWrap(true);
    m_failureMessage->setFont(Theme::font(Theme::bodyMediumSize + 1));
    failureLayout->addWidget(m_failureMessage);
    // The box keeps the focus while the list is open, so the button takes none.
    m_retry->setFocusPolicy(Qt::NoFocus);
    m_retry->setCursor(Qt::PointingHandCursor);
    failureLayout->addWidget(m_retry, 0, Qt::AlignHCenter);
    connect(m_retry, &QPushButton::clicked, this, &SuggestionPopup::retryRequested);

    m_pages->addWidget(m_list);
    m_pages->addWidget(m_message);
    m_pages->addWidget(m_loading);
    m_pages->addWidget(m_failure);

    anchor->installEventFilter(this);
    window()->installEventFilter(this);
    hide();
}

void SuggestionPopup::present(QWidget *page)
{
    // The box may have been put into a window after the popup was made: the popup lies over the
    // box's window as it is now, so that nothing clips it.
    if (m_anchor && parentWidget() != m_anchor->window()) {
        if (parentWidget())
            parentWidget()->removeEventFilter(this);
        // Changing the parent hides a widget, and the show() below brings it back.
        setParent(m_anchor->window());
        window()->installEventFilter(this);
    }
    // The page has to be current before place(), which takes the height from it.
    m_pages->setCurrentWidget(page);
    place();
    show();
    raise();
}

void SuggestionPopup::place()
{
    if (!m_anchor)
        return;
    const QPoint topLeft = m_anchor->mapTo(window(), QPoint(0, m_anchor->height()));
    int height = 0;
    // The list is as tall as its rows up to six: 3 rows give 156, and 10 rows give 312 with the
    // rest reached by scrolling.
    if (m_pages->currentWidget() == m_list)
        height = qMin(m_list->count(), maxVisibleRows) * rowHeight + 2 * m_list->frameWidth();
    else
        height = m_pages->currentWidget()->sizeHint().height();
    // Keeps the popup inside the window: with a window 600 high and the anchor's bottom at 500, 96
    // units are available, so a list of 312 is cut to 96 and the popup, with its shadow, ends
    // exactly at 600. The left edge is moved out by the shadow so that the card itself lines up
    // with the anchor.
    const int available = window()->height() - topLeft.y() - shadow;
    setGeometry(topLeft.x() - shadow, topLeft.y(), m_anchor->width() + 2 * shadow,
                qMax(0, qMin(height, available)) + shadow);
}

void SuggestionPopup::showLoading()
{
    present(m_loading);
}

void SuggestionPopup::showRows(const QList<Row> &rows)
{
    m_list->clear();
    for (const Row &row : rows) {
        // Giving the list as parent also appends the item, so row numbers follow the order of
        // `rows`.
        auto *item = new QListWidgetItem(row.title, m_list);
        item->setData(subtitleRole, row.subtitle);
        item->setData(Qt::AccessibleTextRole, row.accessibleLabel);
        item->setToolTip(row.subtitle);
    }
    // No row starts out highlighted, so chooseCurrent() returns false until the user moves to one.
    m_list->setCurrentRow(-1);
    present(m_list);
}

void SuggestionPopup::showNoMatches(const QString &accessibleLabel)
{
    m_message->setText(u"No matches found"_s);
    m_message->setAccessibleName(accessibleLabel);
    // The label is shared with showError(), whose error colour would otherwise stay on this text.
    m_message->setStyleSheet({});
    present(m_message);
}

void SuggestionPopup::showError(const QString &text)
{
    m_message->setText(text);
    m_message->setAccessibleName(text);
    m_message->setStyleSheet(u"color: "_s + Theme::css(Theme::errorText) + u";"_s);
    present(m_message);
}

void SuggestionPopup::showFailure(const QString &message)
{
    m_failureMessage->setText(message);
    m_failure->setAccessibleName(message);
    present(m_failure);
}

void SuggestionPopup::dismiss()
{
    // Page and rows are kept, which lets moveCurrent() bring the same list back.
    hide();
}

bool SuggestionPopup::isLoading() const
{
    return isVisible() && m_pages->currentWidget() == m_loading;
}

bool SuggestionPopup::showsFailure() const
{
    return isVisible() && m_pages->currentWidget() == m_failure;
}

int SuggestionPopup::rowCount() const
{
    // Counts the rows of a hidden popup too, as long as the list is its page; moveCurrent() relies
    // on this to reopen it.
    return m_pages->currentWidget() == m_list ? m_list->count() : 0;
}

int SuggestionPopup::currentRow() const
{
    return m_list->currentRow();
}

// Returns true when the key is used up. Up and Down are, even with no rows to move through, while
// Escape on a closed popup is left to the caller.
bool SuggestionPopup::handleListKey(const QKeyEvent &key)
{
    switch (key.key()) {
    case Qt::Key_Down:
        moveCurrent(1);
        return true;
    case Qt::Key_Up:
        moveCurrent(-1);
        return true;
    case Qt::Key_Escape:
        if (!isOpen())
            return false;
        dismiss();
        return true;
    default:
        return false;
    }
}

void SuggestionPopup::moveCurrent(int step)
{
    const int count = rowCount();
    if (count == 0)
        return;
    if (!isVisible())
        present(m_list);
    const int current = m_list->currentRow();
    // With no current row, Down starts at the first and Up at the last. Otherwise it wraps: of 4
    // rows, Down from 3 gives 4 % 4 = 0, and Up from 0 gives -1 + 4 = 3.
    const int next = current < 0 ? (step > 0 ? 0 : count - 1) : ((current + step) % count + count) % count;
    m_list->setCurrentRow(next);
    m_list->scrollToItem(m_list->item(next));
}

void SuggestionPopup::clearHighlight()
{
    // Current row and selection are separate in Qt's item views: chooseCurrent() reads the one and
    // the delegate paints the other, so both are reset.
    m_list->setCurrentRow(-1);
    m_list->clearSelection();
}

bool SuggestionPopup::chooseCurrent()
{
    // A dismissed list can still have a current row, so visibility is checked as well.
    if (!isVisible() || rowCount() == 0 || m_list->currentRow() < 0)
        return false;
    emit rowChosen(m_list->currentRow());
    return true;
}

bool SuggestionPopup::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::Move:
    case QEvent::Resize:
        // While hidden there is nothing to move, as present() places the popup before showing it.
        if (isVisible())
            place();
        break;
    case QEvent::Hide:
        // Only the anchor's hiding counts; hide events of other watched objects are passed over.
        if (watched == m_anchor)
            hide();
        break;
    default:
        break;
    }
    return QFrame::eventFilter(watched, event);
}

void SuggestionPopup::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF card = QRectF(rect()).adjusted(shadow, 0, -shadow, -shadow);
    // A soft shadow: a few widening translucent outlines under the card.
    for (int i = shadow; i > 0; --i) {
        QPainterPath edge;
        edge.addRoundedRect(card.adjusted(-i / 2.0, 0, i / 2.0, i), cornerRadius + i, cornerRadius + i);
        painter.fillPath(edge, Theme::color(Theme::shadow, 10));
    }
    QPainterPath path;
    path.addRoundedRect(card, cornerRadius, cornerRadius);
    painter.fillPath(path, Theme::color(Theme::surface));
}

} // namespace vozurive
