#include "import/ImportProgress.h"

#include <unistd.h>

#include <cerrno>

namespace vozurive::service {
namespace {

constexpr size_t maxStatus = 72; // fits a terminal of 80 columns

} // namespace

ImportProgress::ImportProgress(int fd)
    : m_fd(fd)
    , m_enabled(::isatty(fd) == 1)
{ }

ImportProgress::~ImportProgress()
{
    clear();
}

void ImportProgress::show(std::string_view status)
{
    if (!m_enabled)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (m_shown && now - m_last < interval)
        return;
    m_last = now;
    m_shown = true;
    // Back to the line's start, the status, and the rest of the previous one erased.
    put("\r" + std::string(status.substr(0, maxStatus)) + "\x1b[K");
}

void ImportProgress::clear()
{
    if (!m_shown)
        return;
    m_shown = false;
    put("\r\x1b[K");
}

void ImportProgress::put(const std::string &text) const
{
    size_t written = 0;
    while (written < text.size()) {
        const ssize_t count = ::write(m_fd, text.data() + written, text.size() - written);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return; // a status line is not worth failing for
        written += size_t(count);
    }
}

} // namespace vozurive::service
