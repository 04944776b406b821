#include "app/MyApp.h"
#include "app/PackageInfo.h"
#include "app/ServiceUrl.h"
#include "log/CustomLogger.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>

using namespace vozurive;

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("vozurive"));
    QApplication::setApplicationDisplayName(QStringLiteral("Vozurive"));
    QApplication::setDesktopFileName(QStringLiteral("vozurive"));

    const PackageInfo packageInfo = PackageInfo::current();
    QApplication::setApplicationVersion(packageInfo.version);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Find doctors and care locations."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption serviceUrlOption(
            QStringLiteral("service-url"),
            QStringLiteral("Base URL of the search service (https; http only for a loopback host). Default: ")
                    + QLatin1String(ServiceUrl::defaultUrl) + u'.',
            QStringLiteral("URL"), QLatin1String(ServiceUrl::defaultUrl));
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
