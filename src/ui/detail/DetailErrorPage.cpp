#include "ui/detail/DetailErrorPage.h"

#include "ui/widgets/PageAppBar.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

DetailErrorPage::DetailErrorPage(const QString &kind, const QString &name, const QString &reason,
                                 const QString &returnTo, QWidget *parent)
    : QWidget(parent)
    , m_appBar(new PageAppBar(name, this))
    , m_message(new QLabel(this))
    , m_back(new QPushButton(u"Return to "_s + returnTo, this))
{
    setAutoFillBackground(true);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_appBar);
    page->addStretch(1);
    const QString what = kind.isEmpty() ? name : kind + u' ' + name;
    m_message->setText(u"The details of the "_s + what + u" could not be loaded. "_s + reason);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setContentsMargins(24, 0, 24, 0);
    page->addWidget(m_message);
    page->addSpacing(16);
    page->addWidget(m_back, 0, Qt::AlignHCenter);
    page->addStretch(1);
    connect(m_back, &QPushButton::clicked, m_appBar, &PageAppBar::backRequested);
    setFocusProxy(m_back);
}

QString DetailErrorPage::message() const
{
    return m_message->text();
}

} // namespace vozurive
