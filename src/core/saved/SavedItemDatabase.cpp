#include "core/saved/SavedItemDatabase.h"

#include "core/log/CustomLogger.h"
#include "core/log/SourceLocation.h"
#include "core/log/VozuriveError.h"
#include "core/saved/SavedItemStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <fcntl.h>
#include <list>
#include <sqlite3.h>
#include <unistd.h>

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {

// The one table. Its primary key keeps one item per kind and ID; seq counts saves, so that of two
// items saved at the same millisecond the later one comes first.
constexpr const char *createTable = "CREATE TABLE saved_items ("
                                    "kind TEXT NOT NULL, "
                                    "id TEXT NOT NULL, "
                                    "name TEXT NOT NULL, "
                                    "saved_at INTEGER NOT NULL, "
                                    "answer BLOB, "
                                    "answered_at INTEGER, "
                                    "seq INTEGER NOT NULL, "
                                    "PRIMARY KEY (kind, id))";

// The alerts of earlier appointments live in a file of their own beside the saved items (attached
// as "alerts"), so that the saved items' file keeps the one layout every version reads: a version
// without alerts opens it as it always did. A row there means the alerts are on for that record.
constexpr const char *createAlertsTable = "CREATE TABLE IF NOT EXISTS alerts.slot_alerts ("
                                          "kind TEXT NOT NULL, "
                                          "id TEXT NOT NULL, "
                                          "earliest_seen INTEGER, "
                                          "PRIMARY KEY (kind, id))";

// What PRAGMA table_info gives for that table: name, declared type, NOT NULL, place in the key.
struct Column
{
    const char *name;
    const char *type;
    int notNull;
    int keyPlace;
};
constexpr Column columns[] = {
    { "kind", "TEXT", 1, 1 },        { "id", "TEXT", 1, 2 },     { "name", "TEXT", 1, 0 },
    { "saved_at", "INTEGER", 1, 0 }, { "answer", "BLOB", 0, 0 }, { "answered_at", "INTEGER", 0, 0 },
    { "seq", "INTEGER", 1, 0 },
};

void logError(const QString &message, SourceLocation where = SourceLocation::current())
{
    clog().error(message, VozuriveError(message, where), where);
}

// SQLite's words for the failure `rc` of the last call on `db`. Its message when it is that call's
// (a later call that went well resets it to "not an error"), the code's own words otherwise.
QString errorText(sqlite3 *db, int rc)
{
    if (db && sqlite3_extended_errcode(db) == rc)
        return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}

QString errorText(sqlite3 *db)
{
    return db ? errorText(db, sqlite3_extended_errcode(db)) : u"out of memory"_s;
}

// The times a row may hold: none before 2000, none more than a day ahead of the clock (a clock a
// little fast meanwhile may have written one). Anything else was not written by this store.
bool isPlausible(const QDateTime &time)
{
    static const QDateTime earliest(QDate(2000, 1, 1), QTime(0, 0), Qt::UTC);
    return time.isValid() && time >= earliest && time <= QDateTime::currentDateTimeUtc().addDays(1);
}

// An ID or other text from outside, short and without control characters, for a log line.
QString quoted(const QString &text)
{
    constexpr qsizetype shown = 40;
    QString cut = text.size() > shown ? text.left(shown) + u'…' : text;
    for (QChar &c : cut) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator
            || c == QChar::ParagraphSeparator)
            c = QChar::ReplacementCharacter;
    }
    return u"\"%1\""_s.arg(cut);
}

QString described(RecordKind kind, const QString &id)
{
    return u"the %1 %2"_s.arg(toString(kind), quoted(id));
}

bool isKnown(RecordKind kind)
{
    return kind == RecordKind::doctor || kind == RecordKind::location;
}

struct CloseDatabase
{
    void operator()(sqlite3 *db) const noexcept { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, CloseDatabase>;

// A prepared statement, finalised when it goes. Bound texts and bytes are kept alive by the
// statement itself, so SQLite need not copy them.
class Statement
{
public:
    Statement(sqlite3 *db, const char *sql)
    {
        m_rc = sqlite3_prepare_v2(db, sql, -1, &m_statement, nullptr);
        if (m_rc == SQLITE_OK && !m_statement)
            m_rc = SQLITE_MISUSE;
    }
    ~Statement() { sqlite3_finalize(m_statement); }
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    // The result of the last call: SQLITE_OK after preparing and binding, SQLITE_ROW or SQLITE_DONE
    // after stepping, or the first error met.
    int resultCode() const { return m_rc; }
    bool failed() const { return m_rc != SQLITE_OK && m_rc != SQLITE_ROW && m_rc != SQLITE_DONE; }

    void bind(int index, const QString &text)
    {
        const QByteArray &utf8 = m_kept.emplace_back(text.toUtf8());
        bound(sqlite3_bind_text64(m_statement, index, utf8.constData(), sqlite3_uint64(utf8.size()),
                                  SQLITE_STATIC, SQLITE_UTF8));
    }
    void bind(int index, qint64 number) { bound(sqlite3_bind_int64(m_statement, index, number)); }
    void bindBytes(int index, const QByteArray &bytes)
    {
        if (bytes.isEmpty()) {
            bound(sqlite3_bind_zeroblob(m_statement, index, 0));
            return;
        }
        const QByteArray &kept = m_kept.emplace_back(bytes);
        bound(sqlite3_bind_blob64(m_statement, index, kept.constData(), sqlite3_uint64(kept.size()),
                                  SQLITE_STATIC));
    }
    // Milliseconds since 1970 in UTC, or NULL for an invalid time.
    void bindTime(int index, const QDateTime &time)
    {
        if (time.isValid())
            bind(index, qint64(time.toMSecsSinceEpoch()));
        else
            bound(sqlite3_bind_null(m_statement, index));
    }

    // Steps to the next row: true when there is one; false at the end and on an error.
    bool next()
    {
        if (failed())
            return false;
        m_rc = sqlite3_step(m_statement);
        return m_rc == SQLITE_ROW;
    }
    // Steps to the end; true when it got there without an error.
    bool run()
    {
        while (next()) { }
        return m_rc == SQLITE_DONE;
    }

    int type(int column) const { return sqlite3_column_type(m_statement, column); }
    qint64 number(int column) const { return sqlite3_column_int64(m_statement, column); }
    // The column's text when it is text of valid UTF-8 and at most maxLength UTF-16 units long.
    std::optional<QString> text(int column, qsizetype maxLength) const
    {
        if (type(column) != SQLITE_TEXT)
            return std::nullopt;
        const auto *data = reinterpret_cast<const char *>(sqlite3_column_text(m_statement, column));
        const int bytes = sqlite3_column_bytes(m_statement, column);
        // A UTF-16 unit takes at most three bytes of UTF-8.
        if (!data || bytes > maxLength * 3)
            return std::nullopt;
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        QString decoded = decoder.decode(QByteArrayView(data, bytes));
        if (decoder.hasError() || decoded.size() > maxLength)
            return std::nullopt;
        return decoded;
    }
    // The column's bytes when it is a blob (or NULL, read as none) of at most maxBytes.
    std::optional<QByteArray> bytes(int column, qsizetype maxBytes) const
    {
        if (type(column) == SQLITE_NULL)
            return QByteArray();
        if (type(column) != SQLITE_BLOB)
            return std::nullopt;
        const void *data = sqlite3_column_blob(m_statement, column);
        const int size = sqlite3_column_bytes(m_statement, column);
        if (size > maxBytes)
            return std::nullopt;
        return size == 0 ? QByteArray() : QByteArray(static_cast<const char *>(data), size);
    }

private:
    void bound(int rc)
    {
        if (rc != SQLITE_OK && !failed())
            m_rc = rc;
    }

    sqlite3_stmt *m_statement = nullptr;
    int m_rc = SQLITE_OK;
    std::list<QByteArray> m_kept;
};

// BEGIN IMMEDIATE (a write) or BEGIN (a read) on construction; rolled back on leaving unless
// committed.
class Transaction
{
public:
    enum Kind { write, read };
    explicit Transaction(sqlite3 *db, Kind kind = write)
        : m_db(db)
        , m_rc(sqlite3_exec(db, kind == write ? "BEGIN IMMEDIATE" : "BEGIN", nullptr, nullptr, nullptr))
    { }
    ~Transaction()
    {
        // A failed COMMIT may have ended the transaction already; roll back only one still open.
        if (m_rc == SQLITE_OK && !sqlite3_get_autocommit(m_db))
            sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
    }
    Transaction(const Transaction &) = delete;
    Transaction &operator=(const Transaction &) = delete;

    bool begun() const { return m_rc == SQLITE_OK; }
    // The result of BEGIN, then of COMMIT.
    int resultCode() const { return m_rc; }
    bool commit()
    {
        m_rc = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr);
        return m_rc == SQLITE_OK;
    }

private:
    sqlite3 *m_db;
    int m_rc;
};

// What came of opening one file as the store's database.
struct Opening
{
    enum Verdict {
        usable, // the store's database, or a new one
        readable, // the store's database, which this user may only read
        unusable, // something else: to be kept aside
        unavailable, // nothing to keep aside, or a passing fault such as a lock held elsewhere
    };
    Verdict verdict = unavailable;
    Database db;
    // Why, in words for the user ("it is damaged").
    QString reason;
    // The technical detail, for the log.
    QString detail;
    // A newer version wrote it.
    bool newer = false;
    // Another program holds a lock on it.
    bool heldElsewhere = false;
};

Opening usable(Database db, bool readOnly)
{
    return { readOnly ? Opening::readable : Opening::usable, std::move(db), {}, {}, false };
}

Opening unusable(const QString &reason, const QString &detail, bool newer = false)
{
    return { Opening::unusable, nullptr, reason, detail, newer };
}

Opening unavailable(const QString &reason, const QString &detail)
{
    return { Opening::unavailable, nullptr, reason, detail, false };
}

// A failure of SQLite while looking at an existing file: a passing one (a lock, memory, a full disk)
// or one of access (the file or its journal may not be read or written) says nothing about the
// file; anything else makes it unusable.
Opening failedWith(int rc, sqlite3 *db)
{
    const QString detail = errorText(db, rc);
    switch (rc & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED: {
        Opening held = unavailable(u"it is in use by another program"_s, detail);
        held.heldElsewhere = true;
        return held;
    }
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
    case SQLITE_FULL:
    case SQLITE_IOERR:
        return unavailable(u"it could not be read just now"_s, detail);
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        return unavailable(u"you may not open it"_s, detail);
    case SQLITE_NOTADB:
        return unusable(u"it is not a database"_s, detail);
    case SQLITE_CORRUPT:
        return unusable(u"it is damaged"_s, detail);
    default:
        return unusable(u"it could not be read"_s, detail);
    }
}

// Whether the database holds exactly the store's table (and the index of its key) and nothing else.
bool hasStoreLayout(sqlite3 *db)
{
    Statement objects(db, "SELECT type, name FROM sqlite_master");
    int found = 0;
    while (objects.next()) {
        const QString type = objects.text(0, 16).value_or(QString());
        const QString name = objects.text(1, 64).value_or(QString());
        if (!(type == u"table"_s && name == u"saved_items"_s)
            && !(type == u"index"_s && name == u"sqlite_autoindex_saved_items_1"_s))
            return false;
        ++found;
    }
    if (objects.resultCode() != SQLITE_DONE || found != 2)
        return false;

    Statement info(db, "PRAGMA table_info(saved_items)");
    qsizetype index = 0;
    while (info.next()) {
        if (index >= qsizetype(std::size(columns)))
            return false;
        const Column &expected = columns[index++];
        if (info.text(1, 64) != QString::fromLatin1(expected.name)
            || info.text(2, 64) != QString::fromLatin1(expected.type) || info.number(3) != expected.notNull
            || info.number(5) != expected.keyPlace)
            return false;
    }
    return info.resultCode() == SQLITE_DONE && index == qsizetype(std::size(columns));
}

// The first column of the first row of a query that gives one number; the result code otherwise.
std::optional<qint64> numberOf(sqlite3 *db, const char *sql, int &rc)
{
    Statement query(db, sql);
    if (!query.next()) {
        rc = query.resultCode() == SQLITE_DONE ? SQLITE_CORRUPT : query.resultCode();
        return std::nullopt;
    }
    return query.number(0);
}

// What PRAGMA quick_check finds wrong: nothing when the file is sound, otherwise its first finding;
// the result code when the check could not run.
std::optional<QString> quickCheck(sqlite3 *db, int &rc)
{
    Statement check(db, "PRAGMA quick_check");
    QStringList findings;
    while (check.next())
        findings.append(check.text(0, 1000).value_or(u"an unreadable finding"_s));
    if (check.resultCode() != SQLITE_DONE) {
        rc = check.resultCode();
        return std::nullopt;
    }
    return findings == QStringList { u"ok"_s } ? QString() : findings.value(0, u"no findings"_s);
}

// Whether this process may write in the folder, as its effective user and capabilities.
bool mayWriteIn(const QString &folder)
{
    return faccessat(AT_FDCWD, QFile::encodeName(folder).constData(), W_OK | X_OK, AT_EACCESS) == 0;
}

// Opens the file at `path` (creating it when missing) and checks that it is the store's database,
// creating the table in a new, empty one. A file that cannot be written, or lies in a folder where
// SQLite cannot write its journal, is opened to be read only.
Opening openDatabase(const QString &path)
{
    const bool existed = QFileInfo::exists(path);
    const int mode = mayWriteIn(QFileInfo(path).absolutePath()) ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                                : SQLITE_OPEN_READONLY;
    sqlite3 *opened = nullptr;
    // SQLite opens a file it may not write to be read only.
    const int openRc = sqlite3_open_v2(QFile::encodeName(path).constData(), &opened, mode, nullptr);
    Database db(opened);
    if (openRc != SQLITE_OK) {
        if (!existed)
            return unavailable(u"it could not be created"_s, errorText(db.get(), openRc));
        return failedWith(openRc, db.get());
    }
    sqlite3_extended_result_codes(db.get(), 1);
    sqlite3_busy_timeout(db.get(), SavedItemStore::busyTimeoutMs);
    // The file comes from disk: nothing in it may run functions or change the schema behind us.
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db.get(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    const bool readOnly = sqlite3_db_readonly(db.get(), "main") != 0;

    int rc = SQLITE_OK;
    const std::optional<QString> finding = quickCheck(db.get(), rc);
    if (!finding)
        return failedWith(rc, db.get());
    if (!finding->isEmpty())
        return unusable(u"it is damaged"_s, *finding);

    // Looked at and set up in one write transaction, so that two windows starting at once do not
    // both create the table.
    Transaction transaction(db.get(), readOnly ? Transaction::read : Transaction::write);
    if (!transaction.begun())
        return failedWith(transaction.resultCode(), db.get());
    const std::optional<qint64> userVersion = numberOf(db.get(), "PRAGMA user_version", rc);
    const std::optional<qint64> objects =
        userVersion ? numberOf(db.get(), "SELECT count(*) FROM sqlite_master", rc) : std::nullopt;
    if (!objects)
        return failedWith(rc, db.get());

    if (*userVersion == 0 && *objects == 0) {
        if (readOnly)
            return unavailable(u"it can only be read, and it holds nothing yet"_s, u"read-only and empty"_s);
        if (sqlite3_exec(db.get(), createTable, nullptr, nullptr, nullptr) != SQLITE_OK
            || sqlite3_exec(db.get(), "PRAGMA user_version = 1", nullptr, nullptr, nullptr) != SQLITE_OK
            || !transaction.commit())
            return unavailable(u"it could not be set up"_s, errorText(db.get()));
        return usable(std::move(db), false);
    }
    if (*userVersion > SavedItemStore::schemaVersion)
        return unusable(u"it was written by a newer version of Vozurive"_s,
                        u"user_version "_s + QString::number(*userVersion), true);
    if (*userVersion != SavedItemStore::schemaVersion || !hasStoreLayout(db.get()))
        return unusable(u"it holds other data than saved items"_s,
                        u"user_version "_s + QString::number(*userVersion) + u" and another layout"_s);
    if (!transaction.commit())
        return failedWith(transaction.resultCode(), db.get());
    return usable(std::move(db), readOnly);
}

// The files SQLite keeps beside a database while it is written; they belong to it.
const QString companions[] = { u"-journal"_s, u"-wal"_s, u"-shm"_s };

bool isTaken(const QString &path)
{
    if (QFileInfo(path).exists() || QFileInfo(path).isSymLink())
        return true;
    for (const QString &suffix : companions) {
        if (QFileInfo::exists(path + suffix))
            return true;
    }
    return false;
}

// Renames the file (with its companions) to "<path>.damaged-<yyyyMMdd-HHmmss>", adding "-2", "-3"...
// while that name is taken. Returns the new name, or why it could not be moved.
struct Kept
{
    QString path;
    QString error;
};

Kept keepAside(const QString &path)
{
    const QString base = path + u".damaged-"_s + QDateTime::currentDateTime().toString(u"yyyyMMdd-HHmmss"_s);
    QString aside = base;
    for (int counter = 2; isTaken(aside); ++counter) {
        if (counter > 1000)
            return { {}, u"no free name was found beside it"_s };
        aside = base + u'-' + QString::number(counter);
    }
    QFile file(path);
    if (!file.rename(aside))
        return { {}, file.errorString() };
    for (const QString &suffix : companions) {
        QFile companion(path + suffix);
        if (companion.exists() && !companion.rename(aside + suffix))
            return { {},
                     u"its "_s + suffix.mid(1) + u" file could not be moved: "_s + companion.errorString() };
    }
    return { aside, {} };
}

// Milliseconds since 1970 as a UTC time; invalid when out of QDateTime's range.
QDateTime timeOf(qint64 milliseconds)
{
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

// Whether a row that is skipped is told in the log.
enum class Skipped { logged, quiet };

// One row of the table's columns (and its rowid), or none (logged, unless asked not to) when a value
// is not one this store writes.
std::optional<SavedItem> readRow(const Statement &row, const QString &path, Skipped skipped = Skipped::logged)
{
    QString bad;
    SavedItem item;
    const std::optional<QString> kindText = row.text(0, 16);
    const std::optional<RecordKind> kind = kindText ? recordKindOf(*kindText) : std::nullopt;
    const std::optional<QString> id = row.text(1, SavedItemStore::maxIdLength);
    const std::optional<QString> name = row.text(2, SavedItemStore::maxNameLength);
    const std::optional<QByteArray> answer = row.bytes(4, SavedItemStore::maxAnswerBytes);
    if (!kind)
        bad = u"its kind"_s;
    else if (!id || id->isEmpty())
        bad = u"its ID"_s;
    else if (!name)
        bad = u"its name"_s;
    else if (row.type(3) != SQLITE_INTEGER || !isPlausible(item.savedAt = timeOf(row.number(3))))
        bad = u"its time of saving"_s;
    else if (!answer)
        bad = u"its kept answer"_s;
    else if (row.type(5) == SQLITE_INTEGER ? !isPlausible(item.answeredAt = timeOf(row.number(5)))
                                           : row.type(5) != SQLITE_NULL)
        bad = u"the time of its answer"_s;
    if (!bad.isEmpty()) {
        if (skipped == Skipped::quiet)
            return std::nullopt;
        logError(u"Saved items: skipping row "_s + QString::number(row.number(6)) + u" of "_s + path + u": "_s
                 + bad + u" cannot be read"_s);
        return std::nullopt;
    }
    item.kind = *kind;
    item.id = *id;
    item.name = *name;
    item.answer = *answer;
    item.earlierSlotAlerts = row.type(7) == SQLITE_INTEGER && row.number(7) != 0;
    // A time of the earliest slot that cannot be read is one not seen yet: the next check sets it.
    if (item.earlierSlotAlerts && row.type(8) == SQLITE_INTEGER) {
        const QDateTime seen = timeOf(row.number(8));
        if (seen.isValid() && seen.date().year() >= 2000)
            item.earliestSlotSeen = seen;
    }
    return item;
}

// Runs the prepared statement in a write transaction of its own, and then `also` in the same one
// when given: done when the first changed a row, nothing to do when it changed none (and nothing was
// written), failed with SQLite's words for the call that failed.
SavedChange runWrite(sqlite3 *db, Statement &statement, Statement *also = nullptr)
{
    Transaction transaction(db);
    if (!transaction.begun())
        return { SavedChange::failed, errorText(db, transaction.resultCode()) };
    if (!statement.run())
        return { SavedChange::failed, errorText(db, statement.resultCode()) };
    if (sqlite3_changes(db) == 0)
        return { SavedChange::nothingToDo, {} };
    if (also && !also->run())
        return { SavedChange::failed, errorText(db, also->resultCode()) };
    if (!transaction.commit())
        return { SavedChange::failed, errorText(db, transaction.resultCode()) };
    return { SavedChange::done, {} };
}

} // namespace

void SavedItemDatabase::Closer::operator()(sqlite3 *db) const noexcept
{
    sqlite3_close_v2(db);
}

SavedItemDatabase::SavedItemDatabase(QString path)
    : m_path(std::move(path))
{ }

SavedItemDatabase::~SavedItemDatabase() = default;

QString SavedItemDatabase::keyOf(RecordKind kind, const QString &id)
{
    // A kind's name holds no colon, so the first colon ends it.
    return toString(kind) + u':' + id;
}

void SavedItemDatabase::open()
{
    if (m_db || (m_state.access != SavedAccess::opening && !m_state.retrying))
        return;
    try {
        openOnce();
    } catch (const std::exception &error) {
        m_db.reset();
        const QString notice = u"Saved doctors and locations are not available: "_s
            + QString::fromUtf8(error.what()) + u". Restart Vozurive to try again."_s;
        m_state = { SavedAccess::closed, notice, notice, false };
        clog().error(u"Saved items: "_s + m_path + u" could not be opened: "_s, error);
    }
}

void SavedItemDatabase::close(const QString &why, const QString &action, const QString &detail)
{
    const QString notice = u"Saved doctors and locations are not available: "_s + why + u". "_s + action;
    // Tried again while another program holds the file: said once, not at every try.
    if (notice != m_state.notice)
        logError(u"Saved items: the store is closed: "_s + notice + u" ("_s + detail + u")"_s);
    m_state = { SavedAccess::closed, notice, notice, false };
}

void SavedItemDatabase::openOnce()
{
    if (m_path.isEmpty()) {
        close(u"there is no folder to keep them in"_s,
              u"Make sure your home folder exists and can be written, then restart Vozurive."_s,
              u"no path"_s);
        return;
    }
    const QString folder = QDir::toNativeSeparators(QFileInfo(m_path).absolutePath());
    const QString checkFolder =
        u"Make sure you may write to the folder "_s + folder + u", then restart Vozurive."_s;
    if (!QDir().mkpath(QFileInfo(m_path).absolutePath())) {
        close(u"the folder "_s + folder + u" could not be created"_s,
              u"Make sure "_s + folder + u" is a folder you may write to, then restart Vozurive."_s,
              u"mkpath failed"_s);
        return;
    }

    const QString fileName = QDir::toNativeSeparators(m_path);
    const bool existed = QFileInfo::exists(m_path);
    Opening first = openDatabase(m_path);
    if (first.verdict == Opening::usable) {
        if (m_state.retrying)
            clog().info(u"Saved items: "_s + fileName + u" is free again and open"_s);
        m_db.reset(first.db.release());
        m_state = { SavedAccess::writable, {}, {}, false };
        attachAlerts();
        return;
    }
    if (first.verdict == Opening::readable) {
        m_db.reset(first.db.release());
        const QString notice = u"Saving is off: the file of your saved doctors and locations, "_s + fileName
            + u", can only be read (it may belong to another user, for example after Vozurive was run "
              u"with sudo). The saved list is shown as it is. To save again, make the file and its "
              u"folder yours and writable, then restart Vozurive."_s;
        m_state = { SavedAccess::readOnly, notice, u"Saving is off: "_s + fileName + u" can only be read."_s,
                    false };
        clog().info(u"Saved items: "_s + fileName + u" can only be read; saving is off"_s);
        attachAlerts();
        return;
    }
    const QString file = u"the file "_s + fileName + u" could not be used because "_s;
    if (first.verdict == Opening::unavailable && !existed) {
        close(u"the file "_s + fileName + u" could not be created"_s, checkFolder, first.detail);
        return;
    }
    if (first.verdict == Opening::unavailable && first.heldElsewhere) {
        const QString notice = u"Saved doctors and locations are not available yet: the file "_s + fileName
            + u" is in use by another program. Vozurive tries again in a moment, and whenever you save."_s;
        if (notice != m_state.notice)
            logError(u"Saved items: "_s + fileName + u" is held by another program ("_s + first.detail
                     + u"); trying again"_s);
        // What a write says meanwhile: SQLite's words for the lock.
        m_state = { SavedAccess::closed, notice, {}, true };
        m_openError = first.detail;
        return;
    }
    if (first.verdict == Opening::unavailable) {
        close(file + first.reason, checkFolder, first.detail);
        return;
    }

    const Kept kept = keepAside(m_path);
    if (kept.path.isEmpty()) {
        close(file + first.reason + u", and it could not be moved aside ("_s + kept.error + u')', checkFolder,
              first.detail);
        return;
    }
    const QString keptName = QDir::toNativeSeparators(kept.path);
    Opening second = openDatabase(m_path);
    if (second.verdict != Opening::usable) {
        close(file + first.reason + u"; it was kept as "_s + keptName
                  + u", but no new file could be made in its place because "_s + second.reason,
              checkFolder, second.detail);
        return;
    }
    m_db.reset(second.db.release());
    const QString action = first.newer
        ? u"To see those items again, rename the kept file back to "_s + QFileInfo(m_path).fileName()
            + u" while Vozurive is closed, and use the newer version."_s
        : u"Nothing was deleted: keep that file to recover the items from it, or delete it when you no "
          u"longer need it."_s;
    m_state.access = SavedAccess::writable;
    m_state.notice = u"The file of your saved doctors and locations could not be used because "_s
        + first.reason + u", so a new, empty list was started. The old file was kept unchanged as "_s
        + keptName + u". "_s + action;
    m_state.savingOff.clear();
    m_state.retrying = false;
    logError(u"Saved items: "_s + fileName + u" could not be used ("_s + first.detail
             + u"); it was kept as "_s + keptName + u" and a new store was created"_s);
    attachAlerts();
}

QString SavedItemDatabase::alertsPathOf(const QString &path)
{
    const QFileInfo file(path);
    if (file.suffix().isEmpty())
        return path + u"-alerts"_s;
    return file.path() + u'/' + file.completeBaseName() + u"-alerts."_s + file.suffix();
}

void SavedItemDatabase::attachAlerts()
{
    m_alerts = false;
    const QString alertsPath = alertsPathOf(m_path);
    const bool writable = m_state.access == SavedAccess::writable;
    // A store that is only read makes no file; one that is there is read as it is.
    if (!writable && !QFileInfo::exists(alertsPath))
        return;
    Statement attach(m_db.get(), "ATTACH DATABASE ?1 AS alerts");
    attach.bind(1, alertsPath);
    if (!attach.run()) {
        logError(u"Saved items: the alerts of earlier appointments cannot be kept: "_s + alertsPath
                 + u" could not be opened ("_s + errorText(m_db.get(), attach.resultCode()) + u')');
        return;
    }
    if (writable && sqlite3_exec(m_db.get(), createAlertsTable, nullptr, nullptr, nullptr) != SQLITE_OK) {
        logError(u"Saved items: the alerts of earlier appointments cannot be kept: "_s + alertsPath + u": "_s
                 + errorText(m_db.get()));
        sqlite3_exec(m_db.get(), "DETACH DATABASE alerts", nullptr, nullptr, nullptr);
        return;
    }
    m_alerts = true;
}

QByteArray SavedItemDatabase::selectItems(const char *answerColumn) const
{
    const QByteArray alertColumns = m_alerts ? "a.kind IS NOT NULL, a.earliest_seen" : "0, NULL";
    QByteArray select = "SELECT s.kind, s.id, s.name, s.saved_at, " + QByteArray(answerColumn)
        + ", s.answered_at, s.rowid, " + alertColumns + " FROM saved_items s";
    if (m_alerts)
        select += " LEFT JOIN alerts.slot_alerts a ON a.kind = s.kind AND a.id = s.id";
    return select;
}

QList<SavedItem> SavedItemDatabase::alertedItems() const
{
    if (!m_db || !m_alerts)
        return {};
    const QByteArray select = selectItems("NULL") + " WHERE a.kind IS NOT NULL ORDER BY s.saved_at DESC";
    Statement rows(m_db.get(), select.constData());
    QList<SavedItem> items;
    while (rows.next()) {
        if (std::optional<SavedItem> item = readRow(rows, m_path, Skipped::quiet))
            items.append(std::move(*item));
    }
    if (rows.resultCode() != SQLITE_DONE)
        logError(u"Saved items: the alerts could not be read from "_s + alertsPathOf(m_path) + u": "_s
                 + errorText(m_db.get(), rows.resultCode()));
    return items;
}

SavedChange SavedItemDatabase::setSlotAlerts(RecordKind kind, const QString &id, bool on)
{
    if (!isKnown(kind) || id.isEmpty() || id.size() > SavedItemStore::maxIdLength)
        return { SavedChange::nothingToDo, {} };
    const auto failed = [&](const QString &why) {
        logError(u"Saved items: the alerts of earlier appointments for "_s + described(kind, id)
                 + u" could not be "_s + (on ? u"turned on: "_s : u"turned off: "_s) + why);
        return SavedChange { SavedChange::failed, why };
    };
    if (const std::optional<QString> why = unwritable())
        return failed(*why);
    if (!m_alerts)
        return failed(u"the file "_s + QDir::toNativeSeparators(alertsPathOf(m_path)) + u" cannot be used"_s);
    // Only a saved record gets alerts; the earliest slot starts unseen.
    Statement change(m_db.get(),
                     on ? "INSERT OR IGNORE INTO alerts.slot_alerts (kind, id) "
                          "SELECT kind, id FROM saved_items WHERE kind = ?1 AND id = ?2"
                        : "DELETE FROM alerts.slot_alerts WHERE kind = ?1 AND id = ?2");
    change.bind(1, toString(kind));
    change.bind(2, id);
    const SavedChange result = runWrite(m_db.get(), change);
    return result.result == SavedChange::failed ? failed(result.error) : result;
}

SavedChange SavedItemDatabase::setEarliestSlotSeen(RecordKind kind, const QString &id, const QDateTime &start)
{
    if (!m_alerts || !isKnown(kind) || id.isEmpty() || id.size() > SavedItemStore::maxIdLength)
        return { SavedChange::nothingToDo, {} };
    if (const std::optional<QString> why = unwritable())
        return { SavedChange::failed, *why };
    Statement update(m_db.get(),
                     "UPDATE alerts.slot_alerts SET earliest_seen = ?1 WHERE kind = ?2 AND id = ?3");
    update.bindTime(1, start);
    update.bind(2, toString(kind));
    update.bind(3, id);
    const SavedChange result = runWrite(m_db.get(), update);
    if (result.result == SavedChange::failed)
        logError(u"Saved items: the earliest slot seen for "_s + described(kind, id)
                 + u" could not be kept: "_s + result.error);
    return result;
}

std::optional<QString> SavedItemDatabase::unwritable() const
{
    if (m_state.retrying)
        return m_openError;
    if (!m_db || m_state.access != SavedAccess::writable)
        return m_state.savingOff.isEmpty() ? u"the file is not open"_s : m_state.savingOff;
    return std::nullopt;
}

QSet<QString> SavedItemDatabase::keys() const
{
    // The rows the list shows; those it skips are told when the list is read.
    QSet<QString> keys;
    if (!m_db)
        return keys;
    Statement rows(m_db.get(),
                   "SELECT kind, id, name, saved_at, NULL, answered_at, rowid, 0, NULL "
                   "FROM saved_items");
    while (rows.next()) {
        if (std::optional<SavedItem> item = readRow(rows, m_path, Skipped::quiet))
            keys.insert(keyOf(item->kind, item->id));
    }
    if (rows.resultCode() != SQLITE_DONE)
        logError(u"Saved items: the list could not be read from "_s + m_path + u": "_s
                 + errorText(m_db.get(), rows.resultCode()));
    return keys;
}

QList<SavedItem> SavedItemDatabase::items() const
{
    if (!m_db)
        return {};
    const QByteArray select = selectItems("s.answer") + " ORDER BY s.saved_at DESC, s.seq DESC";
    Statement rows(m_db.get(), select.constData());
    QList<SavedItem> items;
    while (rows.next()) {
        if (std::optional<SavedItem> item = readRow(rows, m_path))
            items.append(std::move(*item));
    }
    if (rows.resultCode() != SQLITE_DONE) {
        logError(u"Saved items: the list could not be read from "_s + m_path + u": "_s
                 + errorText(m_db.get(), rows.resultCode()));
        return {};
    }
    return items;
}

std::optional<SavedItem> SavedItemDatabase::item(RecordKind kind, const QString &id) const
{
    if (!m_db || !isKnown(kind) || id.isEmpty() || id.size() > SavedItemStore::maxIdLength)
        return std::nullopt;
    const QByteArray select = selectItems("s.answer") + " WHERE s.kind = ?1 AND s.id = ?2";
    Statement row(m_db.get(), select.constData());
    row.bind(1, toString(kind));
    row.bind(2, id);
    if (row.next())
        return readRow(row, m_path);
    if (row.resultCode() != SQLITE_DONE)
        logError(u"Saved items: "_s + described(kind, id) + u" could not be read from "_s + m_path + u": "_s
                 + errorText(m_db.get(), row.resultCode()));
    return std::nullopt;
}

SavedChange SavedItemDatabase::save(const SavedItem &item)
{
    const auto refused = [&](const QString &why) {
        logError(u"Saved items: not saving "_s
                 + (isKnown(item.kind) ? described(item.kind, item.id) : quoted(item.id)) + u" in "_s + m_path
                 + u": "_s + why);
        return SavedChange { SavedChange::failed, why };
    };
    if (!isKnown(item.kind))
        return refused(u"its kind is neither doctor nor location"_s);
    if (item.id.isEmpty())
        return refused(u"its ID is empty"_s);
    if (item.id.size() > SavedItemStore::maxIdLength)
        return refused(u"its ID is longer than "_s + QString::number(SavedItemStore::maxIdLength)
                       + u" characters"_s);
    if (item.name.size() > SavedItemStore::maxNameLength)
        return refused(u"its name is longer than "_s + QString::number(SavedItemStore::maxNameLength)
                       + u" characters"_s);
    if (item.answer.size() > SavedItemStore::maxAnswerBytes)
        return refused(u"its answer is larger than "_s + QString::number(SavedItemStore::maxAnswerBytes)
                       + u" bytes"_s);
    const QDateTime savedAt = item.savedAt.isValid() ? item.savedAt : QDateTime::currentDateTimeUtc();
    // Written only as it would be read back.
    if (!isPlausible(savedAt) || (item.answeredAt.isValid() && !isPlausible(item.answeredAt)))
        return refused(u"its time is before 2000 or more than a day ahead of the clock"_s);
    if (const std::optional<QString> why = unwritable())
        return refused(*why);

    Statement insert(
        m_db.get(),
        "INSERT OR REPLACE INTO saved_items (kind, id, name, saved_at, answer, answered_at, seq) "
        "VALUES (?1, ?2, ?3, ?4, ?5, ?6, (SELECT coalesce(max(seq), 0) + 1 FROM saved_items))");
    insert.bind(1, toString(item.kind));
    insert.bind(2, item.id);
    insert.bind(3, item.name);
    insert.bindTime(4, savedAt);
    insert.bindBytes(5, item.answer);
    insert.bindTime(6, item.answeredAt);
    const SavedChange change = runWrite(m_db.get(), insert);
    return change.result == SavedChange::failed ? refused(change.error) : change;
}

SavedChange SavedItemDatabase::remove(RecordKind kind, const QString &id)
{
    if (!isKnown(kind) || id.isEmpty() || id.size() > SavedItemStore::maxIdLength)
        return { SavedChange::nothingToDo, {} };
    const auto failed = [&](const QString &why) {
        logError(u"Saved items: "_s + described(kind, id) + u" could not be removed from "_s + m_path
                 + u": "_s + why);
        return SavedChange { SavedChange::failed, why };
    };
    if (const std::optional<QString> why = unwritable())
        return failed(*why);
    Statement erase(m_db.get(), "DELETE FROM saved_items WHERE kind = ?1 AND id = ?2");
    erase.bind(1, toString(kind));
    erase.bind(2, id);
    std::optional<Statement> eraseAlert;
    if (m_alerts) {
        eraseAlert.emplace(m_db.get(), "DELETE FROM alerts.slot_alerts WHERE kind = ?1 AND id = ?2");
        eraseAlert->bind(1, toString(kind));
        eraseAlert->bind(2, id);
    }
    const SavedChange change = runWrite(m_db.get(), erase, eraseAlert ? &*eraseAlert : nullptr);
    return change.result == SavedChange::failed ? failed(change.error) : change;
}

SavedChange SavedItemDatabase::updateAnswer(RecordKind kind, const QString &id, const QByteArray &answer,
                                            const QDateTime &answeredAt)
{
    if (!isKnown(kind) || id.isEmpty() || id.size() > SavedItemStore::maxIdLength)
        return { SavedChange::nothingToDo, {} };
    const auto failed = [&](const QString &why) {
        logError(u"Saved items: not keeping the answer for "_s + described(kind, id) + u" in "_s + m_path
                 + u": "_s + why);
        return SavedChange { SavedChange::failed, why };
    };
    if (answer.size() > SavedItemStore::maxAnswerBytes)
        return failed(u"it is larger than "_s + QString::number(SavedItemStore::maxAnswerBytes)
                      + u" bytes"_s);
    if (const std::optional<QString> why = unwritable())
        return failed(*why);
    Statement update(m_db.get(),
                     "UPDATE saved_items SET answer = ?1, answered_at = ?2 WHERE kind = ?3 AND id = ?4");
    update.bindBytes(1, answer);
    update.bindTime(2, answeredAt.isValid() ? answeredAt : QDateTime::currentDateTimeUtc());
    update.bind(3, toString(kind));
    update.bind(4, id);
    const SavedChange change = runWrite(m_db.get(), update);
    return change.result == SavedChange::failed ? failed(change.error) : change;
}

} // namespace vozurive
