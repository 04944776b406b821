#pragma once

#include "json/Json.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QtGlobal>

// The search answers and options of tests/fixtures/search.
namespace vozurive::test {

inline QByteArray searchFixtureBytes(const QString &name)
{
    QFile file(QStringLiteral(VOZURIVE_FIXTURES_DIR "/search/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open fixture %s", qPrintable(file.fileName()));
    return file.readAll();
}

inline Json searchFixture(const QString &name)
{
    return Json::parse(searchFixtureBytes(name).toStdString());
}

} // namespace vozurive::test
