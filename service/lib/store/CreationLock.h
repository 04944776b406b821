#pragma once

#include <functional>
#include <stop_token>
#include <string>

namespace vozurive::service {

// The right to create one database file, held as an exclusive lock (flock) on a lock file beside
// it ("FILE.lock"), so that services started on the same new file create it one at a time. The
// holder removes the lock file when it lets go; a process that ends in any other way releases its
// lock with its last file descriptor, leaving the file for the next one to lock.
class CreationLock
{
public:
    // Takes the lock. When another process holds it, calls `waiting` once and waits until that
    // process is done; throws StopRequested when the stop is requested while waiting, and a
    // std::system_error when the lock file cannot be opened.
    static CreationLock take(const std::string &databasePath, const std::function<void()> &waiting,
                             std::stop_token stop = {});

    CreationLock(CreationLock &&other) noexcept;
    CreationLock &operator=(CreationLock &&) = delete;
    CreationLock(const CreationLock &) = delete;
    CreationLock &operator=(const CreationLock &) = delete;
    // Removes the lock file, then releases the lock.
    ~CreationLock();

    static std::string lockPath(const std::string &databasePath) { return databasePath + ".lock"; }

private:
    CreationLock(std::string path, int fd)
        : m_path(std::move(path))
        , m_fd(fd)
    { }

    std::string m_path;
    int m_fd = -1;
};

} // namespace vozurive::service
