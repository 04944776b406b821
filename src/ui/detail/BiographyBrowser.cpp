#include "ui/detail/BiographyBrowser.h"

#include "core/log/ErrorGuard.h"
#include "core/log/VozuriveError.h"
#include "ui/platform/UrlLauncher.h"
#include "ui/style/Theme.h"

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

QCoro::Task<> launchLink(QUrl url, UrlLauncher *launcher)
{
    bool launched = false;
    if (launcher && BiographyBrowser::isAllowedLink(url) && co_await launcher->canLaunch(url))
        launched = co_await launcher->launch(url);
    if (!launched)
        throw VozuriveError(u"Could not launch "_s + url.toString());
}

} // namespace

BiographyBrowser::BiographyBrowser(const QString &html, UrlLauncher *launcher, QWidget *parent)
    : QTextBrowser(parent)
    , m_launcher(launcher)
{
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setFrameShape(QFrame::NoFrame);
    setSearchPaths({});
    // The wrapper asks for the page at twice its size ("zoom:2"), which suits a phone's web view.
    // In a desktop side sheet twice the body size reads as a headline, about 45 characters a line
    // beside the 14-pixel text of the screen under it, so the biography is set at the body size on
    // purpose (the renderer ignores the zoom); Ctrl with the mouse wheel still enlarges it.
    document()->setDefaultFont(Theme::font(Theme::bodyMediumSize));
    connect(this, &QTextBrowser::anchorClicked, this, &BiographyBrowser::openLink);
    setHtml(html);
}

QVariant BiographyBrowser::loadResource(int, const QUrl &)
{
    // Nothing referenced by the biography is fetched: not from disk, not from the network.
    ++m_refusedResources;
    return {};
}

bool BiographyBrowser::isAllowedLink(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == u"https"_s || scheme == u"http"_s || scheme == u"mailto"_s);
}

void BiographyBrowser::openLink(const QUrl &url)
{
    runGuarded(u"Error opening a biography link: "_s, launchLink(url, m_launcher));
}

} // namespace vozurive
