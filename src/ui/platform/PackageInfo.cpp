/*
 * Fills the package information from string macros and joins it into the line for the log.
 */
#include "ui/platform/PackageInfo.h"

#include "PackageInfoValues.h"

namespace vozurive {

using namespace Qt::StringLiterals;

PackageInfo PackageInfo::current()
{
    // QStringLiteral works at compile time, so each macro must expand to a string literal.
    return { .appName = QStringLiteral(VOZURIVE_APP_NAME),
             .packageName = QStringLiteral(VOZURIVE_PACKAGE_NAME),
             .version = QStringLiteral(VOZURIVE_VERSION),
             .buildNumber = QStringLiteral(VOZURIVE_BUILD_NUMBER) };
}

QString PackageInfo::logLine() const
{
    return u"Package Info: "_s + appName + u':' + packageName + u' ' + version + u" - "_s + buildNumber;
}

} // namespace vozurive
