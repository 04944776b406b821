/*
 * Swaps the logger's sink for one that appends to a list, and puts the previous sink back on
 * destruction.
 */
#include "LogCapture.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace vozurive::test {

LogCapture::LogCapture()
    : m_previous(CustomLogger::setSink([this](const QString &entry) { m_entries.append(entry); }))
{ }

LogCapture::~LogCapture()
{
    // Captures that overlap must end in reverse order, or an ended one's sink would be installed
    // again.
    CustomLogger::setSink(std::move(m_previous));
}

QStringList LogCapture::plainEntries() const
{
    // Matches colour codes such as ESC[1;31m.
    static const QRegularExpression ansi(u"\x1b\\[[0-9;]*m"_s);
    QStringList plain;
    for (const QString &entry : m_entries)
        plain.append(QString(entry).remove(ansi));
    return plain;
}

QStringList LogCapture::matching(const QString &text) const
{
    return plainEntries().filter(text);
}

} // namespace vozurive::test
