/*
 * Builds the whole page once in the constructor: the bar on top, then the indicator and the
 * message between two equal stretches.
 */
#include "ui/widgets/LoadingScreen.h"

#include "ui/widgets/CircularProgressIndicator.h"
#include "ui/widgets/PageAppBar.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

LoadingScreen::LoadingScreen(const QString &message, QWidget *parent)
    : QWidget(parent)
    , m_appBar(new PageAppBar(u"Loading..."_s, this))
    , m_message(new QLabel(message, this))
{
    // The page paints its own background, so whatever lies beneath it does not show through.
    setAutoFillBackground(true);
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    page->addWidget(m_appBar);
    page->addStretch(1);
    auto *indicator = new CircularProgressIndicator(this);
    page->addWidget(indicator, 0, Qt::AlignHCenter);
    page->addSpacing(20);
    // A message that contains markup is shown literally instead of being detected as rich text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setAlignment(Qt::AlignCenter);
    m_message->setWordWrap(true);
    page->addWidget(m_message);
    page->addStretch(1);
}

QString LoadingScreen::message() const
{
    return m_message->text();
}

} // namespace vozurive
