#pragma once

#include <linux/capability.h>

namespace vozurive::test {

// While it lives, the calling thread and the threads it starts obey the files' modes and owners even
// as root (as the tests run in CI): it drops CAP_DAC_OVERRIDE from the thread's effective
// capabilities, and gives it back at the end. A thread started meanwhile keeps it dropped.
class FileModes
{
public:
    FileModes();
    ~FileModes();
    FileModes(const FileModes &) = delete;
    FileModes &operator=(const FileModes &) = delete;

    // Whether a file that the modes and owners close to this process is really closed to it.
    bool hold() const;

private:
    __user_cap_data_struct m_kept[2] {};
    bool m_dropped = false;
};

} // namespace vozurive::test
