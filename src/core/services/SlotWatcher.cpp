/*
 * Runs rounds that ask for the slots of saved doctors and report an appointment earlier than the
 * one last stored. The timer and start() both enter checkNow(), which walks the alerted records
 * and awaits check() for one before it goes on to the next. The watcher may be destroyed during an
 * await, so both coroutines hold a QPointer to it and test it before they touch a member again.
 */
#include "core/services/SlotWatcher.h"

#include "core/log/CustomLogger.h"
#include "core/log/ErrorGuard.h"
#include "core/saved/SavedItemStore.h"
#include "core/services/SlotsService.h"

#include <QPointer>

namespace vozurive {

using namespace Qt::StringLiterals;

SlotWatcher::SlotWatcher(SavedItemStore &store, QNetworkAccessManager &http,
                         std::function<QString()> hostName, std::chrono::milliseconds interval,
                         QObject *parent)
    : QObject(parent)
    , m_store(store)
    , m_http(http)
    , m_hostName(std::move(hostName))
{
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this,
            [this] { runGuarded(u"Error checking appointments: "_s, checkNow()); });
}

void SlotWatcher::start()
{
    // The timer first fires after a full interval, so the first round is started by hand.
    m_timer.start();
    runGuarded(u"Error checking appointments: "_s, checkNow());
}

QCoro::Task<> SlotWatcher::checkNow()
{
    if (m_checking)
        co_return;
    // Set before the first co_await, so a timer tick during a slow round returns at once above.
    m_checking = true;
    const QPointer<SlotWatcher> self(this);
    QCoro::Task<QList<SavedItem>> reading = m_store.alertedItems();
    const QList<SavedItem> items = co_await std::move(reading);
    for (const SavedItem &item : items) {
        if (!self)
            co_return;
        if (item.kind != RecordKind::doctor)
            continue;
        // The host name is asked for again for each doctor, so a change applies from the next
        // request on.
        QCoro::Task<> checking = check(item, m_hostName());
        co_await std::move(checking);
    }
    if (!self)
        co_return;
    // Cleared before the signal, so a directly connected slot can start the next round.
    m_checking = false;
    emit roundFinished();
}

QCoro::Task<> SlotWatcher::check(SavedItem item, QString hostName)
{
    const QPointer<SlotWatcher> self(this);
    SlotsService service(hostName, m_http);
    std::optional<SlotsResponse> response;
    try {
        QCoro::Task<SlotsResponse> asking = service.getSlots(item.id);
        response = co_await std::move(asking);
    } catch (const std::exception &error) {
        // An answer nested too deep to read; the next round asks again.
        clog().error(u"The slots of "_s + item.name + u" could not be read: "_s
                         + QString::fromUtf8(error.what()),
                     error);
    }
    if (!self || !response || response->failure() || response->isUnknownRecord())
        co_return;
    const std::optional<AppointmentSlot> earliest = response->earliest();
    if (!earliest || earliest->start == item.earliestSlotSeen)
        co_return;
    // What was seen last is what a later slot is compared with: a slot booked or gone by makes the
    // next one the earliest, and one that comes back before it is news again.
    const bool earlier = item.earliestSlotSeen.isValid() && earliest->start < item.earliestSlotSeen;
    // With 10:00 stored, an answer of 11:00 is kept silently, and 10:00 in a later round is then
    // reported. `item` is a copy and still holds the old start when the signal carries it.
    QCoro::Task<SavedChange> keeping = m_store.setEarliestSlotSeen(item.kind, item.id, earliest->start);
    co_await std::move(keeping);
    if (!self)
        co_return;
    if (earlier) {
        clog().info(u"An earlier appointment for "_s + item.name + u": "_s
                    + earliest->start.toString(Qt::ISODate));
        emit earlierSlotFound(item, *earliest);
    }
}

} // namespace vozurive
