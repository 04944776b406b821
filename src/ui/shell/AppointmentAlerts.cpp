/*
 * Turns the finds of the slot watcher into desktop notices, and clicks on those notices into page
 * requests. tell() files the doctor in m_told under a key of kind and ID and gives the notifier
 * the same key. A click brings only that key back; the constructor's handler looks the request up
 * and passes it to the page requests.
 */
#include "ui/shell/AppointmentAlerts.h"

#include "core/saved/SavedItemDatabase.h"
#include "ui/detail/AppointmentsPage.h"
#include "ui/platform/FreedesktopNotifier.h"
#include "ui/platform/TrayNotifier.h"

#include <QSystemTrayIcon>

namespace vozurive {

using namespace Qt::StringLiterals;

AppointmentAlerts::AppointmentAlerts(SavedItemStore &store, QNetworkAccessManager &http,
                                     std::function<QString()> hostName, PageRequests &pages,
                                     std::unique_ptr<DesktopNotifier> notifier,
                                     std::chrono::milliseconds interval, QObject *parent)
    : QObject(parent)
    , m_watcher(store, http, std::move(hostName), interval)
    , m_pages(pages)
    , m_notifier(std::move(notifier))
{
    connect(&m_watcher, &SlotWatcher::earlierSlotFound, this, &AppointmentAlerts::tell);
    connect(m_notifier.get(), &DesktopNotifier::activated, this, [this](const QString &key) {
        const auto found = m_told.constFind(key);
        // A key that tell() has not filed has no request behind it and is ignored.
        if (found == m_told.constEnd())
            return;
        // Sent before the request, so that a directly connected window comes to the front first.
        emit activated();
        m_pages.requestAppointments(*found);
    });
}

AppointmentAlerts::~AppointmentAlerts() = default;

std::unique_ptr<DesktopNotifier> AppointmentAlerts::systemNotifier()
{
    auto notifications = std::make_unique<FreedesktopNotifier>();
    if (!notifications->isAvailable() && QSystemTrayIcon::isSystemTrayAvailable())
        return std::make_unique<TrayNotifier>();
    return notifications;
}

void AppointmentAlerts::tell(const SavedItem &item, const AppointmentSlot &slot)
{
    // A later find for the same record replaces its request, so a click then offers the newest
    // booking phone.
    const QString key = SavedItemDatabase::keyOf(item.kind, item.id);
    // The slot's booking phone is the number the page offers should the slots be gone by then.
    m_told.insert(
        key, AppointmentsRequest { item.kind, item.id, item.name, slot.bookingPhone.value_or(QString()) });
    m_notifier->notify(key, u"An earlier appointment with "_s + item.name,
                       AppointmentsPage::slotName(slot) + u". Click to see the open appointments."_s);
}

} // namespace vozurive
