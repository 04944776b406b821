#pragma once

#include "core/json/Json.h"

#include <QFile>
#include <QString>
#include <QTest>

// Reading the record fixtures and making faulty variants of them for the record tests.
namespace vozurive::test {

// A fixture of tests/fixtures/records, decoded.
inline Json recordFixture(const QString &name)
{
    QFile file(QStringLiteral(VOZURIVE_FIXTURES_DIR "/records/") + name);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot open fixture %s", qPrintable(file.fileName()));
    return Json::parse(file.readAll().toStdString());
}

// The JSON with the value at the JSON pointer replaced by the given JSON text, or removed when the
// text is "absent".
inline Json withValue(Json json, const QString &pointer, const QString &valueText)
{
    const Json::json_pointer path(pointer.toStdString());
    if (valueText == u"absent"_qs)
        json.at(path.parent_pointer()).erase(path.back());
    else
        json[path] = Json::parse(valueText.toStdString());
    return json;
}

} // namespace vozurive::test
