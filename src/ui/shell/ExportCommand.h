#pragma once

#include "core/export/RecordLink.h"
#include "core/search/SearchDetailServiceResponse.h"
#include "core/search/SearchOrigin.h"
#include "ui/detail/RecordFile.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace vozurive {

class NetworkManager;
class WholeFileWriter;

// `vozurive --export vcard|pdf LINK --output FILE`: fetches one doctor or location from the service
// and writes its contact card or its PDF without a window. The service address is --service-url,
// else the one the settings keep, else the default, as for the window; the detail is asked around
// the search origin the settings keep.
//
// Exit status 0 when the file is written (one line on standard output says where), 2 for wrong
// arguments or a refused link (nothing is fetched), 1 for everything that goes wrong later: an
// unknown ID, a service that cannot be reached or answers badly, a file that cannot be written (a
// full disk, say) or an output that is no regular file (a FIFO or a device, which is left as it is).
// A failure prints one line on standard error, beginning "vozurive: ", and leaves no file behind
// and an earlier file as it was (the file is written whole, see WholeFileWriter). The developer log
// (clog, and Qt's own warnings) is silenced while the command runs, so that this line is the only
// one; it says what the log would have said of the failure.
class ExportCommand
{
public:
    enum Status { succeeded = 0, failed = 1, usageError = 2 };

    struct Arguments
    {
        std::optional<QString> format; // --export
        std::optional<QString> output; // --output
        QStringList links; // the positional arguments
        std::optional<QString> serviceUrl; // --service-url, already checked
    };

    // Whether the command line asks for an export: "--export" or "--output" (or "--export=…",
    // "--output=…") before a "--". A lone --output is a wrong export, told as one.
    static bool isRequested(int argc, const char *const *argv);
    // Before the application object exists: an export needs no display, so without a platform
    // chosen in QT_QPA_PLATFORM it runs on "offscreen" (the PDF writer still needs the GUI's fonts),
    // and Qt's own warnings are not written (a fatal one still is, as one line).
    static void prepareEnvironment(int argc, const char *const *argv);

    explicit ExportCommand(Arguments arguments);
    ~ExportCommand();

    // Runs the command to its end, the fetch on the event loop, and gives the exit status. Needs an
    // application object.
    int exec();

private:
    // Why the arguments make no command, or the empty text.
    QString usageProblem() const;
    QCoro::Task<int> fetchAndWrite(RecordLink link, QString hostName, SearchOrigin origin);
    // The line for a record that could not be fetched, or the empty text when the response holds
    // the record the link asks for.
    QString fetchProblem(const RecordLink &link, const QString &hostName,
                         const SearchDetailServiceResponse &response) const;
    bool write(const RecordLink &link, const SearchDetailServiceResponse &response,
               const SearchOrigin &origin, QString *error);
    int fail(Status status, const QString &message) const;

    Arguments m_arguments;
    RecordFile m_format = RecordFile::contactCard;
    std::unique_ptr<WholeFileWriter> m_file;
    std::unique_ptr<NetworkManager> m_http;
};

} // namespace vozurive
