/*
 * Starts the desktop client and runs its event loop. The application's names and version are set
 * before the command line is parsed, because the parser prints the version on request. A service
 * address given there is checked before the settings are opened or the window is built, so a bad
 * one ends the run with code 2. Otherwise the package information, the settings and the optional
 * address go to the window.
 */
#include "core/log/CustomLogger.h"
#include "core/services/ServiceUrl.h"
#include "core/settings/Settings.h"
#include "ui/platform/PackageInfo.h"
#include "ui/shell/MyApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QSettings>
#include <QTextStream>

using namespace Qt::StringLiterals;

using namespace vozurive;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setOrganizationName(u"vozurive"_s);
    QApplication::setApplicationName(u"vozurive"_s);
    QApplication::setApplicationDisplayName(u"Vozurive"_s);
    QApplication::setDesktopFileName(u"vozurive"_s);

    const PackageInfo packageInfo = PackageInfo::current();
    QApplication::setApplicationVersion(packageInfo.version);

    QCommandLineParser parser;
    parser.setApplicationDescription(u"Find doctors and care locations."_s);
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption serviceUrlOption(
        u"service-url"_s,
        u"Base URL of the search service (https; http only for a loopback host). Wins over the address "
        "kept in the settings for this run. Default: the kept address, or "_s
            + QLatin1String(ServiceUrl::defaultUrl) + u'.',
        u"URL"_s, QLatin1String(ServiceUrl::defaultUrl));
    parser.addOption(serviceUrlOption);
    parser.process(application);

    // Given on the command line, the address is used for this run whatever the settings keep.
    std::optional<QString> commandLineUrl;
    // Without the option the optional stays empty, so the parser's default is never passed on as
    // if the user had typed it.
    if (parser.isSet(serviceUrlOption)) {
        const ServiceUrl::Result serviceUrl = ServiceUrl::parse(parser.value(serviceUrlOption));
        if (!serviceUrl.url) {
            QTextStream(stderr) << "vozurive: " << serviceUrl.error << Qt::endl;
            return 2;
        }
        commandLineUrl = serviceUrl.url;
    }

    // The package information is read once, logged, and handed to the user interface.
    clog().info(packageInfo.logLine());

    // The choices kept between runs, in ~/.config/vozurive/vozurive.conf on Linux.
    const std::unique_ptr<QSettings> store = Settings::openUserStore();
    // Locals are destroyed in reverse order: the window first, then the settings, then the store
    // they were built on.
    Settings settings(*store);
    MyApp window(packageInfo, settings, commandLineUrl);
    window.show();
    return QApplication::exec();
}
