#pragma once

#include "core/search/SearchOrigin.h"

#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

class QSettings;

namespace vozurive {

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

    bool operator==(const StoredSettings &other) const = default;
};

// Reads and writes the kept choices in one QSettings store, and nowhere else. Every value read is
// checked: one that is unreadable or out of range is ignored with a log line and its default used;
// a store that cannot be read as a whole gives the defaults.
class Settings
{
public:
    // `store` must outlive this object.
    explicit Settings(QSettings &store);

    StoredSettings read() const;
    // Writes every choice, replacing what the store held, and flushes it to disk. Returns false
    // (logged) when the store could not be written.
    bool write(const StoredSettings &settings);

    // The user's own store: organisation and application "vozurive" in the native format, which on
    // Linux is ~/.config/vozurive/vozurive.conf.
    static std::unique_ptr<QSettings> openUserStore();

    // A stored window geometry larger than this is no geometry Qt wrote.
    static constexpr qsizetype maxGeometryBytes = 4096;
    static constexpr int tabCount = 2;
    // No service address is longer; a longer kept one is refused, never cut.
    static constexpr qsizetype maxUrlLength = 2048;

private:
    QSettings &m_store;
};

} // namespace vozurive
