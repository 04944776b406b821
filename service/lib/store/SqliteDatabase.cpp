/*
 * Wraps an SQLite connection and its prepared statements in objects that release them, and turns
 * SQLite's error codes into DatabaseError. A statement is prepared, bound from index 1, then
 * either run() once for its effect or stepped row by row, read by columns from 0 and reset() for
 * the next use. The bind methods return the statement so that calls can be chained.
 */
#include "store/SqliteDatabase.h"

#include <sqlite3.h>

namespace vozurive::service {

SqliteDatabase::SqliteDatabase(const std::string &path, Mode mode)
{
    const int flags =
        mode == Mode::readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
    // SQLITE_OPEN_NOMUTEX leaves out the lock around the connection, so two threads must not use
    // it at the same time.
    if (sqlite3_open_v2(path.c_str(), &m_db, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails. It holds the message and
        // still has to be closed, in this order.
        const std::string message = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        sqlite3_close(m_db);
        m_db = nullptr;
        throw DatabaseError("cannot open database " + path + ": " + message);
    }
}

SqliteDatabase::~SqliteDatabase()
{
    close();
}

// An INSERT OR IGNORE that was skipped counts as 0 rows, which is how DatasetWriter notices a
// taken ID.
int64_t SqliteDatabase::changes() const
{
    return sqlite3_changes64(m_db);
}

int64_t SqliteDatabase::lastInsertRowId() const
{
    return sqlite3_last_insert_rowid(m_db);
}

void SqliteDatabase::close()
{
    // A statement still open keeps the connection until it is finalized.
    sqlite3_close_v2(m_db);
    // Makes a second call harmless, such as the destructor's after an explicit close().
    m_db = nullptr;
}

// SQLite calls the handler about every 10000 steps of its virtual machine, and a result of 1
// aborts the running statement with an error. The handler keeps `this`, so the object has to stay
// at its address while the connection is open.
void SqliteDatabase::interruptOn(std::stop_token stop)
{
    m_stop = std::move(stop);
    sqlite3_progress_handler(
        m_db, 10000,
        [](void *db) { return static_cast<SqliteDatabase *>(db)->m_stop.stop_requested() ? 1 : 0; }, this);
}

void SqliteDatabase::execute(const std::string &sql)
{
    char *error = nullptr;
    if (sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before it is freed.
        const std::string message = error ? error : "unknown error";
        sqlite3_free(error);
        throw DatabaseError("database: " + message);
    }
}

SqliteStatement SqliteDatabase::prepare(const std::string &sql)
{
    return SqliteStatement(*this, sql);
}

// Reads the connection's most recent error, so it has to be called before any other SQLite call on
// it.
void SqliteDatabase::fail(const std::string &what) const
{
    throw DatabaseError("database: " + what + ": " + sqlite3_errmsg(m_db));
}

SqliteStatement::SqliteStatement(SqliteDatabase &db, const std::string &sql)
    : m_db(&db)
{
    if (sqlite3_prepare_v2(db.handle(), sql.c_str(), int(sql.size()), &m_statement, nullptr) != SQLITE_OK)
        db.fail("cannot prepare \"" + sql + "\"");
}

SqliteStatement::~SqliteStatement()
{
    sqlite3_finalize(m_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement &&other) noexcept
    : m_db(other.m_db)
    , m_statement(other.m_statement)
{
    // Finalizing null does nothing, so the statement is released once, by its new owner.
    other.m_statement = nullptr;
}

// SQLite takes its own copy of the text, so the caller's may go away at once.
SqliteStatement &SqliteStatement::bind(int index, std::string_view text)
{
    if (sqlite3_bind_text(m_statement, index, text.data(), int(text.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        m_db->fail("cannot bind a text");
    return *this;
}

// Stores just the pointer: the text must stay unchanged in memory until the statement has run and
// been reset or bound anew.
SqliteStatement &SqliteStatement::bindView(int index, std::string_view text)
{
    if (sqlite3_bind_text(m_statement, index, text.data(), int(text.size()), SQLITE_STATIC) != SQLITE_OK)
        m_db->fail("cannot bind a text");
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, int64_t value)
{
    if (sqlite3_bind_int64(m_statement, index, value) != SQLITE_OK)
        m_db->fail("cannot bind an integer");
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, double value)
{
    if (sqlite3_bind_double(m_statement, index, value) != SQLITE_OK)
        m_db->fail("cannot bind a number");
    return *this;
}

SqliteStatement &SqliteStatement::bind(int index, std::optional<double> value)
{
    return value ? bind(index, *value) : bindNull(index);
}

SqliteStatement &SqliteStatement::bindNull(int index)
{
    if (sqlite3_bind_null(m_statement, index) != SQLITE_OK)
        m_db->fail("cannot bind null");
    return *this;
}

// True means a row is ready to read, false that the statement has finished.
bool SqliteStatement::step()
{
    const int result = sqlite3_step(m_statement);
    if (result == SQLITE_ROW)
        return true;
    if (result != SQLITE_DONE)
        m_db->fail("statement failed");
    return false;
}

void SqliteStatement::run()
{
    step();
    reset();
}

void SqliteStatement::reset()
{
    sqlite3_reset(m_statement);
    // A reset alone keeps the bound values; clearing them also drops the pointers left by
    // bindView().
    sqlite3_clear_bindings(m_statement);
}

// NULL becomes an empty text. The length comes from SQLite, so zero bytes within the text are
// kept.
std::string SqliteStatement::text(int column) const
{
    const auto *value = sqlite3_column_text(m_statement, column);
    return value ? std::string(reinterpret_cast<const char *>(value),
                               size_t(sqlite3_column_bytes(m_statement, column)))
                 : std::string();
}

int64_t SqliteStatement::integer(int column) const
{
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const
{
    return sqlite3_column_double(m_statement, column);
}

// real() would give 0.0 for NULL, so NULL is checked first.
std::optional<double> SqliteStatement::optionalReal(int column) const
{
    if (isNull(column))
        return std::nullopt;
    return real(column);
}

bool SqliteStatement::isNull(int column) const
{
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

} // namespace vozurive::service
