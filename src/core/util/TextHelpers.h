#pragma once

#include <QString>

namespace vozurive {

// Splits a one-line name or address into lines: " - ", " – " and a written-out "/n" each become a
// line break. Nothing else changes.
QString cleanAddress(QString text);

// Percent-encoding of a URI component: letters, digits and -_.!~*'() stay; every other character is
// written as the %XX escapes (upper-case hex) of its UTF-8 bytes.
QString percentEncode(const QString &text);

// Number text for URLs: integers in decimal; doubles in the shortest plain decimal that reads back
// (never in exponent form: 100000.0, 0.0001), with ".0" added to a whole number.
QString numberText(qint64 value);
QString numberText(double value);

} // namespace vozurive
