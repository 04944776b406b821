#pragma once

#include "core/saved/SavedItem.h"
#include "core/search/AppointmentSlot.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <chrono>
#include <functional>
#include <qcoro/qcorotask.h>

class QNetworkAccessManager;

namespace vozurive {

class SavedItemStore;

// Watches the free appointments of the saved doctors whose alerts of earlier appointments are on:
// every `interval` (five minutes by default) it asks the service for each one's slots, one request
// at a time, and keeps the start of the earliest free slot with the saved record. When a slot
// earlier than the one last seen appears, it reports it; the first slot seen for a record, the same
// one again or a later one is not reported. A failed request or an unknown record changes nothing.
class SlotWatcher : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultInterval = std::chrono::minutes(5);

    // `hostName` gives the service base URL when a round starts (the user may change it meanwhile).
    // The store and the network manager must outlive the watcher.
    SlotWatcher(SavedItemStore &store, QNetworkAccessManager &http, std::function<QString()> hostName,
                std::chrono::milliseconds interval = defaultInterval, QObject *parent = nullptr);

    // Checks once at once, and then every interval.
    void start();
    // One round over the alerted records; a round asked for while one runs is not started.
    QCoro::Task<> checkNow();

signals:
    // A free slot earlier than the one last seen for `item`.
    void earlierSlotFound(const SavedItem &item, const AppointmentSlot &slot);
    // A round ended (for the log and the tests).
    void roundFinished();

private:
    QCoro::Task<> check(SavedItem item, QString hostName);

    SavedItemStore &m_store;
    QNetworkAccessManager &m_http;
    std::function<QString()> m_hostName;
    QTimer m_timer;
    bool m_checking = false;
};

} // namespace vozurive
