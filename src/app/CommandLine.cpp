/*
 * Turns the program's arguments into one request: open a window, write a record, print
 * information, or report an error. The constructor gives the parser the program's own options and
 * Qt's. read() then parses, checks the service address and the link, and keeps the results for the
 * accessors. showInformation() and exportArguments() ask the same parser again, so they must come
 * after read().
 */
#include "app/CommandLine.h"

#include "core/services/ServiceUrl.h"

#include <QCoreApplication>
#include <QTextStream>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// The options QGuiApplication and QApplication document, which they read and remove from the
// arguments themselves when the window's application object is made.
const char *const qtOptionsWithValue[] = { "platform",    "platformpluginpath", "platformtheme",
                                           "plugin",      "qmljsdebugger",      "qwindowgeometry",
                                           "qwindowicon", "qwindowtitle",       "session",
                                           "display",     "geometry",           "style",
                                           "stylesheet" };
// These take no value, so the word after one of them stays a positional argument: in "-reverse
// vozurive:doctor/12" the link is still found.
const char *const qtFlags[] = { "reverse", "widgetcount", "nograb", "dograb", "sync" };

QCommandLineOption hidden(QCommandLineOption option)
{
    option.setFlags(QCommandLineOption::HiddenFromHelp);
    return option;
}

} // namespace

CommandLine::CommandLine()
    : m_helpOption({ u"h"_s, u"help"_s }, u"Displays help on commandline options."_s)
    , m_versionOption({ u"v"_s, u"version"_s }, u"Displays version information."_s)
    , m_serviceUrlOption(
          u"service-url"_s,
          u"Base URL of the search service (https; http only for a loopback host). Wins over the "
          "address kept in the settings for this run. Default: the kept address, or "_s
              + QLatin1String(ServiceUrl::defaultUrl) + u'.',
          u"URL"_s, QLatin1String(ServiceUrl::defaultUrl))
    , m_exportOption(u"export"_s,
                     u"Write the record of the link to the --output file without a window: vcard or pdf."_s,
                     u"FORMAT"_s)
    , m_outputOption(u"output"_s, u"The file --export writes."_s, u"FILE"_s)
{
    m_parser.setApplicationDescription(u"Find doctors and care locations."_s);
    // Qt's own options are single words after one dash ("-style fusion").
    m_parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    m_parser.addOption(m_helpOption);
    m_parser.addOption(m_versionOption);
    m_parser.addOption(m_serviceUrlOption);
    m_parser.addOption(m_exportOption);
    m_parser.addOption(m_outputOption);
    // This only feeds the help text; the parser takes any number of positional arguments, and
    // read() enforces the limit of one.
    m_parser.addPositionalArgument(
        u"link"_s,
        u"A record link, vozurive:doctor/<ID> or vozurive:location/<ID>: the record "
        "to open, or with --export the record to write."_s,
        u"[link]"_s);
    // The value name is what makes such an option consume the next word. Without it, "-style
    // fusion" would leave "fusion" to be read as a record link.
    for (const char *name : qtOptionsWithValue)
        m_parser.addOption(hidden(QCommandLineOption(QString::fromLatin1(name), QString(), u"value"_s)));
    for (const char *name : qtFlags)
        m_parser.addOption(hidden(QCommandLineOption(QString::fromLatin1(name))));
}

QStringList CommandLine::argumentsOf(int argc, const char *const *argv)
{
    QStringList arguments;
    for (int i = 0; i < argc && argv[i]; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    return arguments;
}

CommandLine::Request CommandLine::read(const QStringList &arguments)
{
    // parse() reports a bad option through its result, where process() would print and end the
    // program itself.
    if (!m_parser.parse(arguments))
        return refuse(m_parser.errorText());
    // Tested before the address and the link, so --help answers even beside a wrong --service-url
    // value.
    if (m_parser.isSet(m_helpOption) || m_parser.isSet(m_versionOption))
        return Request::information;

    // Given on the command line, the address is used for this run whatever the settings keep.
    if (m_parser.isSet(m_serviceUrlOption)) {
        // isSet() is false for an option that only has its default, so without --service-url
        // m_serviceUrl stays empty and the kept address applies.
        const ServiceUrl::Result serviceUrl = ServiceUrl::parse(m_parser.value(m_serviceUrlOption));
        if (!serviceUrl.url)
            return refuse(serviceUrl.error);
        m_serviceUrl = serviceUrl.url;
    }
    // The export command checks its own arguments.
    if (m_parser.isSet(m_exportOption) || m_parser.isSet(m_outputOption))
        return Request::exportRecord;

    // A link is a kind and an ID; anything else is refused before anything is fetched.
    const QStringList links = m_parser.positionalArguments();
    if (links.size() > 1)
        return refuse(u"give one link at a time"_s);
    if (!links.isEmpty()) {
        const RecordLink::Result parsed = RecordLink::parse(links.first());
        if (!parsed.link)
            return refuse(parsed.error);
        m_link = parsed.link;
    }
    return Request::window;
}

int CommandLine::showInformation() const
{
    QTextStream out(stdout);
    // The version wins when both options were given.
    if (m_parser.isSet(m_versionOption))
        out << QCoreApplication::applicationName() << ' ' << QCoreApplication::applicationVersion() << '\n';
    else
        out << m_parser.helpText();
    return 0;
}

ExportCommand::Arguments CommandLine::exportArguments() const
{
    ExportCommand::Arguments arguments;
    // Format and output are filled only when their options were given, and the links go over
    // unparsed. The address has already passed the check in read().
    if (m_parser.isSet(m_exportOption))
        arguments.format = m_parser.value(m_exportOption);
    if (m_parser.isSet(m_outputOption))
        arguments.output = m_parser.value(m_outputOption);
    arguments.links = m_parser.positionalArguments();
    arguments.serviceUrl = m_serviceUrl;
    return arguments;
}

// Keeps the message for error() and gives the matching request, so a check in read() can refuse in
// one return statement.
CommandLine::Request CommandLine::refuse(const QString &error)
{
    m_error = error;
    return Request::usageError;
}

} // namespace vozurive
