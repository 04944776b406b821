#pragma once

#include "core/settings/Settings.h"

#include <QObject>

namespace vozurive {

// The user's choices as they stand, in one place for the whole window: the screens read them from
// here when they need them (a request reads the address and the origin when it is made) and hear
// of a change through the signal of that choice. A change that is the same as what stands is no
// change: nothing is said nor written. When the choices are kept in a settings file, each change is
// written there at once; the window's size and tab are written with the next change or by keep().
class AppSettings : public QObject
{
    Q_OBJECT

public:
    // Choices that last as long as this object, starting from the defaults and `serviceUrl`.
    explicit AppSettings(const QString &serviceUrl, QObject *parent = nullptr);
    // Choices read from `file` (which must outlive this object) and kept there. `commandLineUrl`,
    // when given, is the service address of this run, whatever is kept; it is not written.
    AppSettings(Settings &file, const std::optional<QString> &commandLineUrl, QObject *parent = nullptr);

    // The service base URL requests go to (one ServiceUrl accepted).
    const QString &serviceUrl() const { return m_serviceUrl; }
    void setServiceUrl(const QString &url);

    const SearchOrigin &origin() const { return m_stored.origin; }
    // An origin that is not valid is refused.
    void setOrigin(const SearchOrigin &origin);

    // In percent of the desktop's font; always one of Settings::textSizeSteps.
    int textSize() const { return m_stored.textSize; }
    // Takes the nearest step offered at or below `percent`.
    void setTextSize(int percent);
    // One step larger or smaller, within the steps offered; 100 % again.
    void enlargeText();
    void shrinkText();
    void resetTextSize() { setTextSize(100); }

    ColorSchemeChoice colorScheme() const { return m_stored.colorScheme; }
    void setColorScheme(ColorSchemeChoice choice);

    const QByteArray &windowGeometry() const { return m_stored.windowGeometry; }
    void setWindowGeometry(const QByteArray &geometry) { m_stored.windowGeometry = geometry; }
    int selectedTab() const { return m_stored.selectedTab; }
    void setSelectedTab(int tab);

    // The choices as they stand, as they are written.
    const StoredSettings &stored() const { return m_stored; }
    // Writes every choice to the settings file, when there is one.
    void keep();

signals:
    void serviceUrlChanged(const QString &url);
    void originChanged(const SearchOrigin &origin);
    void textSizeChanged(int percent);
    void colorSchemeChanged(ColorSchemeChoice choice);

private:
    Settings *m_file = nullptr;
    StoredSettings m_stored;
    QString m_serviceUrl;
};

} // namespace vozurive
