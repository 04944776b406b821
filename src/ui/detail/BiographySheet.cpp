/*
 * Stacks a heading row over the biography text and reports a press of the close button as
 * closeRequested, without hiding or deleting itself. The HTML and the launcher go straight to the
 * browser, which does the rendering and handles the links. The sheet keeps no state beyond the
 * pointers to its three children, which Qt deletes with it.
 */
#include "ui/detail/BiographySheet.h"

#include "ui/detail/BiographyBrowser.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/MaterialIcons.h"
#include "ui/style/Theme.h"
#include "ui/widgets/FocusRing.h"
#include "ui/widgets/SectionHeading.h"

#include <QHBoxLayout>
#include <QToolButton>
#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

constexpr int closeDiameter = 36;

SectionHeading::Options titleOptions()
{
    SectionHeading::Options options;
    options.fontSize = Theme::titleMediumSize;
    return options;
}

} // namespace

BiographySheet::BiographySheet(const QString &html, UrlLauncher *launcher, QWidget *parent)
    : QWidget(parent)
    , m_browser(new BiographyBrowser(html, launcher, this))
    , m_title(new SectionHeading(u"Biography"_s, titleOptions(), this))
    , m_close(new QToolButton(this))
{
    ColorScheme::follow(m_close, [this] {
        m_close->setIcon(MaterialIcons::icon(u"close"_s, Theme::color(Theme::chevronGrey)));
    });
    m_close->setIconSize(QSize(22, 22));
    m_close->setFixedSize(closeDiameter, closeDiameter);
    m_close->setAutoRaise(true);
    m_close->setCursor(Qt::PointingHandCursor);
    m_close->setFocusPolicy(Qt::StrongFocus);
    m_close->setAccessibleName(u"Close biography"_s);
    m_close->setToolTip(u"Close (Esc)"_s);
    // A radius of half the side, 36 / 2 = 18, makes the ring around the square button a circle.
    FocusRing::attach(m_close, closeDiameter / 2);
    m_browser->setObjectName(u"biography"_s);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(10, 6, 6, 10);
    column->setSpacing(4);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(6, 0, 0, 0);
    header->addWidget(m_title, 1, Qt::AlignVCenter);
    header->addWidget(m_close, 0, Qt::AlignVCenter);
    column->addLayout(header);
    // The stretch factor gives the text the height that the heading row leaves, so a taller sheet
    // shows more of it.
    column->addWidget(m_browser, 1);

    connect(m_close, &QToolButton::clicked, this, &BiographySheet::closeRequested);
}

} // namespace vozurive
