#include "ui/shell/MyApp.h"

#include "ui/app/PageRequests.h"
#include "ui/platform/ImageLoader.h"
#include "ui/platform/UrlLauncher.h"
#include "ui/search/SearchMatches.h"
#include "ui/shell/Navigator.h"
#include "ui/shell/PageRouter.h"
#include "ui/style/Theme.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QNetworkAccessManager>

namespace vozurive {

using namespace Qt::StringLiterals;

MyApp::MyApp(const PackageInfo &packageInfo, const QString &hostName, std::unique_ptr<UrlLauncher> launcher,
             QWidget *parent)
    : QMainWindow(parent)
    , m_packageInfo(packageInfo)
    , m_launcher(launcher ? std::move(launcher) : std::make_unique<DesktopUrlLauncher>())
    , m_navigator(new Navigator(this))
{
    // One look and one language, whatever the desktop prefers.
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        Theme::apply(*application);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    setWindowTitle(u"Vozurive"_s);
    setWindowIcon(QIcon(u":/assets/icons/vozurive.svg"_s));
    resize(480, 860);
    setMinimumSize(360, 480);

    // TLS errors are never ignored: nothing connects to sslErrors to let a request through.
    auto *http = new QNetworkAccessManager(this);
    m_context.hostName = hostName;
    m_context.http = http;
    auto *pages = new PageRequests(this);
    m_router = new PageRouter(m_navigator, pages, m_context, this);
    m_context.pages = pages;
    m_context.images = new ImageLoader(http, this);
    m_context.launcher = m_launcher.get();

    setCentralWidget(m_navigator);
    m_home = new SearchMatches(m_packageInfo, m_context, m_navigator);
    m_navigator->push(m_home);
}

MyApp::~MyApp()
{
    // The pages go before the launcher and the context they use.
    delete takeCentralWidget();
}

} // namespace vozurive
