#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace vozurive::service {

// The status line of a running import on a terminal: rewritten in place ("\rread 1,234,567 rows
// (12%)"), at most a few times a second, and cleared at the end. Shows nothing when the output is
// not a terminal.
class ImportProgress
{
public:
    static constexpr std::chrono::milliseconds interval { 250 };

    // Shows on the file descriptor when it is a terminal.
    explicit ImportProgress(int fd);
    ~ImportProgress();
    ImportProgress(const ImportProgress &) = delete;
    ImportProgress &operator=(const ImportProgress &) = delete;

    // Shows the status, unless a status was shown less than `interval` ago.
    void show(std::string_view status);
    // Removes the line shown, if any.
    void clear();

private:
    void put(const std::string &text) const;

    int m_fd;
    bool m_enabled;
    bool m_shown = false;
    std::chrono::steady_clock::time_point m_last;
};

} // namespace vozurive::service
