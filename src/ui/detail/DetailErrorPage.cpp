/*
 * Shows a page in place of details that could not be shown, with a title bar, a centred message
 * and buttons to go back or, where offered, to try again. Both ways of making it, a failed load
 * and an unknown ID, only word the message and then share one private constructor. The page does
 * not load or navigate itself: it emits retryRequested or the bar's backRequested and leaves the
 * rest to whoever listens.
 */
#include "ui/detail/DetailErrorPage.h"

#include "ui/widgets/FocusRing.h"
#include "ui/widgets/PageAppBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// With kind "doctor" and name "Ann Lee" the text starts "The details of the doctor Ann Lee could
// not be loaded."; an empty kind leaves out its space too.
QString couldNotLoad(const QString &kind, const QString &name, const QString &reason)
{
    const QString what = kind.isEmpty() ? name : kind + u' ' + name;
    return u"The details of the "_s + what + u" could not be loaded. "_s + reason;
}

} // namespace

DetailErrorPage::DetailErrorPage(const QString &kind, const QString &name, const QString &reason,
                                 const QString &returnTo, Retry retry, QWidget *parent)
    : DetailErrorPage(Text { name, couldNotLoad(kind, name, reason) }, returnTo, retry, parent)
{ }

// The page is made without a parent, so the caller has to take ownership. No retry is offered, and
// the message gives the ID while the name goes in the title.
DetailErrorPage *DetailErrorPage::notFound(const QString &kind, const QString &id, const QString &name,
                                           const QString &returnTo)
{
    return new DetailErrorPage(Text { name, u"No "_s + kind + u" with the ID "_s + id + u"."_s }, returnTo,
                               Retry::notOffered, nullptr);
}

DetailErrorPage::DetailErrorPage(const Text &text, const QString &returnTo, Retry retry, QWidget *parent)
    : QWidget(parent)
    , m_appBar(new PageAppBar(text.title, this))
    , m_message(new QLabel(this))
    , m_back(new QPushButton(u"Return to "_s + returnTo, this))
{
    setAutoFillBackground(true);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_appBar);
    page->addStretch(1);
    m_message->setText(text.message);
    // Names and reasons are shown literally; by default QLabel would render text that looks like
    // HTML.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setContentsMargins(24, 0, 24, 0);
    page->addWidget(m_message);
    page->addSpacing(16);
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    buttons->addStretch(1);
    if (retry == Retry::offered) {
        m_retry = new QPushButton(u"Try again"_s, this);
        m_retry->setCursor(Qt::PointingHandCursor);
        FocusRing::attach(m_retry, 6);
        buttons->addWidget(m_retry);
        connect(m_retry, &QPushButton::clicked, this, &DetailErrorPage::retryRequested);
    }
    m_back->setCursor(Qt::PointingHandCursor);
    FocusRing::attach(m_back, 6);
    buttons->addWidget(m_back);
    buttons->addStretch(1);
    page->addLayout(buttons);
    page->addStretch(1);
    // Forwards to the bar's own signal, so a listener handles one signal for both ways back.
    connect(m_back, &QPushButton::clicked, m_appBar, &PageAppBar::backRequested);
    // Has to follow the choice above, as focus given to the page goes to "Try again" when it
    // exists and to the return button otherwise.
    setFocusProxy(m_retry ? m_retry : m_back);
}

QString DetailErrorPage::message() const
{
    return m_message->text();
}

} // namespace vozurive
