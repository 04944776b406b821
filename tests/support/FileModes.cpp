/*
 * Clears CAP_DAC_OVERRIDE for the calling thread through raw capget and capset calls, and restores
 * the saved sets on destruction.
 */
#include "support/FileModes.h"

#include <sys/syscall.h>
#include <unistd.h>

namespace vozurive::test {

FileModes::FileModes()
{
    if (geteuid() != 0)
        return;
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    if (syscall(SYS_capget, &header, m_kept) != 0)
        return;
    __user_cap_data_struct dropped[2] = { m_kept[0], m_kept[1] };
    // Version 3 sets span two 32-bit words; CAP_DAC_OVERRIDE is 1, so this clears bit 1 of word 0.
    dropped[CAP_DAC_OVERRIDE / 32].effective &= ~(1u << (CAP_DAC_OVERRIDE % 32));
    m_dropped = syscall(SYS_capset, &header, dropped) == 0;
}

FileModes::~FileModes()
{
    __user_cap_header_struct header { _LINUX_CAPABILITY_VERSION_3, 0 };
    if (m_dropped)
        syscall(SYS_capset, &header, m_kept);
}

bool FileModes::hold() const
{
    return geteuid() != 0 || m_dropped;
}

} // namespace vozurive::test
