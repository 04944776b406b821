/*
 * Shows notices through the session's notification service and turns a click on one into
 * activated() with the caller's key. notify() sends the call without waiting; the reply brings the
 * number the service gave the notice, and m_keys ties that number to the key. The service's two
 * signals carry only the number: one looks the key up, the other drops it.
 */
#include "ui/platform/FreedesktopNotifier.h"

#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

constexpr const char *interfaceName = "org.freedesktop.Notifications";

// The notification server may read the body as markup; the texts are plain, so its marks are escaped.
QString plainBody(const QString &text)
{
    return text.toHtmlEscaped();
}

} // namespace

FreedesktopNotifier::FreedesktopNotifier(QDBusConnection bus, QObject *parent)
    : DesktopNotifier(parent)
    , m_bus(std::move(bus))
{
    // The slots are matched by the text of their signatures at run time, so a renamed slot or
    // changed argument still compiles but is no longer called.
    m_bus.connect(QString::fromLatin1(service), QString::fromLatin1(path), QString::fromLatin1(interfaceName),
                  u"ActionInvoked"_s, this, SLOT(onActionInvoked(uint, QString)));
    m_bus.connect(QString::fromLatin1(service), QString::fromLatin1(path), QString::fromLatin1(interfaceName),
                  u"NotificationClosed"_s, this, SLOT(onClosed(uint, uint)));
}

bool FreedesktopNotifier::isAvailable() const
{
    // There is no bus interface to ask without a connection. The question itself waits for the bus
    // to answer, and a failed answer reads as false.
    const QDBusConnectionInterface *bus = m_bus.isConnected() ? m_bus.interface() : nullptr;
    return bus && bus->isServiceRegistered(QString::fromLatin1(service)).value();
}

void FreedesktopNotifier::notify(const QString &key, const QString &title, const QString &body)
{
    QDBusMessage call =
        QDBusMessage::createMethodCall(QString::fromLatin1(service), QString::fromLatin1(path),
                                       QString::fromLatin1(interfaceName), u"Notify"_s);
    // The default action is what a click on the notice does.
    const QStringList actions { u"default"_s, u"Show appointments"_s };
    const QVariantMap hints { { u"desktop-entry"_s, u"vozurive"_s }, { u"category"_s, u"im.received"_s } };
    // The service expects these arguments in this order and of these types. The 0 asks for a new
    // notice instead of replacing one, and -1 leaves the display time to the service.
    call << u"Vozurive"_s << uint(0) << u"vozurive"_s << title << plainBody(body) << actions << hints
         << int(-1);
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, callTimeoutMs), this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, key](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                const QDBusPendingReply<uint> reply = *finished;
                // The error is logged, not thrown, and no key is stored, so this notice can never
                // lead to activated().
                if (reply.isError()) {
                    const QString why =
                        u"The desktop notification could not be shown: "_s + reply.error().message();
                    clog().error(why, VozuriveError(why));
                    return;
                }
                m_keys.insert(reply.value(), key);
            });
}

void FreedesktopNotifier::onActionInvoked(uint id, const QString &action)
{
    const auto found = m_keys.constFind(id);
    // The signal reaches every listener on the bus, so numbers of other programs' notices arrive
    // too and are dropped here.
    if (found == m_keys.constEnd() || action != u"default"_s)
        return;
    emit activated(*found);
}

void FreedesktopNotifier::onClosed(uint id, uint)
{
    // Without this the table would grow with each notice, and a number the service uses again
    // could find an old key.
    m_keys.remove(id);
}

} // namespace vozurive
