#pragma once

#include "core/json/Json.h"
#include "support/Fixtures.h"

#include <QString>
#include <QTest>

// Reading the record fixtures and making faulty variants of them for the record tests.
namespace vozurive::test {

// A fixture of tests/fixtures/records, decoded.
inline Json recordFixture(const QString &name)
{
    return fixtureJson(u"records/"_qs + name);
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
