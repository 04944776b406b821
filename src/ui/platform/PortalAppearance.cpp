/*
 * Asks the desktop portal for the preferred colour scheme and follows its changes. The constructor
 * subscribes to the change signal and sends one question; the answer and later signals both pass
 * through fromPortalValue() into setPreference(), which announces only real changes. An error, a
 * timeout or a missing bus leaves the preference as it was.
 */
#include "ui/platform/PortalAppearance.h"

#include "core/log/CustomLogger.h"

#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

const QString portalService = u"org.freedesktop.portal.Desktop"_s;
const QString portalPath = u"/org/freedesktop/portal/desktop"_s;
const QString settingsInterface = u"org.freedesktop.portal.Settings"_s;
const QString appearanceGroup = u"org.freedesktop.appearance"_s;
const QString colorSchemeKey = u"color-scheme"_s;
const QString readOne = u"ReadOne"_s;
const QString read = u"Read"_s;

// Read answers a variant in a variant, ReadOne a variant: both are opened down to the value, and no
// deeper than that.
QVariant unwrapped(QVariant value)
{
    // The check comes before each opening, so a plain value passes through untouched: Read's
    // answer is opened twice, ReadOne's once.
    for (int depth = 0; depth < 2 && value.canConvert<QDBusVariant>(); ++depth)
        value = qvariant_cast<QDBusVariant>(value).variant();
    return value;
}

} // namespace

PortalAppearance::PortalAppearance(QObject *parent)
    : PortalAppearance(QDBusConnection::sessionBus(), defaultTimeout, parent)
{ }

PortalAppearance::PortalAppearance(const QDBusConnection &bus, std::chrono::milliseconds timeout,
                                   QObject *parent)
    : DesktopAppearance(parent)
    , m_bus(bus)
    , m_timeout(timeout)
{
    if (!m_bus.isConnected()) {
        clog().debug(u"No session bus: the light colour scheme is used"_s);
        return;
    }
    // Subscribed before the question is sent, so a change made while the answer is on its way is
    // not lost.
    m_bus.connect(portalService, portalPath, settingsInterface, u"SettingChanged"_s, this,
                  SLOT(onSettingChanged(QString, QString, QDBusVariant)));
    ask(readOne);
}

PortalAppearance::Preference PortalAppearance::fromPortalValue(const QVariant &value)
{
    bool isNumber = false;
    // A value that does not convert to a number counts as no preference, and so does any number
    // other than 1 and 2 below.
    const uint number = unwrapped(value).toUInt(&isNumber);
    if (!isNumber)
        return Preference::none;
    switch (number) {
    case 1:
        return Preference::dark;
    case 2:
        return Preference::light;
    default:
        return Preference::none;
    }
}

void PortalAppearance::ask(const QString &method)
{
    QDBusMessage call = QDBusMessage::createMethodCall(portalService, portalPath, settingsInterface, method);
    call << appearanceGroup << colorSchemeKey;
    // The call does not block. The watcher is a child of this object, so a late answer cannot
    // reach a destroyed one.
    auto *watcher = new QDBusPendingCallWatcher(m_bus.asyncCall(call, int(m_timeout.count())), this);
    // The method name travels with the answer because answered() treats an unknown ReadOne
    // differently from an unknown Read.
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, method](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                answered(method, finished->reply());
            });
}

void PortalAppearance::answered(const QString &method, const QDBusMessage &reply)
{
    if (reply.type() == QDBusMessage::ErrorMessage) {
        // A portal without ReadOne is asked once more with Read. If that is unknown too, the test
        // on `method` fails and the error is logged, so the two cannot loop.
        if (method == readOne && reply.errorName() == u"org.freedesktop.DBus.Error.UnknownMethod"_s) {
            ask(read);
            return;
        }
        clog().debug(u"No desktop colour scheme from the portal ("_s + reply.errorName()
                     + u"): the light colour scheme is used"_s);
        return;
    }
    // An answer without arguments changes nothing.
    if (!reply.arguments().isEmpty())
        setPreference(fromPortalValue(reply.arguments().constFirst()));
}

void PortalAppearance::onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value)
{
    // The portal sends this signal for its other settings as well; only the colour scheme counts
    // here.
    if (group == appearanceGroup && key == colorSchemeKey)
        setPreference(fromPortalValue(value.variant()));
}

void PortalAppearance::setPreference(Preference preference)
{
    // The answer and a change signal may bring the same value, and listeners should not restyle
    // twice for it.
    if (preference == m_preference)
        return;
    m_preference = preference;
    emit preferenceChanged(preference);
}

} // namespace vozurive
