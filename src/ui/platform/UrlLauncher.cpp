/*
 * Checks for a link handler by running xdg-mime as a child process, and opens links through
 * QDesktopServices. Both methods are coroutines, so the caller awaits the answer while the event
 * loop goes on; launch() does not call canLaunch() itself.
 */
#include "ui/platform/UrlLauncher.h"

#include <QDesktopServices>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <qcoro/qcoroprocess.h>

namespace vozurive {

using namespace Qt::StringLiterals;

QCoro::Task<bool> DesktopUrlLauncher::canLaunch(QUrl url)
{
    const QString scheme = url.scheme().toLower();
    // A scheme is letters, digits, "+", "-" and "." after a letter; nothing else reaches xdg-mime.
    static const QRegularExpression validScheme(u"^[a-z][a-z0-9+.-]*$"_s);
    if (!url.isValid() || !validScheme.match(scheme).hasMatch())
        co_return false;
    const QString xdgMime = QStandardPaths::findExecutable(u"xdg-mime"_s);
    if (xdgMime.isEmpty())
        co_return false;
    QProcess process;
    // A "mailto:" link asks for the default of "x-scheme-handler/mailto".
    const QStringList arguments { u"query"_s, u"default"_s, u"x-scheme-handler/"_s + scheme };
    if (!co_await qCoro(process).start(xdgMime, arguments, QIODevice::ReadOnly))
        co_return false;
    co_await qCoro(process).waitForFinished(std::chrono::seconds(5));
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        co_return false;
    // The tool prints the handler's desktop file name, so blank output means no handler even when
    // the exit code is 0.
    co_return !process.readAllStandardOutput().trimmed().isEmpty();
}

QCoro::Task<bool> DesktopUrlLauncher::launch(QUrl url)
{
    co_return QDesktopServices::openUrl(url);
}

} // namespace vozurive
