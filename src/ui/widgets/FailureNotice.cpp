#include "ui/widgets/FailureNotice.h"

#include "ui/style/Theme.h"
#include "ui/widgets/FocusRing.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

FailureNotice::FailureNotice(QWidget *parent)
    : QWidget(parent)
    , m_message(new QLabel(this))
    , m_retry(new QPushButton(u"Try again"_s, this))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(24, 24, 24, 24);
    column->setSpacing(16);
    column->addStretch(1);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setFont(Theme::font(Theme::titleMediumSize));
    column->addWidget(m_message);
    m_retry->setCursor(Qt::PointingHandCursor);
    FocusRing::attach(m_retry, 6);
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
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

QString FailureNotice::message() const
{
    return m_message->text();
}

} // namespace vozurive
