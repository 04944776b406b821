/*
 * Shortens a source file's path for the log, putting files of the source tree under "./lib/".
 */
#include "core/log/SourcePath.h"

#include <QDir>

namespace vozurive {

using namespace Qt::StringLiterals;

QString sourcePath(const QString &file)
{
    QString path = QDir::cleanPath(file);
    const QString root = QStringLiteral(VOZURIVE_SOURCE_ROOT);
    if (path.startsWith(root))
        return u"./lib/"_s + path.mid(root.size());
    if (QDir::isRelativePath(path)) {
        // For example, "../../src/core/a.cpp" loses both "../" and becomes "./lib/core/a.cpp".
        while (path.startsWith(u"../"_s))
            path.remove(0, 3);
        if (path.startsWith(u"src/"_s))
            return u"./lib/"_s + path.mid(4);
    }
    return path;
}

} // namespace vozurive
