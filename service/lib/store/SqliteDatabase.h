#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <string>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace vozurive::service {

class DatabaseError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

class SqliteStatement;

// One SQLite connection. Statements take their values only through bound parameters.
class SqliteDatabase
{
public:
    enum class Mode { readOnly, create };

    SqliteDatabase(const std::string &path, Mode mode);
    ~SqliteDatabase();
    SqliteDatabase(const SqliteDatabase &) = delete;
    SqliteDatabase &operator=(const SqliteDatabase &) = delete;

    // From now on, a statement that runs while the stop is requested fails with a DatabaseError.
    void interruptOn(std::stop_token stop);

    // Runs statements without parameters (schema, pragmas, transactions).
    void execute(const std::string &sql);
    SqliteStatement prepare(const std::string &sql);

    // The rows changed by the statement run last.
    int64_t changes() const;
    // The row ID of the row inserted last.
    int64_t lastInsertRowId() const;

    // Closes the connection, at once or when its last statement is finalized; later calls do
    // nothing.
    void close();

    sqlite3 *handle() const { return m_db; }
    [[noreturn]] void fail(const std::string &what) const;

private:
    sqlite3 *m_db = nullptr;
    std::stop_token m_stop;
};

class SqliteStatement
{
public:
    SqliteStatement(SqliteDatabase &db, const std::string &sql);
    ~SqliteStatement();
    SqliteStatement(SqliteStatement &&other) noexcept;
    SqliteStatement(const SqliteStatement &) = delete;
    SqliteStatement &operator=(const SqliteStatement &) = delete;
    SqliteStatement &operator=(SqliteStatement &&) = delete;

    // Parameters are numbered from 1.
    SqliteStatement &bind(int index, std::string_view text);
    // Binds a text without copying it: it stays unchanged until the statement has run.
    SqliteStatement &bindView(int index, std::string_view text);
    SqliteStatement &bind(int index, int64_t value);
    SqliteStatement &bind(int index, double value);
    SqliteStatement &bind(int index, std::optional<double> value);
    SqliteStatement &bindNull(int index);

    // Advances to the next row; false when there is none.
    bool step();
    // Runs a statement that returns no rows, then resets it for the next use.
    void run();
    void reset();

    // Columns are numbered from 0.
    std::string text(int column) const;
    int64_t integer(int column) const;
    double real(int column) const;
    std::optional<double> optionalReal(int column) const;
    bool isNull(int column) const;

private:
    SqliteDatabase *m_db;
    sqlite3_stmt *m_statement = nullptr;
};

} // namespace vozurive::service
