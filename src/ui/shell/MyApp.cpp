/*
 * Owns the shared context (address, network, origin, pages, images, launcher) and the home screen
 * built on it. build() fills the context before it makes the home screen; later choices arrive
 * from the router in applyOrigin() and applyServiceUrl(), which update the context first, then the
 * home screen or its replacement. Settings are read once at the start, and keep() collects the
 * current values and writes them back after such a choice and when the window closes.
 */
#include "ui/shell/MyApp.h"

#include "core/log/CustomLogger.h"
#include "core/services/ServiceUrl.h"
#include "ui/app/PageRequests.h"
#include "ui/platform/ImageLoader.h"
#include "ui/platform/UrlLauncher.h"
#include "ui/search/SearchMatches.h"
#include "ui/shell/Navigator.h"
#include "ui/shell/PageRouter.h"
#include "ui/style/Theme.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QScreen>

namespace vozurive {

using namespace Qt::StringLiterals;

// No Settings object comes in here, so nothing is read back and the window opens at its first
// size.
MyApp::MyApp(const PackageInfo &packageInfo, const QString &hostName, std::unique_ptr<UrlLauncher> launcher,
             QWidget *parent)
    : QMainWindow(parent)
    , m_packageInfo(packageInfo)
    , m_launcher(launcher ? std::move(launcher) : std::make_unique<DesktopUrlLauncher>())
    , m_navigator(new Navigator(this))
{
    build(hostName);
    placeWindow({});
}

MyApp::MyApp(const PackageInfo &packageInfo, Settings &settings, const std::optional<QString> &commandLineUrl,
             std::unique_ptr<UrlLauncher> launcher, QWidget *parent)
    : QMainWindow(parent)
    , m_packageInfo(packageInfo)
    , m_launcher(launcher ? std::move(launcher) : std::make_unique<DesktopUrlLauncher>())
    , m_navigator(new Navigator(this))
    , m_settings(&settings)
    , m_stored(settings.read())
{
    // Set before build(), because the home screen is created there from this context.
    m_context.origin = m_stored.origin;
    // An address from the command line wins over the stored one, which wins over the default. It
    // is not copied into m_stored, so it holds for this run and is not written by keep().
    build(commandLineUrl.value_or(m_stored.serviceUrl.value_or(QLatin1String(ServiceUrl::defaultUrl))));
    m_home->setInitialTab(m_stored.selectedTab);
    placeWindow(m_stored.windowGeometry);
}

void MyApp::build(const QString &hostName)
{
    // One look and one language, whatever the desktop prefers.
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        Theme::apply(*application);
    // The default covers locale objects made later without an explicit locale; setLocale() covers
    // this window and the widgets that inherit from it.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    setWindowTitle(u"Vozurive"_s);
    setWindowIcon(QIcon(u":/assets/icons/vozurive.svg"_s));
    setMinimumSize(360, 480);

    // TLS errors are never ignored: nothing connects to sslErrors to let a request through.
    auto *http = new QNetworkAccessManager(this);
    m_context.hostName = hostName;
    m_context.http = http;
    auto *pages = new PageRequests(this);
    m_router = new PageRouter(m_navigator, pages, m_context, this);
    connect(m_router, &PageRouter::originChosen, this, &MyApp::applyOrigin);
    connect(m_router, &PageRouter::serviceUrlChosen, this, &MyApp::applyServiceUrl);
    m_context.pages = pages;
    m_context.images = new ImageLoader(http, this);
    m_context.launcher = m_launcher.get();

    // By now the context is complete. Creating the home screen earlier would hand it missing
    // pages, images or launcher.
    setCentralWidget(m_navigator);
    m_home = new SearchMatches(m_packageInfo, m_context, m_navigator);
    m_navigator->push(m_home);
}

void MyApp::placeWindow(const QByteArray &geometry)
{
    // Geometry that Qt cannot restore is treated like none at all: the code goes on to the centred
    // first size.
    if (!geometry.isEmpty()) {
        if (restoreGeometry(geometry))
            return;
        clog().info(
            u"Settings: the kept window geometry could not be used; the window opens at its first size"_s);
    }
    QSize size = firstSize;
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // The minimum is applied last and so wins: with 320 free pixels across, the window is
        // still 360 wide.
        size = size.boundedTo(available.size()).expandedTo(minimumSize());
        resize(size);
        move(available.center() - QPoint(size.width() / 2, size.height() / 2));
        return;
    }
    resize(size);
}

// Qt deletes child widgets in the base class destructor, which runs after this class's members,
// the launcher among them, are gone. Taking the navigator out and deleting it here avoids that
// order.
MyApp::~MyApp()
{
    // The pages go before the launcher and the context they use.
    delete takeCentralWidget();
}

StoredSettings MyApp::currentSettings() const
{
    // Starting from the stored values carries over what is not read from the running window, such
    // as the service address.
    StoredSettings settings = m_stored;
    settings.origin = m_context.origin;
    settings.windowGeometry = saveGeometry();
    // Until the home screen is ready its tab is not asked for, so closing early keeps the tab
    // stored before.
    if (m_home && m_home->isReady())
        settings.selectedTab = m_home->selectedTab();
    return settings;
}

void MyApp::keep()
{
    // The copy in memory is renewed even without a Settings object, since applyServiceUrl() may
    // fall back on its tab.
    m_stored = currentSettings();
    if (m_settings)
        m_settings->write(m_stored);
}

void MyApp::closeEvent(QCloseEvent *event)
{
    keep();
    QMainWindow::closeEvent(event);
}

void MyApp::applyOrigin(const SearchOrigin &origin)
{
    // An invalid origin or the current one changes nothing, so no needless update or write
    // follows.
    if (!origin.isValid() || origin == m_context.origin)
        return;
    clog().info(u"Search origin: "_s + (origin.isDefault() ? u"the default location"_s : origin.label));
    // The context changes before keep(), which takes the origin from there; in the other order the
    // old origin would be written.
    m_context.origin = origin;
    m_home->setOrigin(origin);
    keep();
}

void MyApp::applyServiceUrl(const QString &url)
{
    if (url == m_context.hostName)
        return;
    clog().info(u"Service address: "_s + url);
    // The tab is read while the old home screen still exists. If that screen is not ready, its tab
    // says nothing yet and the stored one is used.
    const int tab = m_home->isReady() ? m_home->selectedTab() : m_stored.selectedTab;
    m_context.hostName = url;
    // Put into m_stored before keep(), because currentSettings() takes the address from there and
    // not from the context.
    m_stored.serviceUrl = url;
    keep();
    // Panels, their searches and the options belong to the old service: the home screen starts afresh.
    auto *home = new SearchMatches(m_packageInfo, m_context);
    // The tab is set before loadNow(), so the new home screen knows where to open when its loading
    // starts.
    home->setInitialTab(tab);
    m_navigator->replaceHome(home);
    m_home = home;
    m_home->loadNow();
    emit homeReplaced(home);
}

} // namespace vozurive
