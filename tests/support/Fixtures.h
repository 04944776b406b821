#pragma once

#include "core/json/Json.h"

#include <QByteArray>
#include <QString>

// The one loader of the files under tests/fixtures.
namespace vozurive::test {

// The bytes of a fixture, named by its path below tests/fixtures ("records/doctor-search.json").
// A missing fixture stops the test program.
QByteArray fixtureBytes(const QString &path);
// The fixture decoded as JSON.
Json fixtureJson(const QString &path);

// One entry of an options list (a sort order, a radius, an output mode): its code, the text as both
// its descriptions, and whether it is the default.
Json optionEntry(Json code, const char *description, bool isDefault);

} // namespace vozurive::test
