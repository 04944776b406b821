#pragma once

#include "core/search/SearchOrigin.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace vozurive {

// Which colours the window takes: the desktop's choice (light unless it prefers dark), or one fixed.
enum class ColorSchemeChoice { followDesktop, light, dark };

// The choices kept between runs.
struct StoredSettings
{
    // Where searches are made from; the described point unless the user chose a place.
    SearchOrigin origin;
    // The service base URL the user chose (checked like --service-url); none for the default.
    std::optional<QString> serviceUrl;
    // The main window's size and position as QWidget::saveGeometry gives them; empty for none.
    QByteArray windowGeometry;
    // The tab shown last: 0 Doctors, 1 Locations.
    int selectedTab = 0;
    // The size of every text in percent of the desktop's font: one of Settings::textSizeSteps.
    int textSize = 100;
    ColorSchemeChoice colorScheme = ColorSchemeChoice::followDesktop;

    bool operator==(const StoredSettings &other) const = default;
};

// Reads and writes the kept choices in one settings file, in the INI format of QSettings, and
// nowhere else. Every value read is checked: one that is unreadable or out of range is ignored with a
// log line and its default used; a file that cannot be read as a whole gives the defaults, said once.
// A path that is no regular file (a FIFO, a device) is never opened: it gives the defaults and is
// never written over. The file is written whole or not at all: a write that cannot complete (a
// full disk) keeps the file as it was, and says why.
class Settings
{
public:
    explicit Settings(QString path);

    StoredSettings read() const;
    // Writes every choice, replacing what the file held, flushed to the disk. Returns false (logged)
    // when the file could not be written; a write that worked logs nothing.
    bool write(const StoredSettings &settings);

    const QString &path() const { return m_path; }

    // The user's own file: ~/.config/vozurive/vozurive.conf (in $XDG_CONFIG_HOME when it is set),
    // where QSettings keeps organisation and application "vozurive".
    static QString userPath();

    // No settings file Vozurive writes comes near this size; a larger one is not read.
    static constexpr qint64 maxFileBytes = 64 * 1024;
    // A stored window geometry larger than this is no geometry Qt wrote.
    static constexpr qsizetype maxGeometryBytes = 4096;
    static constexpr int tabCount = 2;
    // No service address is longer; a longer kept one is refused, never cut.
    static constexpr qsizetype maxUrlLength = 2048;
    // The text sizes offered, in percent, smallest first; 100 is the desktop's font.
    static constexpr std::array<int, 9> textSizeSteps { 70, 80, 90, 100, 110, 125, 150, 175, 200 };

private:
    QString m_path;
};

} // namespace vozurive
