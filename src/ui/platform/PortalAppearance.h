#pragma once

#include "ui/platform/DesktopAppearance.h"

#include <QDBusConnection>
#include <chrono>

class QDBusMessage;
class QDBusVariant;

namespace vozurive {

// The freedesktop appearance setting (`org.freedesktop.appearance` `color-scheme`) read through the
// desktop portal's Settings interface: asked once without waiting (ReadOne, or the older Read where
// the portal lacks it), then followed through SettingChanged. No session bus or no portal leaves
// the preference at `none`, said in one debug log line.
class PortalAppearance : public DesktopAppearance
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds defaultTimeout { 2000 };

    explicit PortalAppearance(QObject *parent = nullptr);
    // Reads the portal on `bus`, giving up on an answer after `timeout`.
    PortalAppearance(const QDBusConnection &bus, std::chrono::milliseconds timeout,
                     QObject *parent = nullptr);

    Preference preference() const override { return m_preference; }

    // The preference a portal value means: 1 prefers dark, 2 prefers light, anything else none.
    static Preference fromPortalValue(const QVariant &value);

private slots:
    void onSettingChanged(const QString &group, const QString &key, const QDBusVariant &value);

private:
    void ask(const QString &method);
    void answered(const QString &method, const QDBusMessage &reply);
    void setPreference(Preference preference);

    QDBusConnection m_bus;
    std::chrono::milliseconds m_timeout;
    Preference m_preference = Preference::none;
};

} // namespace vozurive
