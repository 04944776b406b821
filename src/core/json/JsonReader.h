#pragma once

#include "core/json/Json.h"
#include "core/json/JsonReadError.h"
#include "core/json/JsonValue.h"
#include "core/log/SourceLocation.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <string_view>

// Strict readers of one value of a parsed JSON object (a view into a json::Document). Texts are bounded
// (boundedText). "required" readers throw JsonReadError when the key is missing or null; every reader throws
// it for a value of the wrong JSON type. A double accepts only a number written with a fraction or exponent,
// an integer only one without. Each reader reports the caller's source position so errors point at the record
// being read.
namespace vozurive::json {

using Where = SourceLocation;

// Short description of a value for error messages, such as `integer 2` or `text "abc"`.
QString describe(const Json &value);
QString describe(Value value);

QString toQString(std::string_view text);

// Texts read from answers are cut to this many characters, the last of them an ellipsis: no screen
// shows more, and laying out megabytes of text would freeze the window.
inline constexpr qsizetype maxTextLength = 10'000;

// The text, cut to maxTextLength characters with "…" at the cut when it is longer.
QString boundedText(std::string_view text);

// A value whose key is missing or null.
bool isAbsent(Value object, std::string_view key);

Value requireObject(Value value, std::string_view what, Where where = Where::current());

QString requiredText(Value object, std::string_view key, Where where = Where::current());
std::optional<QString> optionalText(Value object, std::string_view key, Where where = Where::current());

double requiredDouble(Value object, std::string_view key, Where where = Where::current());
std::optional<double> optionalDouble(Value object, std::string_view key, Where where = Where::current());

// Any JSON number, integer or double.
std::optional<double> optionalNumber(Value object, std::string_view key, Where where = Where::current());

// The value when it is a JSON integer (written without fraction or exponent) that fits in 64 bits;
// none for any other value.
std::optional<qint64> int64Of(const Json &value);
std::optional<qint64> int64Of(Value value);

qint64 requiredInt(Value object, std::string_view key, Where where = Where::current());
std::optional<qint64> optionalInt(Value object, std::string_view key, Where where = Where::current());

bool requiredBool(Value object, std::string_view key, Where where = Where::current());
std::optional<bool> optionalBool(Value object, std::string_view key, Where where = Where::current());

// A list of texts; missing or null gives an empty list.
QStringList textList(Value object, std::string_view key, Where where = Where::current());

// The object under the key, or none when missing or null.
std::optional<Value> optionalObject(Value object, std::string_view key, Where where = Where::current());
Value requiredObject(Value object, std::string_view key, Where where = Where::current());

// The list under the key, or none when missing or null.
std::optional<Value> optionalList(Value object, std::string_view key, Where where = Where::current());
Value requiredList(Value object, std::string_view key, Where where = Where::current());

// JSON value written back from an optional field: the value or null.
Json orNull(const std::optional<QString> &text);
Json orNull(const std::optional<double> &number);
Json orNull(const std::optional<qint64> &number);
Json orNull(const std::optional<bool> &flag);
Json toJson(const QStringList &texts);

} // namespace vozurive::json
