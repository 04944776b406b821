#include "store/CreationLock.h"

#include "data/StopRequested.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <system_error>
#include <thread>

namespace vozurive::service {

CreationLock CreationLock::take(const std::string &databasePath, const std::function<void()> &waiting,
                                std::stop_token stop)
{
    const std::string path = lockPath(databasePath);
    bool told = false;
    for (;;) {
        throwIfStopRequested(stop);
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd < 0)
            throw std::system_error(errno, std::generic_category(), "cannot open the lock file " + path);
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // The holder before removes the file as it lets go: a lock on a removed file guards
            // nothing, so lock the file that has the name now.
            struct stat held
            {
            };
            struct stat named
            {
            };
            if (::fstat(fd, &held) == 0 && ::stat(path.c_str(), &named) == 0 && held.st_ino == named.st_ino
                && held.st_dev == named.st_dev)
                return CreationLock(path, fd);
            ::close(fd);
            continue;
        }
        const int error = errno;
        ::close(fd);
        if (error != EWOULDBLOCK && error != EINTR)
            throw std::system_error(error, std::generic_category(), "cannot lock " + path);
        if (!told && waiting) {
            waiting();
            told = true;
        }
        // Polled rather than blocking, so that a stop is noticed while waiting.
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

CreationLock::CreationLock(CreationLock &&other) noexcept
    : m_path(std::move(other.m_path))
    , m_fd(other.m_fd)
{
    other.m_fd = -1;
}

CreationLock::~CreationLock()
{
    if (m_fd < 0)
        return;
    ::unlink(m_path.c_str());
    ::close(m_fd);
}

} // namespace vozurive::service
