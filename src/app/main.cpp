#include "core/log/CustomLogger.h"
#include "core/services/ServiceUrl.h"
#include "ui/platform/PackageInfo.h"
#include "ui/shell/MyApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

using namespace Qt::StringLiterals;

using namespace vozurive;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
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
        u"Base URL of the search service (https; http only for a loopback host). Default: "_s
            + QLatin1String(ServiceUrl::defaultUrl) + u'.',
        u"URL"_s, QLatin1String(ServiceUrl::defaultUrl));
    parser.addOption(serviceUrlOption);
    parser.process(application);

    const ServiceUrl::Result serviceUrl = ServiceUrl::parse(parser.value(serviceUrlOption));
    if (!serviceUrl.url) {
        QTextStream(stderr) << "vozurive: " << serviceUrl.error << Qt::endl;
        return 2;
    }

    // The package information is read once, logged, and handed to the user interface.
    clog().info(packageInfo.logLine());

    MyApp window(packageInfo, *serviceUrl.url);
    window.show();
    return QApplication::exec();
}
