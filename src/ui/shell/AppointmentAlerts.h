#pragma once

#include "core/services/SlotWatcher.h"
#include "ui/app/PageRequests.h"

#include <QHash>
#include <QObject>
#include <memory>

namespace vozurive {

class DesktopNotifier;

// Tells the user, with a desktop notification, when an earlier appointment opens with a saved
// doctor whose alerts are on; clicking the notification opens that doctor's appointments.
class AppointmentAlerts : public QObject
{
    Q_OBJECT

public:
    // `notifier` shows the notices; the store, the network manager and the page requests must
    // outlive this.
    AppointmentAlerts(SavedItemStore &store, QNetworkAccessManager &http, std::function<QString()> hostName,
                      PageRequests &pages, std::unique_ptr<DesktopNotifier> notifier,
                      std::chrono::milliseconds interval = SlotWatcher::defaultInterval,
                      QObject *parent = nullptr);
    ~AppointmentAlerts() override;

    SlotWatcher &watcher() { return m_watcher; }

    // The notifier of the desktop: its notification service when there is one, otherwise the
    // system tray's messages when there is a tray, otherwise the notification service all the same
    // (its failures are logged).
    static std::unique_ptr<DesktopNotifier> systemNotifier();

signals:
    // A notice was clicked; its doctor's appointments are asked for.
    void activated();

private:
    void tell(const SavedItem &item, const AppointmentSlot &slot);

    SlotWatcher m_watcher;
    PageRequests &m_pages;
    std::unique_ptr<DesktopNotifier> m_notifier;
    QHash<QString, AppointmentsRequest> m_told;
};

} // namespace vozurive
