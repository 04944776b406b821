#pragma once

#include <QString>

namespace vozurive {

// The running application's package information, read once at start-up.
struct PackageInfo
{
    QString appName;
    QString packageName;
    QString version;
    QString buildNumber;

    // The information generated into the build at configure time.
    static PackageInfo current();

    // The start-up log line: "Package Info: " appName ":" packageName " " version " - " buildNumber.
    QString logLine() const;
};

} // namespace vozurive
