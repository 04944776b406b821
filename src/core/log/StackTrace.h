#pragma once

#include <QString>
#include <vector>

namespace vozurive {

// The call stack at one point, taken with glibc's backtrace() and shown with demangled names.
class StackTrace
{
public:
    static StackTrace current();

    QString text() const;
    bool isEmpty() const { return m_frames.empty(); }

private:
    std::vector<void *> m_frames;
};

} // namespace vozurive
