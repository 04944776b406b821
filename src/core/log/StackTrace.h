#pragma once

#include <QString>
#include <vector>

namespace vozurive {

// The call stack at one point. Taking it keeps only the return addresses (cheap, so every raised
// error can carry one); text() names each frame's function and, where the debug information tells,
// its source file and line. The program's own files read "./lib/…" as in the log lines.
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
