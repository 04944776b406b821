/*
 * Shows each notification through one tray icon and keeps a single key, which the next
 * notification overwrites.
 */
#include "ui/platform/TrayNotifier.h"

#include <QApplication>
#include <QSystemTrayIcon>

namespace vozurive {

TrayNotifier::TrayNotifier(QObject *parent)
    : DesktopNotifier(parent)
    , m_icon(new QSystemTrayIcon(QApplication::windowIcon(), this))
{
    connect(m_icon, &QSystemTrayIcon::messageClicked, this, [this] {
        if (!m_lastKey.isEmpty())
            emit activated(m_lastKey);
    });
}

void TrayNotifier::notify(const QString &key, const QString &title, const QString &body)
{
    m_lastKey = key;
    // The icon stays hidden until the first notification, and showMessage() does nothing while it
    // is hidden.
    m_icon->show();
    m_icon->showMessage(title, body, QSystemTrayIcon::Information);
}

} // namespace vozurive
