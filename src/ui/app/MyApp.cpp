#include "app/MyApp.h"

#include "app/Navigator.h"
#include "app/Theme.h"
#include "search/SearchMatches.h"
#include "widgets/ImageLoader.h"
#include "widgets/UrlLauncher.h"

#include <QApplication>
#include <QIcon>
#include <QLocale>
#include <QNetworkAccessManager>

namespace vozurive {

MyApp::MyApp(const PackageInfo &packageInfo, const QString &hostName, std::unique_ptr<UrlLauncher> launcher,
             QWidget *parent)
    : QMainWindow(parent), m_packageInfo(packageInfo),
      m_launcher(launcher ? std::move(launcher) : std::make_unique<DesktopUrlLauncher>()),
      m_navigator(new Navigator(this))
{
    // One look and one language, whatever the desktop prefers.
    if (auto *application = qobject_cast<QApplication *>(QCoreApplication::instance()))
        Theme::apply(*application);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    setLocale(QLocale(QLocale::English, QLocale::UnitedStates));

    setWindowTitle(QStringLiteral("Vozurive"));
    setWindowIcon(QIcon(QStringLiteral(":/assets/icons/vozurive.svg")));
    resize(480, 860);
    setMinimumSize(360, 480);

    // TLS errors are never ignored: nothing connects to sslErrors to let a request through.
    auto *http = new QNetworkAccessManager(this);
    m_context.hostName = hostName;
    m_context.http = http;
    m_context.navigator = m_navigator;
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
