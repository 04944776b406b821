#pragma once

#include "ui/platform/DesktopNotifier.h"

#include <QString>

class QSystemTrayIcon;

namespace vozurive {

// Notifications as messages of an icon in the system tray, where there is a tray but no notification
// service. A click on the message gives the key of the last one shown.
class TrayNotifier : public DesktopNotifier
{
    Q_OBJECT

public:
    explicit TrayNotifier(QObject *parent = nullptr);

    void notify(const QString &key, const QString &title, const QString &body) override;

private:
    QSystemTrayIcon *m_icon;
    QString m_lastKey;
};

} // namespace vozurive
