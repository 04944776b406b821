#include "app/CommandLine.h"
#include "core/log/CustomLogger.h"
#include "core/saved/KeptSearchOptions.h"
#include "core/saved/SavedItemStore.h"
#include "core/settings/Settings.h"
#include "ui/platform/DesktopNotifier.h"
#include "ui/platform/PackageInfo.h"
#include "ui/platform/PortalAppearance.h"
#include "ui/platform/RunningInstance.h"
#include "ui/shell/AppointmentAlerts.h"
#include "ui/shell/ExportCommand.h"
#include "ui/shell/MyApp.h"

#include <QApplication>
#include <QTextStream>
#include <QTimer>

using namespace Qt::StringLiterals;

using namespace vozurive;

int main(int argc, char *argv[])
{
    QCoreApplication::setOrganizationName(u"vozurive"_s);
    QCoreApplication::setApplicationName(u"vozurive"_s);
    QGuiApplication::setApplicationDisplayName(u"Vozurive"_s);
    QGuiApplication::setDesktopFileName(u"vozurive"_s);
    const PackageInfo packageInfo = PackageInfo::current();
    QCoreApplication::setApplicationVersion(packageInfo.version);

    // The arguments are read before an application object exists: only a window or an export
    // needs a display (an export runs offscreen).
    CommandLine commandLine;
    switch (commandLine.read(CommandLine::argumentsOf(argc, argv))) {
    case CommandLine::Request::usageError:
        QTextStream(stderr) << "vozurive: " << commandLine.error() << Qt::endl;
        return 2;
    case CommandLine::Request::information: {
        const QCoreApplication application(argc, argv);
        return commandLine.showInformation();
    }
    case CommandLine::Request::exportRecord: {
        ExportCommand::prepareEnvironment(argc, argv);
        QApplication application(argc, argv);
        return ExportCommand(commandLine.exportArguments()).exec();
    }
    case CommandLine::Request::window:
        break;
    }

    QApplication application(argc, argv);
    const std::optional<RecordLink> &link = commandLine.link();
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
    MyApp window(packageInfo, settings, commandLine.serviceUrl());
    window.keepSavedItems(&saved, &keptOptions);
    window.watchAppointments(AppointmentAlerts::systemNotifier());
    window.followDesktopAppearance(std::make_unique<PortalAppearance>());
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
