/*
 * Carries out an export from the command line: one record is fetched, rendered to a file and
 * reported by an exit status and one line of text. isRequested() and prepareEnvironment() work on
 * the raw arguments before the application object exists. exec() then checks the arguments, opens
 * the output and runs fetchAndWrite() on a local event loop. There fetchProblem() decides whether
 * the response holds the requested record, and write() renders and commits it. The coroutine
 * relies on m_format, m_file and m_http, which exec() has to set first.
 */
#include "ui/shell/ExportCommand.h"

#include "core/export/RecordSheet.h"
#include "core/log/CustomLogger.h"
#include "core/services/NetworkManager.h"
#include "core/services/SearchDetailService.h"
#include "core/services/ServiceUrl.h"
#include "core/settings/Settings.h"
#include "core/util/WholeFileWriter.h"
#include "ui/detail/SearchDetailRecord.h"

#include <QEventLoop>
#include <QScopeGuard>
#include <QTextStream>
#include <cstring>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// The longest line the command prints; the outside texts in it (error texts, names) are bounded.
constexpr qsizetype maxMessageLength = 1000;

RecordKind otherKind(RecordKind kind)
{
    return kind == RecordKind::doctor ? RecordKind::location : RecordKind::doctor;
}

QString bounded(const QString &text)
{
    return RecordSheet::boundedLine(text, maxMessageLength);
}

} // namespace

bool ExportCommand::isRequested(int argc, const char *const *argv)
{
    // Starts behind the program name and also ends at a null entry, whatever argc says.
    for (int i = 1; i < argc && argv[i]; ++i) {
        const char *argument = argv[i];
        // After "--" everything is a positional argument.
        if (std::strcmp(argument, "--") == 0)
            return false;
        for (const char *option : { "--export", "--output" }) {
            const std::size_t length = std::strlen(option);
            // The character after the option's name must end the argument or be an equals sign.
            // "--export=pdf" matches, as its character at index 8 is '='; "--exporter" does not,
            // as it has 'e' there. The index is only read once the first 8 characters have
            // matched, so it never lies beyond the terminating null.
            if (std::strncmp(argument, option, length) == 0
                && (argument[length] == '\0' || argument[length] == '='))
                return true;
        }
    }
    return false;
}

void ExportCommand::prepareEnvironment(int argc, const char *const *argv)
{
    if (!isRequested(argc, argv))
        return;
    // Qt reads the variable when the application object is constructed, so a later change would
    // have no effect. A variable that is set but empty counts as not chosen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt's own warnings (no XDG_RUNTIME_DIR outside a desktop session, say) are developer log like
    // clog's lines: the command's one line on standard error stays the only one.
    // A fatal one, which ends the program, is still said.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &message) {
        if (type == QtFatalMsg)
            QTextStream(stderr) << "vozurive: " << bounded(message) << Qt::endl;
    });
}

ExportCommand::ExportCommand(Arguments arguments)
    : m_arguments(std::move(arguments))
{ }

ExportCommand::~ExportCommand() = default;

// Tells the first problem only. The checks build on each other: exec() dereferences the format and
// the output and takes the first link without looking again, because an empty result here means
// that all three are present.
QString ExportCommand::usageProblem() const
{
    const QString links = u"a link (vozurive:doctor/<ID> or vozurive:location/<ID>)"_s;
    if (!m_arguments.format)
        return u"--output is used only with --export vcard|pdf"_s;
    if (!m_arguments.output || m_arguments.output->isEmpty())
        return u"--export needs the file to write: --output FILE"_s;
    if (m_arguments.links.isEmpty())
        return u"--export needs "_s + links;
    if (m_arguments.links.size() > 1)
        return u"--export takes one link, not "_s + QString::number(m_arguments.links.size());
    return {};
}

// Hands the status back so that a caller can print the line and end in a single statement.
int ExportCommand::fail(Status status, const QString &message) const
{
    QTextStream(stderr) << "vozurive: " << bounded(message) << Qt::endl;
    return status;
}

int ExportCommand::exec()
{
    // The developer log would write its own lines to standard error: the command's one line is what
    // the user reads, and it names what the log would have said.
    const CustomLogger::Sink previous = CustomLogger::setSink([](const QString &) {});
    // Puts the previous sink back on every way out of exec(), the early returns for wrong
    // arguments included.
    const auto restore = qScopeGuard([&previous] { CustomLogger::setSink(previous); });

    if (const QString problem = usageProblem(); !problem.isEmpty())
        return fail(usageError, problem);
    // Spaces around the format and its case do not matter: " PDF " is read as "pdf". The error
    // below quotes the text as the user typed it, cut to 40 characters.
    const QString format = m_arguments.format->trimmed().toLower();
    if (format == u"vcard"_s)
        m_format = RecordFile::contactCard;
    else if (format == u"pdf"_s)
        m_format = RecordFile::pdf;
    else
        return fail(usageError,
                    u"unknown export format \""_s + bounded(*m_arguments.format).left(40)
                        + u"\": use vcard or pdf"_s);
    const RecordLink::Result parsed = RecordLink::parse(m_arguments.links.first());
    if (!parsed.link)
        return fail(usageError, parsed.error);

    const StoredSettings stored = Settings(Settings::userPath()).read();
    const QString hostName =
        m_arguments.serviceUrl.value_or(stored.serviceUrl.value_or(QLatin1String(ServiceUrl::defaultUrl)));

    // The file is opened before anything is fetched: a path that cannot be written costs no request.
    m_file = std::make_unique<WholeFileWriter>(*m_arguments.output);
    if (!m_file->open(QIODevice::WriteOnly))
        return fail(failed, u"cannot write "_s + *m_arguments.output + u": "_s + m_file->errorString());

    m_http = std::make_unique<NetworkManager>();
    QEventLoop loop;
    // The coroutine's result becomes the exit code of the loop, and with that the status exec()
    // returns. An exit() called before the loop runs would be lost and leave it waiting forever,
    // hence the detour over the event queue.
    QCoro::connect(fetchAndWrite(*parsed.link, hostName, stored.origin), &loop, [&loop](int status) {
        // Queued, as the task may be done before the loop runs.
        QMetaObject::invokeMethod(
            &loop, [&loop, status] { loop.exit(status); }, Qt::QueuedConnection);
    });
    // Every wait inside has its limit: the request is aborted after the service layer's timeout.
    return loop.exec();
}

// The parameters are taken by value because the coroutine goes on after its caller's expression
// has ended; references to temporaries would dangle after the co_await.
QCoro::Task<int> ExportCommand::fetchAndWrite(RecordLink link, QString hostName, SearchOrigin origin)
{
    QString problem;
    // Both a problem read from the response and an exception end up in "problem", so the file is
    // closed and the line printed in one place behind the try block. The block also covers the
    // writing, not just the request.
    try {
        SearchDetailService service(hostName, *m_http);
        const SearchDetailServiceResponse response =
            co_await service.getSearchDetail(SearchDetailServiceParameters(link.id(), origin));
        problem = fetchProblem(link, hostName, response);
        if (problem.isEmpty()) {
            QString error;
            if (!write(link, response, origin, &error))
                co_return fail(failed, u"cannot write "_s + *m_arguments.output + u": "_s + error);
            // An empty problem means that the response holds the record of the link's kind, so the
            // optional dereferenced here has a value.
            const QString name = link.kind() == RecordKind::doctor ? response.doctor()->wholeName()
                                                                   : response.location()->name();
            QTextStream(stdout) << "Wrote "
                                << (m_format == RecordFile::contactCard ? "the contact card" : "the PDF")
                                << " of " << bounded(name) << " to " << *m_arguments.output << Qt::endl;
            co_return succeeded;
        }
    } catch (const std::exception &error) {
        problem = u"the service at "_s + hostName + u" sent a "_s + toString(link.kind())
            + u" that could not be read: "_s + QString::fromUtf8(error.what());
    }
    // Closed without commit(), so an earlier file at this path stays as it was.
    m_file->close();
    co_return fail(failed, problem);
}

// The order of the checks matters: a failure of the request comes first, then the requested
// record, then a record of the other kind under the same ID, and last an answer with neither. Only
// the second case gives the empty text that lets the caller write the file.
QString ExportCommand::fetchProblem(const RecordLink &link, const QString &hostName,
                                    const SearchDetailServiceResponse &response) const
{
    const QString kind = toString(link.kind());
    const QString service = u"the service at "_s + hostName;
    if (const std::optional<ServiceFailure> &failure = response.failure()) {
        const QString detail = bounded(failure->message);
        switch (failure->kind) {
        case ServiceFailure::Kind::unreachable:
            return service + u" could not be reached ("_s + detail
                + u"); is it running? Another address: --service-url URL"_s;
        case ServiceFailure::Kind::timeout:
            return service + u" did not answer in time ("_s + detail + u')';
        case ServiceFailure::Kind::httpStatus:
            // The reference service answers 404 for an identifier it does not know.
            if (failure->httpStatus == 404)
                return u"no "_s + kind + u" with the ID "_s + link.id() + u" ("_s + service
                    + u" answered HTTP status 404)"_s;
            return service + u" could not answer ("_s + detail + u')';
        case ServiceFailure::Kind::tooLarge:
        case ServiceFailure::Kind::refusedRedirect:
        case ServiceFailure::Kind::unreadableAnswer:
            return service + u" sent an answer that cannot be used ("_s + detail + u')';
        case ServiceFailure::Kind::cancelled:
            return u"the request to "_s + service + u" was cancelled ("_s + detail + u')';
        }
        // Reached only by a failure kind that none of the cases above names.
        return service + u" could not answer ("_s + detail + u')';
    }
    const bool hasRequested =
        link.kind() == RecordKind::doctor ? response.doctor().has_value() : response.location().has_value();
    if (hasRequested)
        return {};
    const bool hasOther =
        link.kind() == RecordKind::doctor ? response.location().has_value() : response.doctor().has_value();
    if (hasOther) {
        const RecordKind other = otherKind(link.kind());
        // make() may give no link for this ID; the message then says what the ID is but leaves out
        // the advice. When a doctor was asked for and a location came back, the advice is the
        // location link with the same ID.
        const std::optional<RecordLink> otherLink = RecordLink::make(other, link.id());
        return link.id() + u" is a "_s + toString(other) + u", not a "_s + kind
            + (otherLink ? u": use "_s + otherLink->toString() : QString());
    }
    // An answer without "detail" is the service's word for an identifier it does not know.
    return u"no "_s + kind + u" with the ID "_s + link.id() + u" at "_s + hostName;
}

// To be called only after fetchProblem() returned the empty text, since the record is dereferenced
// unchecked. On failure "error" holds the reason, either from the rendering or from the commit.
bool ExportCommand::write(const RecordLink &link, const SearchDetailServiceResponse &response,
                          const SearchOrigin &origin, QString *error)
{
    const SearchDetailRecord record = link.kind() == RecordKind::doctor
        ? SearchDetailRecord(*response.doctor())
        : SearchDetailRecord(*response.location());
    if (!writeRecordFile(m_format, record, origin, nullptr, m_file.get(), error)) {
        m_file->close();
        return false;
    }
    // Rendering without an error is not enough: the commit can still fail, and success is reported
    // only after it.
    if (!m_file->commit()) {
        *error = m_file->errorString();
        return false;
    }
    return true;
}

} // namespace vozurive
