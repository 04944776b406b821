#pragma once

#include "core/json/JsonParse.h"
#include "core/records/RecordKind.h"
#include "core/saved/SavedAccess.h"
#include "core/saved/SavedChange.h"
#include "core/saved/SavedItem.h"
#include "core/saved/SavedItemDatabase.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QTimer>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

namespace vozurive {

// The saved doctors and locations, kept in an SQLite database of their own so that they outlive
// restarts and service outages. The database lives on a worker thread of the store's own, which
// makes every SQLite call in the order asked; the window never waits for it: reads and writes give
// their results to the awaiting coroutine on the store's thread, and whether a record is saved is
// answered at once from what the store last read. See SavedItemDatabase for how the file is opened,
// kept aside when damaged, and read only when it cannot be written. While another program holds the
// file, opening is tried again every retryIntervalMs and before each read or write. Nothing here
// throws.
class SavedItemStore : public QObject
{
    Q_OBJECT

public:
    // Longest ID, name and kept answer a saved item may have; longer ones are refused, never cut.
    // The answer's limit is the one of an answer read from the service, so a detail shown can be saved.
    static constexpr qsizetype maxIdLength = 256;
    static constexpr qsizetype maxNameLength = 1000;
    static constexpr qsizetype maxAnswerBytes = json::maxAnswerBytes;
    // How long a read or write on the worker waits for another program that holds the database for
    // a moment; then it fails with SQLite's words ("database is locked").
    static constexpr int busyTimeoutMs = 250;
    // How often opening is tried again while another program holds the file.
    static constexpr int retryIntervalMs = 2000;
    // The database layout this program writes (SQLite's user_version).
    static constexpr int schemaVersion = 1;

    // Starts opening the database at `path` on the worker: access() is `opening` until that is done
    // (then stateChanged() and changed() are emitted). Reads and writes asked meanwhile wait for it.
    explicit SavedItemStore(const QString &path, QObject *parent = nullptr);
    // Waits for the reads and writes under way (each at most busyTimeoutMs on a held file) and
    // closes the database on its thread.
    ~SavedItemStore() override;

    // The user's data folder of the program, ~/.local/share/vozurive; empty when there is none.
    static QString dataFolder();
    // saved.sqlite in dataFolder().
    static QString defaultPath();

    const QString &path() const { return m_path; }
    SavedAccess access() const { return m_state.access; }
    // Whether the saved items can be listed (written or read only).
    bool isOpen() const { return access() == SavedAccess::writable || access() == SavedAccess::readOnly; }
    // Empty unless opening had to keep a damaged file aside, the file can only be read or it could
    // not be opened; a sentence for the user.
    const QString &notice() const { return m_state.notice; }
    // Why nothing can be saved or removed, a sentence for the user; empty while saving works, and
    // while the file is opening or held by another program for a while (a write tries again then).
    const QString &savingOff() const { return m_state.savingOff; }

    // Whether the item is saved, as far as the store knows from its last read and its own writes.
    bool contains(RecordKind kind, const QString &id) const;

    // Newest saved first; of two saved at the same time, the later saved first. Rows that cannot be
    // read are skipped with a log line. Empty while the store is closed.
    QCoro::Task<QList<SavedItem>> items();
    QCoro::Task<std::optional<SavedItem>> item(RecordKind kind, QString id);

    // Inserts the item, or replaces the one of the same kind and ID (which then counts as saved
    // last); an invalid savedAt is taken as now. Failed (logged, with the reason) for an empty ID,
    // values over the limits, a time before 2000 or ahead of the clock, a file that cannot be
    // written or a write that failed. Emits changed() when done.
    QCoro::Task<SavedChange> save(SavedItem item);
    // Done (emitting changed()) when the item was saved and is removed; nothing to do when it was not
    // saved; failed (logged) when it could not be removed.
    QCoro::Task<SavedChange> remove(RecordKind kind, QString id);
    // Replaces the kept answer of a saved item with a fresh one received at `answeredAt` (now, when
    // invalid) and emits answerUpdated(); nothing to do when the item is not saved; failed when the
    // answer is over maxAnswerBytes or the write failed (logged).
    QCoro::Task<SavedChange> updateAnswer(RecordKind kind, QString id, QByteArray answer,
                                          QDateTime answeredAt);

    // The saved items whose alerts of earlier appointments are on, without their kept answers.
    QCoro::Task<QList<SavedItem>> alertedItems();
    // Turns those alerts on or off for a saved item and emits alertsChanged() when that changed
    // something; nothing to do when the item is not saved; failed (logged) when it cannot be kept.
    QCoro::Task<SavedChange> setSlotAlerts(RecordKind kind, QString id, bool on);
    // Keeps the start of the earliest free slot seen for an item whose alerts are on.
    QCoro::Task<SavedChange> setEarliestSlotSeen(RecordKind kind, QString id, QDateTime start);

signals:
    // The alerts of earlier appointments of a saved item were turned on or off.
    void alertsChanged(RecordKind kind, const QString &id, bool on);
    // The list of saved items changed (opened, an item saved, replaced or removed).
    void changed();
    // A saved item's kept answer was replaced.
    void answerUpdated(RecordKind kind, const QString &id);
    // access(), notice() or savingOff() changed.
    void stateChanged();

private:
    template<typename Result> struct Reply;

    // Runs `work` with the database on the worker, opening it first when that is still to be done
    // or to be tried again, and takes in what became of the file.
    template<typename Work>
    QCoro::Task<std::invoke_result_t<Work &, SavedItemDatabase &>> onDatabase(Work work);
    void tryOpening();
    void take(const SavedItemDatabase::State &state, std::optional<QSet<QString>> keys);

    QString m_path;
    SavedItemDatabase::State m_state;
    QSet<QString> m_keys;
    QTimer m_retry;
    std::shared_ptr<SavedItemDatabase> m_database;
    // One thread that never ends before the store: the database's.
    QThreadPool m_worker;
};

} // namespace vozurive
