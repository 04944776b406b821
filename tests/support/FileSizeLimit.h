#pragma once

#include <QtGlobal>
#include <sys/resource.h>

namespace vozurive::test {

// Lets this process write files no larger than a limit while it lives, as a full disk would: a
// write past the limit fails with EFBIG ("File too large") instead of ending the process, which the
// signal it raises would otherwise do. A child process started meanwhile inherits both; see
// applyToChild().
class FileSizeLimit
{
public:
    explicit FileSizeLimit(qint64 bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit &) = delete;
    FileSizeLimit &operator=(const FileSizeLimit &) = delete;

    // For QProcess::setChildProcessModifier: the same limit in a child only, before it starts.
    static void applyToChild(qint64 bytes);

private:
    rlimit m_previous {};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace vozurive::test
