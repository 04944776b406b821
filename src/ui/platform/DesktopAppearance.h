#pragma once

#include <QObject>

namespace vozurive {

// The colour scheme the desktop prefers, and when that preference changes.
class DesktopAppearance : public QObject
{
    Q_OBJECT

public:
    enum class Preference { none, dark, light };

    using QObject::QObject;

    // `none` until the desktop has said otherwise (and where it never says).
    virtual Preference preference() const = 0;

signals:
    void preferenceChanged(DesktopAppearance::Preference preference);
};

} // namespace vozurive
