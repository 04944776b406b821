#pragma once

#include "store/SqliteDatabase.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace vozurive::service {

// Inserts rows into one table many at a time: rows wait in a buffer and go in `rowsPerStatement` at
// a time through one INSERT of that many rows, which spares SQLite most of its work per statement
// (one cursor for the whole batch, so rows in key order are appended without a search from the
// root). flush() writes the rows left over one by one. A row is bound only when its batch is written,
// so it holds its values itself (or what they are found from at that moment).
template<typename Row> class BatchedInsert
{
public:
    // Binds a row's values to the statement's parameters from `first` on.
    using Bind = std::function<void(SqliteStatement &statement, int first, const Row &row)>;

    static constexpr size_t rowsPerStatement = 64;

    // `columns` names the table's `columnCount` columns ("doctor, position, location").
    BatchedInsert(SqliteDatabase &db, const std::string &table, const std::string &columns, int columnCount,
                  Bind bind)
        : m_bind(std::move(bind))
        , m_columnCount(columnCount)
        , m_batch(db.prepare(insertSql(table, columns, columnCount, rowsPerStatement)))
        , m_single(db.prepare(insertSql(table, columns, columnCount, 1)))
    {
        m_rows.reserve(rowsPerStatement);
    }

    void add(Row row)
    {
        m_rows.push_back(std::move(row));
        if (m_rows.size() < rowsPerStatement)
            return;
        // The rows hold the texts bound, so they go only once the batch has run (or failed).
        const Emptied emptied { m_rows };
        for (size_t i = 0; i < m_rows.size(); ++i)
            m_bind(m_batch, 1 + int(i) * m_columnCount, m_rows[i]);
        m_batch.run();
    }

    // Writes the rows still waiting.
    void flush()
    {
        const Emptied emptied { m_rows };
        for (const Row &row : m_rows) {
            m_bind(m_single, 1, row);
            m_single.run();
        }
    }

private:
    struct Emptied
    {
        std::vector<Row> &rows;
        ~Emptied() { rows.clear(); }
    };

    static std::string insertSql(const std::string &table, const std::string &columns, int columnCount,
                                 size_t rows)
    {
        std::string row = "(?";
        for (int i = 1; i < columnCount; ++i)
            row += ", ?";
        row += ")";
        std::string sql = "INSERT INTO " + table + "(" + columns + ") VALUES" + row;
        for (size_t i = 1; i < rows; ++i)
            sql += ", " + row;
        return sql;
    }

    Bind m_bind;
    int m_columnCount;
    SqliteStatement m_batch;
    SqliteStatement m_single;
    std::vector<Row> m_rows;
};

} // namespace vozurive::service
