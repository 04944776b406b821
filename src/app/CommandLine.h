#pragma once

#include "core/export/RecordLink.h"
#include "ui/shell/ExportCommand.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <QStringList>
#include <optional>

namespace vozurive {

// The client's command line, read before any application object exists: --help, --version and
// wrong arguments are answered without a display (over SSH, on a text console), and only a window
// or an export makes the application object that needs one. The options Qt's GUI application
// object reads itself (-style, -platform, -session, …) are accepted and left to it.
class CommandLine
{
public:
    enum class Request {
        window, // open the window, with link() when one was given
        exportRecord, // run the export command with exportArguments()
        information, // --help or --version: showInformation()
        usageError, // wrong arguments (exit status 2): error() says what is wrong
    };

    CommandLine();

    // Reads the arguments, the program's name first, and checks the service address and the link.
    Request read(const QStringList &arguments);
    // The arguments of main(), read as QCoreApplication reads them.
    static QStringList argumentsOf(int argc, const char *const *argv);

    // Why the arguments were refused.
    const QString &error() const { return m_error; }
    // Prints the help or the version on standard output and gives the exit status, 0. Needs a
    // QCoreApplication: the usage line names the program as its arguments do.
    int showInformation() const;
    // --service-url, checked: it wins over the address the settings keep.
    const std::optional<QString> &serviceUrl() const { return m_serviceUrl; }
    const std::optional<RecordLink> &link() const { return m_link; }
    ExportCommand::Arguments exportArguments() const;

private:
    Request refuse(const QString &error);

    QCommandLineParser m_parser;
    QCommandLineOption m_helpOption;
    QCommandLineOption m_versionOption;
    QCommandLineOption m_serviceUrlOption;
    QCommandLineOption m_exportOption;
    QCommandLineOption m_outputOption;
    QString m_error;
    std::optional<QString> m_serviceUrl;
    std::optional<RecordLink> m_link;
};

} // namespace vozurive
