#pragma once

#include <QByteArray>
#include <QString>

namespace vozurive {

// Settings as the INI text QSettings reads back: keys "section/name" grouped under "[section]",
// each value quoted and escaped so that it reads back as the very text or bytes written. Made in
// memory, to be written whole (QSettings' own writing keeps no old file when the disk is full).
class IniText
{
public:
    // Keys are plain ASCII names ("origin/label"); those of one section are added one after another.
    void addText(const QString &key, const QString &value);
    void addBytes(const QString &key, const QByteArray &value);

    const QByteArray &bytes() const { return m_bytes; }

private:
    void addKey(const QString &key);

    QByteArray m_bytes;
    QString m_section;
};

} // namespace vozurive
