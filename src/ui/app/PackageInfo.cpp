/*
 * Supplies the application's name, package, version and build number from build-time macros and
 * formats them for the log.
 */
#include "app/PackageInfo.h"

#include "PackageInfoValues.h"

namespace vozurive {

PackageInfo PackageInfo::current()
{
    return {.appName = QStringLiteral(VOZURIVE_APP_NAME),
            .packageName = QStringLiteral(VOZURIVE_PACKAGE_NAME),
            .version = QStringLiteral(VOZURIVE_VERSION),
            .buildNumber = QStringLiteral(VOZURIVE_BUILD_NUMBER)};
}

QString PackageInfo::logLine() const
{
    // The shape is "App:pkg 1.2 - 7", with the build number last.
    return QStringLiteral("Package Info: ") + appName + u':' + packageName + u' ' + version + QStringLiteral(" - ")
        + buildNumber;
}

} // namespace vozurive
