#include "core/export/RecordLink.h"
#include "core/log/CustomLogger.h"
#include "core/saved/KeptSearchOptions.h"
#include "core/saved/SavedItemStore.h"
#include "core/services/ServiceUrl.h"
#include "core/settings/Settings.h"
#include "ui/platform/PackageInfo.h"
#include "ui/platform/RunningInstance.h"
#include "ui/shell/ExportCommand.h"
#include "ui/shell/MyApp.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

using namespace vozurive;

int main(int argc, char *argv[])
{
    // An export runs without a display.
    ExportCommand::prepareEnvironment(argc, argv);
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
    const QCommandLineOption exportOption(
        u"export"_s, u"Write the record of the link to the --output file without a window: vcard or pdf."_s,
        u"FORMAT"_s);
    parser.addOption(exportOption);
    const QCommandLineOption outputOption(u"output"_s, u"The file --export writes."_s, u"FILE"_s);
    parser.addOption(outputOption);
    parser.addPositionalArgument(u"link"_s,
                                 u"A record link, vozurive:doctor/<ID> or vozurive:location/<ID>: the record "
                                 "to open, or with --export the record to write."_s,
                                 u"[link]"_s);
    // Wrong arguments are a usage error (status 2); --help and --version are then left to process().
    if (!parser.parse(QCoreApplication::arguments())) {
        QTextStream(stderr) << "vozurive: " << parser.errorText() << Qt::endl;
        return 2;
    }
    parser.process(application);

    // Given on the command line, the address is used for this run whatever the settings keep.
    std::optional<QString> commandLineUrl;
    if (parser.isSet(serviceUrlOption)) {
        const ServiceUrl::Result serviceUrl = ServiceUrl::parse(parser.value(serviceUrlOption));
        if (!serviceUrl.url) {
            QTextStream(stderr) << "vozurive: " << serviceUrl.error << Qt::endl;
            return 2;
        }
        commandLineUrl = serviceUrl.url;
    }

    if (parser.isSet(exportOption) || parser.isSet(outputOption)) {
        ExportCommand::Arguments arguments;
        if (parser.isSet(exportOption))
            arguments.format = parser.value(exportOption);
        if (parser.isSet(outputOption))
            arguments.output = parser.value(outputOption);
        arguments.links = parser.positionalArguments();
        arguments.serviceUrl = commandLineUrl;
        return ExportCommand(std::move(arguments)).exec();
    }

    // A link is a kind and an ID; anything else is refused before anything is fetched.
    const QStringList links = parser.positionalArguments();
    if (links.size() > 1) {
        QTextStream(stderr) << "vozurive: give one link at a time" << Qt::endl;
        return 2;
    }
    std::optional<RecordLink> link;
    if (!links.isEmpty()) {
        const RecordLink::Result parsed = RecordLink::parse(links.first());
        if (!parsed.link) {
            QTextStream(stderr) << "vozurive: " << parsed.error << Qt::endl;
            return 2;
        }
        link = parsed.link;
    }
    // While a window of this user is open, a link goes to it and this start ends.
    RunningInstance instance;
    if (link && instance.handOff(link->toString()))
        return 0;
    if (!instance.listen())
        clog().info(u"Links of later starts go to the window that is already open: "_s
                    + instance.errorString());

    // The package information is read once, logged, and handed to the user interface.
    clog().info(packageInfo.logLine());

    // The choices kept between runs, in ~/.config/vozurive/vozurive.conf on Linux; the saved
    // records and the options for reading them, in ~/.local/share/vozurive.
    Settings settings(Settings::userPath());
    SavedItemStore saved(SavedItemStore::defaultPath());
    const KeptSearchOptions keptOptions(KeptSearchOptions::defaultPath());
    MyApp window(packageInfo, settings, commandLineUrl);
    window.keepSavedItems(&saved, &keptOptions);
    QObject::connect(&instance, &RunningInstance::messageReceived, &window,
                     [&window](const QString &message) {
                         window.bringToFront();
                         if (!message.isEmpty())
                             window.openLink(message);
                     });
    window.show();
    // After the home screen's first frame, as a link clicked later would be.
    if (link)
        QTimer::singleShot(0, &window, [&window, text = link->toString()] { window.openLink(text); });
    return QApplication::exec();
}
