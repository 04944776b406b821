#pragma once

#include "core/log/CustomLogger.h"

#include <QStringList>

namespace vozurive::test {

// Captures every log entry while it lives, instead of writing them to standard error.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    const QStringList &entries() const { return m_entries; }
    // Entries with the ANSI colour sequences removed.
    QStringList plainEntries() const;
    // Plain entries that contain the text.
    QStringList matching(const QString &text) const;
    void clear() { m_entries.clear(); }

private:
    QStringList m_entries;
    CustomLogger::Sink m_previous;
};

} // namespace vozurive::test
