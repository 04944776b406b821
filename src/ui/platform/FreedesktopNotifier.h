#pragma once

#include "ui/platform/DesktopNotifier.h"

#include <QDBusConnection>
#include <QHash>

namespace vozurive {

// Notifications through the desktop's notification service (org.freedesktop.Notifications on the
// session bus), with a default action: the service's ActionInvoked signal for it is a click. The call
// is asynchronous, so a slow service never holds the window; one that does not answer within a few
// seconds is given up (logged).
class FreedesktopNotifier : public DesktopNotifier
{
    Q_OBJECT

public:
    static constexpr const char *service = "org.freedesktop.Notifications";
    static constexpr const char *path = "/org/freedesktop/Notifications";
    static constexpr int callTimeoutMs = 5000;

    explicit FreedesktopNotifier(QDBusConnection bus = QDBusConnection::sessionBus(),
                                 QObject *parent = nullptr);

    // Whether the bus has a notification service now.
    bool isAvailable() const;
    void notify(const QString &key, const QString &title, const QString &body) override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString &action);
    void onClosed(uint id, uint reason);

private:
    QDBusConnection m_bus;
    // The key of each notice the service showed, by its number.
    QHash<uint, QString> m_keys;
};

} // namespace vozurive
