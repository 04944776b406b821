/*
 * Reads test fixtures from a folder fixed at build time, as bytes or as JSON, and builds entries
 * of options lists.
 */
#include "support/Fixtures.h"

#include <QFile>
#include <QtGlobal>

namespace vozurive::test {

using namespace Qt::StringLiterals;

QByteArray fixtureBytes(const QString &path)
{
    QFile file(QStringLiteral(VOZURIVE_FIXTURES_DIR) + u'/' + path);
    // Aborts with the full path, so a missing fixture is not mistaken for empty data.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

Json fixtureJson(const QString &path)
{
    return Json::parse(fixtureBytes(path).toStdString());
}

Json optionEntry(Json code, const char *description, bool isDefault)
{
    // One text fills both descriptions.
    return { { "code", std::move(code) },
             { "short_description", description },
             { "long_description", description },
             { "default", isDefault } };
}

} // namespace vozurive::test
