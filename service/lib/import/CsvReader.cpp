/*
 * Turns the bytes of a CSV file into records with a state machine that works over one fixed
 * buffer. next() refills the buffer through fill() whenever it runs out, gathers the unquoted text
 * of a record's fields in one string with their end offsets, and makes the views only when the
 * record is complete. A record over the limit, or one whose quote is still open at the end of the
 * file, comes back with a status and no fields.
 */
#include "import/CsvReader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace vozurive::service {
namespace {

constexpr size_t bufferSize = 1 << 20;

} // namespace

CsvReader::CsvReader(const std::string &path, size_t recordLimit)
    : m_path(path)
    , m_limit(recordLimit)
    , m_buffer(bufferSize)
{
    m_fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0)
        throw std::runtime_error("cannot read " + path + ": " + std::strerror(errno));
    struct stat status
    {
    };
    if (::fstat(m_fd, &status) != 0 || S_ISDIR(status.st_mode)) {
        ::close(m_fd);
        throw std::runtime_error("cannot read " + path + ": not a file");
    }
    // For a pipe or another file that is not regular, fileSize() is 0 and gives no total to
    // measure bytesRead() against.
    m_fileSize = S_ISREG(status.st_mode) ? uint64_t(status.st_size) : 0;
    m_text.reserve(m_limit + 1);
}

CsvReader::~CsvReader()
{
    ::close(m_fd);
}

// Overwrites the buffer from its start, so it may be called only when m_position has reached
// m_end. A read interrupted by a signal is tried again. At the end of the file the two positions
// stay equal, so a further call of next() asks the file again and returns false.
bool CsvReader::fill()
{
    for (;;) {
        const ssize_t count = ::read(m_fd, m_buffer.data(), m_buffer.size());
        if (count > 0) {
            m_position = 0;
            m_end = size_t(count);
            return true;
        }
        if (count == 0)
            return false;
        if (errno != EINTR)
            throw std::runtime_error("cannot read " + m_path + ": " + std::strerror(errno));
    }
}

// Counts the dropped bytes and the line break too, so that bytesRead() and the line numbers of
// later records stay right.
bool CsvReader::skipToLineEnd()
{
    for (;;) {
        if (m_position == m_end && !fill())
            return false;
        const char *start = m_buffer.data() + m_position;
        const auto *newline = static_cast<const char *>(std::memchr(start, '\n', m_end - m_position));
        const size_t taken = newline ? size_t(newline - start) + 1 : m_end - m_position;
        m_position += taken;
        m_consumed += taken;
        if (newline) {
            ++m_line;
            return true;
        }
    }
}

bool CsvReader::next(Record &record)
{
    // In quoteInQuoted the last byte was a quote inside a quoted field, and only the next byte
    // tells whether it was doubled or closed the field. The line a,"b,""c""" gives the text ab,"c"
    // with the field ends 1 and 6.
    enum class State { fieldStart, unquoted, quoted, quoteInQuoted };
    for (;;) {
        record = {};
        record.line = m_line;
        m_text.clear();
        m_fieldEnds.clear();
        State state = State::fieldStart;
        size_t recordBytes = 0;
        bool ended = false; // by a line break outside quotes
        while (!ended) {
            if (m_position == m_end && !fill())
                break;
            const char *const data = m_buffer.data();
            // At most one byte past the limit is read into the record.
            const size_t end = std::min(m_end, m_position + (m_limit + 1 - recordBytes));
            size_t i = m_position;
            for (; i < end; ++i) {
                const char c = data[i];
                if (c == '\n')
                    ++m_line;
                switch (state) {
                case State::fieldStart:
                case State::unquoted:
                    if (c == ',') {
                        m_fieldEnds.push_back(m_text.size());
                        state = State::fieldStart;
                    } else if (c == '\n') {
                        ended = true;
                    } else if (c == '"' && state == State::fieldStart) {
                        // A quote opens a quoted field only as its first character: in ab"c it is
                        // kept as text.
                        state = State::quoted;
                    } else if (c != '\r') {
                        m_text.push_back(c);
                        state = State::unquoted;
                    }
                    break;
                case State::quoted:
                    if (c == '"')
                        state = State::quoteInQuoted;
                    else
                        m_text.push_back(c);
                    break;
                case State::quoteInQuoted:
                    if (c == '"') {
                        m_text.push_back('"');
                        state = State::quoted;
                    } else if (c == ',') {
                        m_fieldEnds.push_back(m_text.size());
                        state = State::fieldStart;
                    } else if (c == '\n') {
                        ended = true;
                    } else if (c != '\r') {
                        m_text.push_back(c); // text after the closing quote is kept with the field
                        state = State::unquoted;
                    }
                    break;
                }
                if (ended) {
                    ++i;
                    break;
                }
            }
            const size_t taken = i - m_position;
            recordBytes += taken;
            m_consumed += taken;
            m_position = i;
            // The last byte taken may be a line break inside quotes. Skipping on from there would
            // lose the whole line after it.
            if (!ended && recordBytes > m_limit) {
                // Over the limit: the rest of its line goes unread.
                if (data[m_position - 1] != '\n')
                    skipToLineEnd();
                record.status = Record::Status::tooLong;
                return true;
            }
        }
        // Reached when the line break itself was the one byte past the limit, so nothing of the
        // line is left to skip.
        if (recordBytes > m_limit) {
            record.status = Record::Status::tooLong;
            return true;
        }
        if (recordBytes == 0)
            return false; // the end of the file
        if (state == State::quoted) {
            record.status = Record::Status::unterminatedQuote;
            return true;
        }
        m_fieldEnds.push_back(m_text.size());
        // A line holding only "" ends in quoteInQuoted, so it is a record with one empty field and
        // not a blank line.
        if (m_fieldEnds.size() == 1 && m_text.empty() && state == State::fieldStart)
            continue; // a blank line
        m_fields.clear();
        size_t start = 0;
        for (const size_t end : m_fieldEnds) {
            m_fields.emplace_back(m_text.data() + start, end - start);
            start = end;
        }
        record.fields = m_fields;
        return true;
    }
}

} // namespace vozurive::service
