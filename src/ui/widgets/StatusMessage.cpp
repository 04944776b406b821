/*
 * Shows a message with an icon and colour for its state. setMessage() stores the state and text
 * and leaves the colouring to showState(), which changeEvent() runs again when the palette or
 * style changes.
 */
#include "ui/widgets/StatusMessage.h"

#include "ui/style/MaterialIcons.h"
#include "ui/style/Theme.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

constexpr int iconSize = 20;

// Working and info share the neutral colour. Without a default case, compilers can warn when a
// state is added to the enum and not handled here.
Theme::Role stateColour(StatusMessage::State state)
{
    switch (state) {
    case StatusMessage::State::success:
        return Theme::successText;
    case StatusMessage::State::failure:
        return Theme::errorText;
    case StatusMessage::State::working:
    case StatusMessage::State::info:
        break;
    }
    return Theme::secondaryText;
}

} // namespace

StatusMessage::StatusMessage(QWidget *parent)
    : QWidget(parent)
    , m_icon(new QLabel)
    , m_text(new QLabel)
{
    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setFont(Theme::font(Theme::bodyMediumSize));
    m_text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_icon->setFixedSize(iconSize, iconSize);
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 4, 0, 4);
    row->setSpacing(8);
    row->addWidget(m_icon, 0, Qt::AlignTop);
    row->addWidget(m_text, 1);
    hide();
}

QString StatusMessage::iconName(State state)
{
    switch (state) {
    case State::success:
        return u"check_circle"_s;
    case State::failure:
        return u"error"_s;
    case State::working:
        return u"sync"_s;
    case State::info:
        break;
    }
    return u"info"_s;
}

// An empty text hides the widget but still stores the state, so state() reports the latest call
// even when nothing is shown.
void StatusMessage::setMessage(const QString &text, State state)
{
    m_state = state;
    m_text->setText(text);
    showState();
    setVisible(!text.isEmpty());
}

QString StatusMessage::text() const
{
    return m_text->text();
}

void StatusMessage::changeEvent(QEvent *event)
{
    // The colours are the theme's of the moment.
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange)
        showState();
    QWidget::changeEvent(event);
}

void StatusMessage::showState()
{
    const QColor colour = Theme::color(stateColour(m_state));
    m_icon->setPixmap(MaterialIcons::pixmap(iconName(m_state), iconSize, colour, devicePixelRatioF()));
    QPalette palette = m_text->palette();
    // Only a failure colours the words as well; in the other states the colour shows in the icon
    // alone.
    palette.setColor(QPalette::WindowText,
                     m_state == State::failure ? colour : Theme::color(Theme::onSurface));
    // Set on the label, not on this widget: a palette change here would come back through
    // changeEvent() and call this method again.
    m_text->setPalette(palette);
}

} // namespace vozurive
