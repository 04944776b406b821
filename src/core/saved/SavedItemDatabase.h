#pragma once

#include "core/records/RecordKind.h"
#include "core/saved/SavedAccess.h"
#include "core/saved/SavedChange.h"
#include "core/saved/SavedItem.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QSet>
#include <QString>
#include <memory>
#include <optional>

struct sqlite3;

namespace vozurive {

// The SQLite database of the saved doctors and locations. It blocks while SQLite works (and while
// another program holds the file, up to a short busy timeout), so SavedItemStore runs it on a worker
// thread of its own; it is used from one thread at a time. Every write is one transaction. A file
// that is not this store's database is renamed aside, never deleted, and a new one started in its
// place; a file that this user may only read is read and never written. Nothing here throws.
class SavedItemDatabase
{
public:
    // What a caller knows of the file after a call.
    struct State
    {
        SavedAccess access = SavedAccess::opening;
        // Empty unless opening had to keep a damaged file aside, the file can only be read or could
        // not be opened; a sentence for the user.
        QString notice;
        // Why nothing can be saved, a sentence for the user; empty while saving works or is to be
        // tried again.
        QString savingOff;
        // Opening failed for a passing reason (another program holds the file) and is tried again.
        bool retrying = false;

        bool operator==(const State &) const = default;
    };

    // Nothing is opened yet: open() does that, on the thread that uses the database.
    explicit SavedItemDatabase(QString path);
    ~SavedItemDatabase();
    SavedItemDatabase(const SavedItemDatabase &) = delete;
    SavedItemDatabase &operator=(const SavedItemDatabase &) = delete;

    // Opens (or creates, with its folder) the database, unless it is open or cannot be used for good:
    // so on the first call, and again after a passing fault. A file that cannot be opened or is not
    // this store's database (not SQLite, damaged, another layout or a newer version's) is renamed to
    // "<path>.damaged-<yyyyMMdd-HHmmss>" (with "-2", "-3"... when that name is taken) and a new,
    // empty one is created; the notice tells where the old file was kept. A sound file that cannot
    // be written (read-only, another user's, in a folder this user may not write) is opened to be
    // read only. When no new file can be made either, or the file is held by another program, the
    // database is closed: reads give nothing and writes fail, saying why.
    void open();
    const State &state() const { return m_state; }
    bool isOpen() const { return m_db != nullptr; }

    // The key of each saved item (see keyOf).
    QSet<QString> keys() const;
    // Newest saved first; of two saved at the same time, the later saved first. Rows that cannot be
    // read are skipped with a log line: values this store never writes, and times of saving or of
    // the answer before 2000 or more than a day ahead of the clock.
    QList<SavedItem> items() const;
    std::optional<SavedItem> item(RecordKind kind, const QString &id) const;

    // Inserts the item, or replaces the one of the same kind and ID (which then counts as saved
    // last). An invalid savedAt is taken as now. Refuses (logged) an empty ID, an ID over
    // SavedItemStore::maxIdLength characters, a name over maxNameLength characters, an answer over
    // maxAnswerBytes and a time out of the range that is read back.
    SavedChange save(const SavedItem &item);
    // Done when the item was saved and is removed; nothing to do when it was not saved.
    SavedChange remove(RecordKind kind, const QString &id);
    // Replaces the kept answer of a saved item with a fresh one received at `answeredAt` (now, when
    // invalid); nothing to do when the item is not saved; failed when the answer is over
    // maxAnswerBytes or the write failed (logged).
    SavedChange updateAnswer(RecordKind kind, const QString &id, const QByteArray &answer,
                             const QDateTime &answeredAt);

    // The saved items with the alerts of earlier appointments on, without their kept answers.
    QList<SavedItem> alertedItems() const;
    // Turns those alerts on or off for a saved item: done when changed, nothing to do when the item
    // is not saved or already so; failed (logged) when they cannot be kept.
    SavedChange setSlotAlerts(RecordKind kind, const QString &id, bool on);
    // Keeps the start of the earliest free slot seen for an item whose alerts are on (invalid: none).
    SavedChange setEarliestSlotSeen(RecordKind kind, const QString &id, const QDateTime &start);

    // Where the alerts of the saved items at `path` are kept: "saved-alerts.sqlite" beside
    // "saved.sqlite".
    static QString alertsPathOf(const QString &path);

    // One text for a kind and an ID, unlike any other pair's.
    static QString keyOf(RecordKind kind, const QString &id);

private:
    struct Closer
    {
        void operator()(sqlite3 *db) const noexcept;
    };

    void openOnce();
    // Attaches the alerts' file to the open database (creating its table when the store is written);
    // without it the alerts are off and cannot be turned on (logged).
    void attachAlerts();
    // "SELECT" of the item columns readRow takes, from saved_items as "s" joined with the alerts.
    QByteArray selectItems(const char *answerColumn) const;
    void close(const QString &why, const QString &action, const QString &detail);
    // Why a write cannot be made, or nothing when it can.
    std::optional<QString> unwritable() const;

    QString m_path;
    State m_state;
    // SQLite's words for why the last opening failed.
    QString m_openError;
    std::unique_ptr<sqlite3, Closer> m_db;
    bool m_alerts = false;
};

} // namespace vozurive
