#pragma once

#include <QObject>
#include <QString>

namespace vozurive {

// Tells the user something while the window may be out of sight: a desktop notification that a
// click brings back. `key` names what the notice is about; activated() gives it back on a click.
// The texts are plain text.
class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    virtual void notify(const QString &key, const QString &title, const QString &body) = 0;

signals:
    // The user clicked the notice of `key`.
    void activated(const QString &key);
};

} // namespace vozurive
