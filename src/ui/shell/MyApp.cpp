/*
 * Builds the main window and connects settings, network, router and home page through one shared
 * context. Both constructors go through build(); keepSavedItems() and then watchAppointments() add
 * the saved records and their alerts, in that order, as the alerts need the store. Choices made on
 * the pages go to the settings object, whose change signals come back here to update colours and
 * text size. A link passes through openLink() and may wait in m_pendingLink until search options
 * arrive or their loading fails. Closing the window keeps its geometry and selected tab.
 */
#include "ui/shell/MyApp.h"

#include "core/export/RecordLink.h"
#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "core/options/SearchOptions.h"
#include "core/saved/KeptSearchOptions.h"
#include "core/saved/SavedItemStore.h"
#include "core/services/NetworkManager.h"
#include "core/util/WorkerThread.h"
#include "ui/app/PageRequests.h"
#include "ui/platform/DesktopAppearance.h"
#include "ui/platform/DesktopNotifier.h"
#include "ui/platform/ImageLoader.h"
#include "ui/platform/UrlLauncher.h"
#include "ui/search/SearchMatches.h"
#include "ui/shell/AppointmentAlerts.h"
#include "ui/shell/Navigator.h"
#include "ui/shell/PageRouter.h"
#include "ui/style/ColorScheme.h"
#include "ui/style/TextZoom.h"
#include "ui/style/Theme.h"
#include "ui/widgets/ButtonKeys.h"
#include "ui/widgets/SnackBar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QIcon>
#include <QLocale>
#include <QScreen>
#include <QShortcut>
#include <QThreadPool>

namespace vozurive {

using namespace Qt::StringLiterals;

// For a window without a Settings object: there is no kept geometry, so it opens at its first
// size. A null launcher is replaced by the desktop's own.
MyApp::MyApp(const PackageInfo &packageInfo, const QString &hostName, std::unique_ptr<UrlLauncher> launcher,
             QWidget *parent)
    : QMainWindow(parent)
    , m_packageInfo(packageInfo)
    , m_launcher(launcher ? std::move(launcher) : std::make_unique<DesktopUrlLauncher>())
    , m_navigator(new Navigator(this))
    , m_appSettings(new AppSettings(hostName, this))
    , m_textZoom(new TextZoom(this))
{
    build();
    placeWindow({});
}

MyApp::MyApp(const PackageInfo &packageInfo, Settings &settings, const std::optional<QString> &commandLineUrl,
             std::unique_ptr<UrlLauncher> launcher, QWidget *parent)
    : QMainWindow(parent)
    , m_packageInfo(packageInfo)
    , m_launcher(launcher ? std::move(launcher) : std::make_unique<DesktopUrlLauncher>())
    , m_navigator(new Navigator(this))
    , m_appSettings(new AppSettings(settings, commandLineUrl, this))
    , m_textZoom(new TextZoom(this))
{
    build();
    // Only possible after build(), which creates the home page.
    m_home->setInitialTab(m_appSettings->selectedTab());
    placeWindow(m_appSettings->windowGeometry());
}

void MyApp::build()
{
    // One look (light or dark) and one language, whatever the desktop's language.
    applyColorScheme();
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance())) {
        Theme::apply(*application);
        ButtonKeys::install(*application);
    }
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    setWindowTitle(u"Vozurive"_s);
    setWindowIcon(QIcon(u":/assets/icons/vozurive.svg"_s));
    setMinimumSize(360, 480);

    // TLS errors are never ignored: nothing connects to sslErrors to let a request through.
    auto *http = new NetworkManager(this);
    m_context.settings = m_appSettings;
    m_context.http = http;
    auto *pages = new PageRequests(this);
    m_router = new PageRouter(m_navigator, pages, m_context, this);
    // A function rather than a value, so the router gets the options known when it asks; at this
    // point none are loaded yet.
    m_router->setOptionsSource([this] { return m_lastOptions; });
    connect(m_router, &PageRouter::originChosen, m_appSettings, &AppSettings::setOrigin);
    connect(pages, &PageRequests::originRequested, m_appSettings, &AppSettings::setOrigin);
    connect(m_router, &PageRouter::serviceUrlChosen, m_appSettings, &AppSettings::setServiceUrl);
    connect(m_router, &PageRouter::colorSchemeChosen, m_appSettings, &AppSettings::setColorScheme);
    connect(m_appSettings, &AppSettings::originChanged, this, &MyApp::logOrigin);
    connect(m_appSettings, &AppSettings::serviceUrlChanged, this,
            [](const QString &url) { clog().info(u"Service address: "_s + url); });
    m_context.pages = pages;
    m_context.images = new ImageLoader(http, this);
    m_context.launcher = m_launcher.get();

    addTextSizeKeys();
    // Applied once by hand, as the signal connected below tells only of later changes.
    applyTextSize(m_appSettings->textSize());
    connect(m_appSettings, &AppSettings::textSizeChanged, this, &MyApp::applyTextSize);
    connect(m_appSettings, &AppSettings::colorSchemeChanged, this, &MyApp::applyColorScheme);

    setCentralWidget(m_navigator);
    // Created last, when the context already holds settings, network manager, page requests, image
    // loader and launcher. Saved records are still missing then; keepSavedItems() adds them.
    m_home = new SearchMatches(m_packageInfo, m_context, m_navigator);
    watchOptions(m_home);
    m_navigator->push(m_home);
}

// Either pointer may be null. Kept options are read even without a store, but watchOptions()
// writes new ones only when both are there. The objects are not owned here.
void MyApp::keepSavedItems(SavedItemStore *saved, const KeptSearchOptions *keptOptions)
{
    m_context.saved = saved;
    m_keptOptions = keptOptions;
    if (keptOptions)
        readKeptOptions();
    if (!saved)
        return;
    // The store opens its file on its own thread and says how it went; each new notice is said once,
    // where the user sees it.
    const auto tell = [this, saved, told = std::make_shared<QString>()] {
        // connect() stores a copy of this lambda, so the last notice told sits in a shared string:
        // the direct call below and the connected copy then agree on what the user has already
        // seen.
        if (saved->notice().isEmpty() || saved->notice() == *told)
            return;
        *told = saved->notice();
        SnackBar::showMessage(this, *told);
    };
    connect(saved, &SavedItemStore::stateChanged, this, tell);
    // The store may have reached its state before the connection was made.
    tell();
}

void MyApp::watchAppointments(std::unique_ptr<DesktopNotifier> notifier)
{
    // Does nothing without a store, so keepSavedItems() has to come first. A second call is
    // ignored too, and its notifier is dropped.
    if (!m_context.saved || !m_context.http || !notifier || m_alerts)
        return;
    // The service address is passed as a function, so that one changed in the settings is picked
    // up the next time the alerts ask for it.
    m_alerts = new AppointmentAlerts(
        *m_context.saved, *m_context.http, [this] { return m_appSettings->serviceUrl(); }, *m_context.pages,
        std::move(notifier), SlotWatcher::defaultInterval, this);
    connect(m_alerts, &AppointmentAlerts::activated, this, &MyApp::bringToFront);
    m_alerts->watcher().start();
}

void MyApp::watchOptions(SearchMatches *home)
{
    // Options from the service replace those read from the disk. The job that writes them holds
    // its own copy of the keeper and a share in the options, so it does not touch the window,
    // which may be gone by then.
    connect(home, &SearchMatches::ready, this, [this, home] {
        m_lastOptions = home->searchOptions();
        // Kept only by a window that keeps saved records: their pages need them while the service
        // is away. Written off the UI thread, as the file is flushed to the disk.
        if (m_keptOptions && m_context.saved && m_lastOptions)
            QThreadPool::globalInstance()->start(
                [kept = *m_keptOptions, options = m_lastOptions] { kept.keep(*options); });
        openPendingLink();
    });
    // A waiting link is opened after a failure too, as openLink() holds links back only while the
    // outcome is open.
    connect(home, &SearchMatches::loadFailed, this, &MyApp::openPendingLink);
}

void MyApp::openPendingLink()
{
    // The slot is emptied before the link is opened. Three events can lead here, and the link is
    // opened by the first of them only.
    if (const std::optional<QString> link = std::exchange(m_pendingLink, std::nullopt))
        openLink(*link);
}

void MyApp::readKeptOptions()
{
    // On a worker thread: the start never waits on the disk.
    auto read = [kept = *m_keptOptions]() -> std::shared_ptr<const SearchOptions> {
        // A null pointer stands for "nothing kept", and the continuation then leaves everything as
        // it is.
        std::optional<SearchOptions> options = kept.read();
        return options ? std::make_shared<const SearchOptions>(std::move(*options)) : nullptr;
    };
    // With the window as context, the continuation is not run once the window is gone.
    QCoro::connect(onWorkerThread(std::move(read)), this, [this](std::shared_ptr<const SearchOptions> kept) {
        // Options loaded from the service meanwhile are newer.
        if (!kept || m_lastOptions)
            return;
        m_lastOptions = std::move(kept);
        openPendingLink();
    });
}

void MyApp::bringToFront()
{
    // Only for a minimized window, since showNormal() would also undo a maximized one.
    if (isMinimized())
        showNormal();
    raise();
    activateWindow();
}

// Opens the detail page a link names, or refuses the link with a log entry and a message. It may
// be called before the home page is ready.
void MyApp::openLink(const QString &text)
{
    const RecordLink::Result parsed = RecordLink::parse(text);
    if (!parsed.link) {
        const QString why = u"Refused link: "_s + parsed.error;
        clog().error(why, VozuriveError(why));
        SnackBar::showMessage(this, parsed.error);
        return;
    }
    const RecordLink &link = *parsed.link;
    // Waits only while loading is undecided and no options are known, not even kept ones. There is
    // one slot, so a second link arriving meanwhile replaces the first.
    if (m_home && !m_home->isReady() && !m_home->hasLoadFailed() && !m_lastOptions) {
        m_pendingLink = text;
        return;
    }
    clog().info(u"Opening link "_s + link.toString());
    DetailRequest request;
    request.kind = link.kind();
    request.id = link.id();
    // A link carries just a kind and an ID, so the ID also serves as the name.
    request.name = link.id();
    request.loadingText = u"Loading details for "_s + toString(link.kind()) + u' ' + link.id() + u"..."_s;
    // Opened above whatever is shown, also another record's detail, and goes back there.
    request.returnTo = m_router->shownPageName();
    m_context.pages->requestDetail(request);
}

void MyApp::placeWindow(const QByteArray &geometry)
{
    if (!geometry.isEmpty()) {
        if (restoreGeometry(geometry))
            return;
        clog().info(
            u"Settings: the kept window geometry could not be used; the window opens at its first size"_s);
    }
    QSize size = firstSize;
    if (const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        const QRect available = screen->availableGeometry();
        // Cut to the screen first, then raised to the minimum, so the minimum wins: with 400
        // pixels of available height the window is still 480 high.
        size = size.boundedTo(available.size()).expandedTo(minimumSize());
        resize(size);
        move(available.center() - QPoint(size.width() / 2, size.height() / 2));
        return;
    }
    resize(size);
}

// Left to Qt, the child objects would be deleted in the base class's destructor, after members
// such as m_launcher and m_context are gone. They are therefore deleted here by hand, users before
// what they use.
MyApp::~MyApp()
{
    // The pages go before the launcher and the context they use. Then the requests still under way
    // are cancelled (see NetworkManager), while the router they report to and the context are
    // still there: what awaited them runs to its end, finds its page gone and stops.
    delete takeCentralWidget();
    // The watcher's requests use the network manager.
    delete std::exchange(m_alerts, nullptr);
    delete m_context.http;
    m_context.http = nullptr;
}

StoredSettings MyApp::currentSettings() const
{
    StoredSettings settings = m_appSettings->stored();
    settings.windowGeometry = saveGeometry();
    // Until the home page is ready the tab already stored is retained.
    if (m_home && m_home->isReady())
        settings.selectedTab = m_home->selectedTab();
    return settings;
}

void MyApp::keep()
{
    const StoredSettings current = currentSettings();
    // Geometry and tab are known only to the window, so they are handed to the settings object
    // before it is told to keep its values.
    m_appSettings->setWindowGeometry(current.windowGeometry);
    m_appSettings->setSelectedTab(current.selectedTab);
    m_appSettings->keep();
}

void MyApp::closeEvent(QCloseEvent *event)
{
    keep();
    QMainWindow::closeEvent(event);
}

void MyApp::addTextSizeKeys()
{
    // Each entry pairs the keys for one action with the settings method they call. The keypad keys
    // are listed separately because Qt reports them with a modifier of their own, and Ctrl with
    // the equals key enlarges the text without needing Shift for a plus.
    const struct
    {
        QList<QKeySequence> keys;
        void (AppSettings::*change)();
    } changes[] = {
        { { QKeySequence::ZoomIn, QKeySequence(Qt::CTRL | Qt::Key_Equal),
            QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Plus) },
          &AppSettings::enlargeText },
        { { QKeySequence::ZoomOut, QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_Minus) },
          &AppSettings::shrinkText },
        { { QKeySequence(Qt::CTRL | Qt::Key_0),
            QKeySequence(Qt::ControlModifier | Qt::KeypadModifier | Qt::Key_0) },
          &AppSettings::resetTextSize },
    };
    for (const auto &[keys, change] : changes) {
        for (const QKeySequence &key : keys) {
            // Owned by the window and, by Qt's default, active only while the window is.
            auto *shortcut = new QShortcut(key, this);
            connect(shortcut, &QShortcut::activated, m_appSettings, change);
        }
    }
}

void MyApp::applyTextSize(int percent)
{
    // 100 % is the desktop's font size.
    m_textZoom->setScale(percent / 100.0 * Theme::desktopTextFactor());
}

void MyApp::followDesktopAppearance(std::unique_ptr<DesktopAppearance> appearance)
{
    if (!appearance)
        return;
    // A second call replaces the earlier object, and deleting that one also ends its connection.
    // The new one becomes a child of the window, which owns it from then on.
    delete m_appearance;
    m_appearance = appearance.release();
    m_appearance->setParent(this);
    connect(m_appearance, &DesktopAppearance::preferenceChanged, this, &MyApp::applyColorScheme);
    // The signal tells only of changes, so the present preference is applied at once.
    applyColorScheme();
}

void MyApp::applyColorScheme()
{
    // Light is the fallback: following the desktop gives dark only when an appearance object is
    // set and reports dark.
    Theme::Scheme scheme = Theme::Scheme::light;
    switch (m_appSettings->colorScheme()) {
    case ColorSchemeChoice::dark:
        scheme = Theme::Scheme::dark;
        break;
    case ColorSchemeChoice::light:
        break;
    case ColorSchemeChoice::followDesktop:
        if (m_appearance && m_appearance->preference() == DesktopAppearance::Preference::dark)
            scheme = Theme::Scheme::dark;
        break;
    }
    ColorScheme::instance().setScheme(scheme);
}

void MyApp::logOrigin(const SearchOrigin &origin)
{
    // The default origin is logged by a fixed phrase instead of its label.
    clog().info(u"Search origin: "_s + (origin.isDefault() ? u"the default location"_s : origin.label));
}

} // namespace vozurive
