#pragma once

#include <QUrl>
#include <qcoro/qcorotask.h>

namespace vozurive {

// Opens links (maps directions, "tel:", "mailto:") with the desktop's applications.
class UrlLauncher
{
public:
    virtual ~UrlLauncher() = default;

    // True when the desktop has an application for the link's scheme.
    virtual QCoro::Task<bool> canLaunch(QUrl url) = 0;
    // Opens the link; true when it was handed to an application.
    virtual QCoro::Task<bool> launch(QUrl url) = 0;
};

// The desktop launcher: asks xdg-mime for the scheme's default handler and opens links through
// QDesktopServices.
class DesktopUrlLauncher : public UrlLauncher
{
public:
    QCoro::Task<bool> canLaunch(QUrl url) override;
    QCoro::Task<bool> launch(QUrl url) override;
};

} // namespace vozurive
