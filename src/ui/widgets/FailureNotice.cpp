/*
 * Stacks a wrapped message over a row of buttons and passes clicks on the first button on as
 * retryRequested. Equal stretches above and below the column, and at both ends of the row, keep
 * everything in the middle as the text or the buttons change.
 */
#include "ui/widgets/FailureNotice.h"

#include "ui/style/Theme.h"
#include "ui/widgets/FocusRing.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

FailureNotice::FailureNotice(QWidget *parent)
    : QWidget(parent)
    , m_message(new QLabel(this))
    , m_retry(new QPushButton(u"Try again"_s, this))
    , m_actions(new QHBoxLayout)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addStretch(1);
    // Plain text, so that characters such as < in a message are shown and not read as markup.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setFont(Theme::font(Theme::titleMediumSize));
    column->addWidget(m_message);
    m_retry->setCursor(Qt::PointingHandCursor);
    FocusRing::attach(m_retry, 6);
    m_actions->setSpacing(12);
    m_actions->addStretch(1);
    m_actions->addWidget(m_retry);
    m_actions->addStretch(1);
    column->addLayout(m_actions);
    column->addStretch(1);
    setFocusProxy(m_retry);
    connect(m_retry, &QPushButton::clicked, this, &FailureNotice::retryRequested);
}

void FailureNotice::setMessage(const QString &message)
{
    m_message->setText(message);
    // A screen reader reaching the button hears why it is there.
    m_retry->setAccessibleDescription(message);
}

void FailureNotice::setRetryOffered(bool offered)
{
    // A hidden button takes no room in the row, so the further actions stay centred without it.
    m_retry->setVisible(offered);
}

// The row starts with three items (stretch, retry button, stretch), so the first added button goes
// in at index 2 and the next at 3. The notice is the button's parent and deletes it.
QPushButton *FailureNotice::addAction(const QString &text)
{
    auto *button = new QPushButton(text, this);
    button->setCursor(Qt::PointingHandCursor);
    FocusRing::attach(button, 6);
    // Before the closing stretch, so the row stays centred.
    m_actions->insertWidget(m_actions->count() - 1, button);
    return button;
}

QString FailureNotice::message() const
{
    return m_message->text();
}

} // namespace vozurive
