/*
 * Turns each read or write of saved items into a work queued for one worker thread, and resumes
 * the calling coroutine on the store's thread with the result. Every request goes through
 * onDatabase(), which opens the database if it isn't open, runs the work and passes the file's
 * state to take(). m_state and m_keys belong to the store's thread, so access() and contains()
 * answer without waiting for SQLite. The public methods then adjust m_keys and emit signals
 * according to how the work ended.
 */
#include "core/saved/SavedItemStore.h"

#include "core/util/WorkerThread.h"

#include <QPointer>
#include <QStandardPaths>

namespace vozurive {

using namespace Qt::StringLiterals;

// What a work on the database gives back: its result, and what became of the file meanwhile.
template<typename Result> struct SavedItemStore::Reply
{
    Result result;
    SavedItemDatabase::State state;
    // The keys of the saved items, when the database was opened for this work.
    std::optional<QSet<QString>> keys;
};

SavedItemStore::SavedItemStore(const QString &path, QObject *parent)
    : QObject(parent)
    , m_path(path)
    , m_database(std::make_shared<SavedItemDatabase>(path))
{
    // One thread makes the works run one after another in the order they were queued. Without the
    // expiry of -1 an idle thread would end, and later works would run on a different one.
    m_worker.setMaxThreadCount(1);
    m_worker.setExpiryTimeout(-1);
    // Single shot, because take() starts it again after each attempt that still finds the file
    // held. A read that fails 1500 ms into the wait therefore restarts the full 2000 ms.
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryIntervalMs);
    connect(&m_retry, &QTimer::timeout, this, &SavedItemStore::tryOpening);
    tryOpening();
}

SavedItemStore::~SavedItemStore()
{
    // The last work closes the database on its own thread, after what was asked before it.
    m_worker.start([database = std::move(m_database)]() mutable { database.reset(); });
    m_worker.waitForDone();
}

QString SavedItemStore::dataFolder()
{
    // Not AppDataLocation, which names the organisation and the application (both "vozurive")
    // and so would nest the folder twice.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    return folder.isEmpty() ? QString() : folder + u"/vozurive"_s;
}

QString SavedItemStore::defaultPath()
{
    const QString folder = dataFolder();
    // An empty folder is passed on as an empty path; appending to it would give "/saved.sqlite" in
    // the root folder.
    return folder.isEmpty() ? QString() : folder + u"/saved.sqlite"_s;
}

// Temporaries are kept out of the co_await expressions here for the reason WorkerThread.h gives.
template<typename Work>
QCoro::Task<std::invoke_result_t<Work &, SavedItemDatabase &>> SavedItemStore::onDatabase(Work work)
{
    using Result = std::invoke_result_t<Work &, SavedItemDatabase &>;
    // The work holds its own share of the database and never touches the store, whose members
    // belong to another thread.
    auto run = [database = m_database, work = std::move(work)]() mutable {
        const bool wasOpen = database->isOpen();
        database->open();
        // Braces evaluate left to right, so state() is read after the work and includes what the
        // work did to it.
        Reply<Result> reply { work(*database), database->state(), std::nullopt };
        // Only the work that found the database closed and opened it reads the keys. They are read
        // after the work, so they already contain, say, an item it has just saved.
        if (!wasOpen && database->isOpen())
            reply.keys = database->keys();
        return reply;
    };
    // The store may go while the work runs: the destructor waits for the work, not for this.
    const QPointer<SavedItemStore> self(this);
    QCoro::Task<Reply<Result>> running = onWorkerThread(std::move(run), &m_worker);
    Reply<Result> reply = co_await std::move(running);
    if (self)
        take(reply.state, std::move(reply.keys));
    co_return std::move(reply.result);
}

void SavedItemStore::tryOpening()
{
    // Nothing to do beyond the opening that every work starts with.
    onDatabase([](SavedItemDatabase &) { return true; });
}

void SavedItemStore::take(const SavedItemDatabase::State &state, std::optional<QSet<QString>> keys)
{
    if (state.retrying)
        m_retry.start();
    else
        m_retry.stop();
    // Compared before m_state is overwritten. Both m_state and m_keys are set before either
    // signal, so a slot sees the new state together with the new keys.
    const bool stateChanges = !(state == m_state);
    m_state = state;
    if (keys)
        m_keys = std::move(*keys);
    if (stateChanges)
        emit stateChanged();
    // Moving the set out leaves the optional engaged, so this still tells whether keys came.
    if (keys)
        emit changed();
}

bool SavedItemStore::contains(RecordKind kind, const QString &id) const
{
    // False for everything until the first opening has delivered its keys. A change made by
    // another window shows only after the next items(), or after a remove() of that item.
    return m_keys.contains(SavedItemDatabase::keyOf(kind, id));
}

QCoro::Task<QList<SavedItem>> SavedItemStore::items()
{
    const QPointer<SavedItemStore> self(this);
    auto read = [](SavedItemDatabase &database) { return database.items(); };
    QCoro::Task<QList<SavedItem>> reading = onDatabase(read);
    QList<SavedItem> items = co_await std::move(reading);
    // What was read is what is saved now, written by this store or by another window.
    if (self && isOpen()) {
        // Replaced without emitting changed(): a listener that answers changed() by calling
        // items() would otherwise never stop. When the store is closed the list is empty for lack
        // of a file, so the known keys are kept.
        m_keys.clear();
        for (const SavedItem &item : std::as_const(items))
            m_keys.insert(SavedItemDatabase::keyOf(item.kind, item.id));
    }
    co_return items;
}

QCoro::Task<std::optional<SavedItem>> SavedItemStore::item(RecordKind kind, QString id)
{
    auto read = [kind, id](SavedItemDatabase &database) { return database.item(kind, id); };
    QCoro::Task<std::optional<SavedItem>> reading = onDatabase(std::move(read));
    co_return co_await std::move(reading);
}

QCoro::Task<SavedChange> SavedItemStore::save(SavedItem item)
{
    const QPointer<SavedItemStore> self(this);
    // Taken before the item is moved into the work below.
    const QString key = SavedItemDatabase::keyOf(item.kind, item.id);
    auto write = [item = std::move(item)](SavedItemDatabase &database) { return database.save(item); };
    QCoro::Task<SavedChange> writing = onDatabase(std::move(write));
    const SavedChange change = co_await std::move(writing);
    // Replacing an item leaves m_keys as it was but still emits changed(), since the item's
    // content and its place in the list may differ.
    if (self && change.isDone()) {
        m_keys.insert(key);
        emit changed();
    }
    co_return change;
}

QCoro::Task<SavedChange> SavedItemStore::remove(RecordKind kind, QString id)
{
    const QPointer<SavedItemStore> self(this);
    auto write = [kind, id](SavedItemDatabase &database) { return database.remove(kind, id); };
    QCoro::Task<SavedChange> writing = onDatabase(std::move(write));
    const SavedChange change = co_await std::move(writing);
    // Nothing to do also means the item isn't in the file, so its key goes too. If another window
    // removed it first, wasKnown is true and changed() is emitted although this call deleted
    // nothing. After a failure the item may still be saved, and its key stays.
    if (self && change.result != SavedChange::failed) {
        const bool wasKnown = m_keys.remove(SavedItemDatabase::keyOf(kind, id));
        if (change.isDone() || wasKnown)
            emit changed();
    }
    co_return change;
}

QCoro::Task<SavedChange> SavedItemStore::updateAnswer(RecordKind kind, QString id, QByteArray answer,
                                                      QDateTime answeredAt)
{
    const QPointer<SavedItemStore> self(this);
    // The answer is moved, as only the work needs it; kind and id are copied because the signal
    // uses them afterwards.
    auto update = [kind, id, answer = std::move(answer), answeredAt](SavedItemDatabase &database) {
        return database.updateAnswer(kind, id, answer, answeredAt);
    };
    QCoro::Task<SavedChange> writing = onDatabase(std::move(update));
    const SavedChange change = co_await std::move(writing);
    if (self && change.isDone())
        emit answerUpdated(kind, id);
    co_return change;
}

QCoro::Task<QList<SavedItem>> SavedItemStore::alertedItems()
{
    // These are only part of the saved items, so m_keys isn't refreshed from them as in items().
    auto read = [](SavedItemDatabase &database) { return database.alertedItems(); };
    QCoro::Task<QList<SavedItem>> reading = onDatabase(read);
    co_return co_await std::move(reading);
}

QCoro::Task<SavedChange> SavedItemStore::setSlotAlerts(RecordKind kind, QString id, bool on)
{
    const QPointer<SavedItemStore> self(this);
    auto write = [kind, id, on](SavedItemDatabase &database) { return database.setSlotAlerts(kind, id, on); };
    QCoro::Task<SavedChange> writing = onDatabase(std::move(write));
    const SavedChange change = co_await std::move(writing);
    if (self && change.isDone())
        emit alertsChanged(kind, id, on);
    co_return change;
}

QCoro::Task<SavedChange> SavedItemStore::setEarliestSlotSeen(RecordKind kind, QString id, QDateTime start)
{
    // No signal follows this write, whatever its result; the caller learns it from the returned
    // change alone.
    auto write = [kind, id, start](SavedItemDatabase &database) {
        return database.setEarliestSlotSeen(kind, id, start);
    };
    QCoro::Task<SavedChange> writing = onDatabase(std::move(write));
    co_return co_await std::move(writing);
}

} // namespace vozurive
