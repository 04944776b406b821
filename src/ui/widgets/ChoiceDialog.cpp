/*
 * Shows radio rows on a card inside a child widget that covers the whole parent window. The
 * constructor builds the card and its rows; openNextTo stores the anchor and shows the dialog,
 * whereupon showEvent notes the old focus, places the card and focuses a row. While the dialog is
 * visible, a resize of the window places the card again through the event filter. Choosing a row,
 * Escape or a press beside the card closes the dialog, which then gives the focus back and deletes
 * itself.
 */
#include "ui/widgets/ChoiceDialog.h"

#include "ui/style/Theme.h"
#include "ui/widgets/RadioButtonTile.h"
#include "ui/widgets/SectionHeading.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace vozurive {

namespace {

constexpr qreal cornerRadius = 8;
// How far the shadow spreads around the card, in layers that fade out.
constexpr int shadowSpread = 6;

} // namespace

ChoiceDialog::ChoiceDialog(const QString &title, const std::vector<Choice> &choices, const QVariant &selected,
                           QWidget *parent)
    : QDialog(parent ? parent->window() : nullptr)
    , m_card(new QWidget(this))
{
    // A part of the window, not a window of its own: it stays inside it and needs no compositor
    // for its shadow.
    setWindowFlags(Qt::Widget);
    setWindowTitle(title);
    setAccessibleName(title);
    setAttribute(Qt::WA_DeleteOnClose);
    // Only the card and its shadow are drawn; the window shows through around them.
    setAutoFillBackground(false);
    setAttribute(Qt::WA_NoSystemBackground);
    auto *column = new QVBoxLayout(m_card);
    column->setContentsMargins(24, 20, 24, 16);
    column->setSpacing(6);
    column->addWidget(new SectionHeading(title));
    column->addSpacing(6);
    for (const Choice &choice : choices) {
        auto *row = new RadioButtonTile(choice.label, choice.value, selected);
        connect(row, &RadioButtonTile::changed, this, [this](const QVariant &value) {
            // Reported before closing, so a directly connected receiver still finds the dialog
            // open.
            emit choiceChanged(value);
            close();
        });
        column->addWidget(row);
        m_rows.push_back(row);
    }
    // Holds the card at its layout's size hint, so placing it only moves it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    // As a plain child the dialog is not resized with its window, so it watches for that itself.
    if (parentWidget())
        parentWidget()->installEventFilter(this);
}

// In an area of 400 by 300 at the origin, a 120 by 100 card for a 40 by 20 anchor at (350, 250)
// moves left to x = 272. Below it would start at 274 and end past 292, so it goes above, at y =
// 146.
QRect ChoiceDialog::placeNextTo(const QRect &anchor, const QSize &size, const QRect &area)
{
    const QRect inner = area.adjusted(margin, margin, -margin, -margin);
    // QRect's right and bottom are the last pixels inside, hence the + 1. The outer max lets the
    // left edge win when the card is too wide.
    const int x = std::max(inner.left(), std::min(anchor.left(), inner.right() + 1 - size.width()));
    int y = anchor.bottom() + 1 + gap;
    if (y + size.height() > inner.bottom() + 1) {
        const int above = anchor.top() - gap - size.height();
        // With room on neither side the card rests on the bottom margin, or starts at the top
        // margin if it is taller than the area.
        y = above >= inner.top() ? above : std::max(inner.top(), inner.bottom() + 1 - size.height());
    }
    return { QPoint(x, y), size };
}

void ChoiceDialog::openNextTo(QWidget *anchor)
{
    // Must be set before show(), as showEvent places the card by it.
    m_anchor = anchor;
    show();
}

void ChoiceDialog::fitToWindow()
{
    QWidget *window = parentWidget();
    if (!window)
        return;
    // Covering the window from its origin makes dialog and window coordinates the same, so the
    // anchor's mapped position serves for the card.
    setGeometry(window->rect());
    m_card->adjustSize();
    const QSize size = m_card->size();
    QRect place;
    // The anchor may have been deleted or sit in another window, where mapTo would not apply; the
    // card is then centred.
    if (m_anchor && window->isAncestorOf(m_anchor)) {
        place = placeNextTo(QRect(m_anchor->mapTo(window, QPoint(0, 0)), m_anchor->size()), size, rect());
    } else {
        place = QRect(QPoint(), size);
        place.moveCenter(rect().center());
    }
    m_card->setGeometry(place);
    update();
}

void ChoiceDialog::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Read before a row takes the focus, or hideEvent would find a row here and restore nothing.
    m_focusBefore = QApplication::focusWidget();
    fitToWindow();
    raise();
    // Keyboard focus starts on the selected row, or on the first.
    const auto selected =
        std::find_if(m_rows.begin(), m_rows.end(), [](RadioButtonTile *row) { return row->isSelected(); });
    if (selected != m_rows.end())
        (*selected)->setFocus(Qt::PopupFocusReason);
    else if (!m_rows.empty())
        m_rows.front()->setFocus(Qt::PopupFocusReason);
}

bool ChoiceDialog::event(QEvent *event)
{
    // Escape is the dialog's before any shortcut of the window behind it.
    if (event->type() == QEvent::ShortcutOverride
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        // Once accepted, Escape arrives as an ordinary key press, which QDialog answers by
        // rejecting the dialog.
        event->accept();
        return true;
    }
    return QDialog::event(event);
}

void ChoiceDialog::hideEvent(QHideEvent *event)
{
    QDialog::hideEvent(event);
    if (m_focusBefore && !isAncestorOf(m_focusBefore))
        m_focusBefore->setFocus(Qt::PopupFocusReason);
}

bool ChoiceDialog::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize && isVisible())
        fitToWindow();
    return QDialog::eventFilter(watched, event);
}

bool ChoiceDialog::focusNextPrevChild(bool next)
{
    if (m_rows.empty())
        return false;
    const auto at = std::find(m_rows.begin(), m_rows.end(), QApplication::focusWidget());
    const qsizetype count = qsizetype(m_rows.size());
    // From outside the rows, Tab counts as being on the last row and so lands on the first;
    // Backtab lands on the last.
    const qsizetype index = at == m_rows.end() ? (next ? count - 1 : 0) : at - m_rows.begin();
    // Adding count - 1 steps back without going negative: with three rows, 0 goes to 2, and
    // forward from 2 goes to 0.
    m_rows[std::size_t((index + (next ? 1 : count - 1)) % count)]->setFocus(next ? Qt::TabFocusReason
                                                                                 : Qt::BacktabFocusReason);
    return true;
}

void ChoiceDialog::mousePressEvent(QMouseEvent *event)
{
    // A click beside the card dismisses the dialog, as a click outside a pop-up does.
    if (!m_card->geometry().contains(event->position().toPoint()))
        close();
    else
        QDialog::mousePressEvent(event);
}

void ChoiceDialog::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in, the outline one unit wide stays within the card's geometry.
    const QRectF card = QRectF(m_card->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
    // A soft shadow, a little lower than the card: layers that grow and fade.
    painter.setPen(Qt::NoPen);
    const QColor shadow = Theme::color(Theme::popupShadow);
    for (int layer = shadowSpread; layer > 0; --layer) {
        QColor tone = shadow;
        // The outermost of the six layers gets 1/14 of the shadow's alpha and the innermost 3/7;
        // as they overlap, the tone deepens towards the card.
        tone.setAlphaF(shadow.alphaF() * (shadowSpread + 1 - layer) / (shadowSpread + 1) / 2);
        painter.setBrush(tone);
        painter.drawRoundedRect(card.adjusted(-layer, -layer + 2, layer, layer + 2), cornerRadius + layer,
                                cornerRadius + layer);
    }
    painter.setBrush(Theme::color(Theme::surface));
    painter.setPen(QPen(Theme::color(Theme::popupOutline), 1));
    painter.drawRoundedRect(card, cornerRadius, cornerRadius);
}

} // namespace vozurive
