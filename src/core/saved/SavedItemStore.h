#pragma once

#include "core/records/RecordKind.h"
#include "core/saved/SavedItem.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <memory>
#include <optional>

struct sqlite3;

namespace vozurive {

// The saved doctors and locations, kept in an SQLite database of their own so that they outlive
// restarts and service outages. Every write is one transaction. A file that is not this store's
// database is renamed aside, never deleted, and a new store is started in its place; a store that
// cannot be opened at all is closed and gives nothing. Nothing here throws.
class SavedItemStore : public QObject
{
    Q_OBJECT

public:
    // Longest ID, name and kept answer a saved item may have; longer ones are refused, never cut.
    static constexpr qsizetype maxIdLength = 256;
    static constexpr qsizetype maxNameLength = 1000;
    static constexpr qsizetype maxAnswerBytes = 8 * 1024 * 1024;
    // How long a write waits for another program window that holds the database for a moment.
    static constexpr int busyTimeoutMs = 2000;
    // The database layout this program writes (SQLite's user_version).
    static constexpr int schemaVersion = 1;

    // Opens (or creates, with its folder) the database at `path`. A file that cannot be opened or is
    // not this store's database (not SQLite, damaged, another layout or a newer version's) is renamed
    // to "<path>.damaged-<yyyyMMdd-HHmmss>" (with "-2", "-3"... when that name is taken) and a new,
    // empty store is created; notice() then tells the user where the old file was kept. When no new
    // file can be made either, or the file is held by another program, the store is closed: isOpen()
    // is false, reads give nothing, writes return false and notice() says why.
    explicit SavedItemStore(const QString &path, QObject *parent = nullptr);
    ~SavedItemStore() override;

    // The user's data folder of the program, ~/.local/share/vozurive; empty when there is none.
    static QString dataFolder();
    // saved.sqlite in dataFolder().
    static QString defaultPath();

    const QString &path() const { return m_path; }
    bool isOpen() const { return m_db != nullptr; }
    // Empty unless opening had to keep a damaged file aside or failed; a sentence for the user.
    const QString &notice() const { return m_notice; }

    // Newest saved first; of two saved at the same time, the later saved first. Rows that cannot be
    // read are skipped with a log line.
    QList<SavedItem> items() const;
    std::optional<SavedItem> item(RecordKind kind, const QString &id) const;
    bool contains(RecordKind kind, const QString &id) const;

    // Inserts the item, or replaces the one of the same kind and ID (which then counts as saved
    // last). An invalid savedAt is taken as now. Refuses (false, logged) an empty ID, an ID over maxIdLength
    // characters, a name over maxNameLength characters and an answer over maxAnswerBytes. Emits changed().
    bool save(const SavedItem &item);
    // True when the item was saved and is removed (emitting changed()); false when it was not saved
    // or could not be removed (logged).
    bool remove(RecordKind kind, const QString &id);
    // Replaces the kept answer of a saved item with a fresh one received at `answeredAt` (now, when
    // invalid) and emits answerUpdated(); false when the item is not saved, the answer is over
    // maxAnswerBytes or the write failed (the last two logged).
    bool updateAnswer(RecordKind kind, const QString &id, const QByteArray &answer,
                      const QDateTime &answeredAt);

signals:
    // The list of saved items changed (an item saved, replaced or removed).
    void changed();
    // A saved item's kept answer was replaced.
    void answerUpdated(RecordKind kind, const QString &id);

private:
    struct Closer
    {
        void operator()(sqlite3 *db) const noexcept;
    };

    void open();

    QString m_path;
    QString m_notice;
    std::unique_ptr<sqlite3, Closer> m_db;
};

} // namespace vozurive
