/*
 * Reads typed fields out of a parsed object and turns a mismatch into a JsonReadError. A reader
 * looks its key up through valueAt, checks the type and only then converts. The required readers
 * wrap their optional twins, so a wrong type and a missing value give different messages. The
 * caller's position is handed down from reader to reader, since a default taken here would point
 * into this code instead. The last functions go the other way and build JSON from optional fields
 * and lists.
 */
#include "core/json/JsonReader.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace vozurive::json {
namespace {

QString keyText(std::string_view key)
{
    return u'"' + QString::fromUtf8(key.data(), qsizetype(key.size())) + u'"';
}

[[noreturn]] void failType(std::string_view key, const char *expected, Value value, Where where)
{
    throw JsonReadError(keyText(key) + u": expected "_qs + QString::fromLatin1(expected) + u", got "_qs
                            + describe(value),
                        where);
}

// Being noreturn matters to requiredObject and requiredList, which dereference their optional
// right after the check and rely on this call to leave by exception.
[[noreturn]] void failMissing(std::string_view key, const char *expected, Where where)
{
    throw JsonReadError(keyText(key) + u": missing required "_qs + QString::fromLatin1(expected), where);
}

// A missing key, a null and a container that is not an object all come back as none, because
// find() gives none for a non-object. requireObject is what tells the last case apart.
std::optional<Value> valueAt(Value object, std::string_view key)
{
    std::optional<Value> found = object.find(key);
    if (found && found->isNull())
        return std::nullopt;
    return found;
}

// The accept step must run before convert: accessors such as text() and number() do not check the
// type and would misread the stored words of another one. Null never reaches accept, as valueAt
// has dropped it.
template<typename T, typename Accept, typename Convert>
std::optional<T> readOptional(Value object, std::string_view key, const char *expected, Accept accept,
                              Convert convert, Where where)
{
    const std::optional<Value> value = valueAt(object, key);
    if (!value)
        return std::nullopt;
    if (!accept(*value))
        failType(key, expected, *value, where);
    return convert(*value);
}

// A wrong type has already thrown in the optional reader, so an empty value here means missing or
// null.
template<typename T>
T required(std::optional<T> value, std::string_view key, const char *expected, Where where)
{
    if (!value)
        failMissing(key, expected, where);
    return std::move(*value);
}

QString describeText(std::string_view text)
{
    QString shown = toQString(text);
    if (shown.size() > 40)
        shown = shown.left(40) + u"…"_qs;
    return u"text \""_qs + shown + u'"';
}

} // namespace

QString toQString(std::string_view text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString boundedText(std::string_view text)
{
    // A character takes at most four bytes; nothing past that many is converted.
    const std::size_t enough = std::size_t(maxTextLength) * 4;
    // UTF-8 never has fewer bytes than the UTF-16 units it decodes to, so a text of this many
    // bytes cannot exceed the limit.
    if (text.size() <= std::size_t(maxTextLength))
        return toQString(text);
    // The byte cut may split a character, but 40,000 bytes of valid UTF-8 decode to at least
    // 13,333 units, so the damaged end lies beyond the limit and is dropped below.
    QString result = QString::fromUtf8(text.data(), qsizetype(std::min(text.size(), enough)));
    // For example, 12,000 bytes of two-byte letters are 6,000 units and return whole here.
    if (result.size() <= maxTextLength && text.size() <= enough)
        return result;
    // One place is left for the ellipsis: 9,999 units stay, or 9,998 when the last would be the
    // first half of a surrogate pair.
    qsizetype keep = maxTextLength - 1;
    if (result.at(keep - 1).isHighSurrogate())
        --keep;
    result.truncate(keep);
    return result + u'…';
}

QString describe(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::null:
        return u"null"_s;
    case Json::value_t::boolean:
        return value.get<bool>() ? u"boolean true"_s : u"boolean false"_s;
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float:
        // dump() keeps the fraction of a whole double, so 2.0 and 2 stay distinct in a message.
        return (value.is_number_float() ? u"double "_qs : u"integer "_qs) + toQString(value.dump());
    case Json::value_t::string:
        return describeText(value.get_ref<const std::string &>());
    case Json::value_t::array:
        return u"a list"_s;
    case Json::value_t::object:
        return u"an object"_s;
    default:
        return u"an unreadable value"_s;
    }
}

QString describe(Value value)
{
    switch (value.type()) {
    case Value::Type::integer:
    case Value::Type::bigInteger:
    case Value::Type::floating:
        // Numbers are printed as nlohmann prints them; this is the error path only.
        return describe(value.toJson());
    case Value::Type::null:
        return u"null"_s;
    case Value::Type::boolean:
        return value.boolean() ? u"boolean true"_s : u"boolean false"_s;
    case Value::Type::text:
        return describeText(value.text());
    case Value::Type::list:
        return u"a list"_s;
    case Value::Type::object:
        return u"an object"_s;
    case Value::Type::unreadable:
        break;
    }
    return u"an unreadable value"_s;
}

bool isAbsent(Value object, std::string_view key)
{
    return !valueAt(object, key);
}

// The text in what takes the key's place in the message, quoted like a key.
Value requireObject(Value value, std::string_view what, Where where)
{
    if (!value.isObject())
        failType(what, "an object", value, where);
    return value;
}

std::optional<QString> optionalText(Value object, std::string_view key, Where where)
{
    return readOptional<QString>(
        object, key, "a text", [](Value v) { return v.isText(); },
        [](Value v) { return boundedText(v.text()); }, where);
}

QString requiredText(Value object, std::string_view key, Where where)
{
    return required(optionalText(object, key, where), key, "text", where);
}

std::optional<double> optionalDouble(Value object, std::string_view key, Where where)
{
    return readOptional<double>(
        object, key, "a double", [](Value v) { return v.isFloating(); }, [](Value v) { return v.number(); },
        where);
}

double requiredDouble(Value object, std::string_view key, Where where)
{
    return required(optionalDouble(object, key, where), key, "double", where);
}

// Integers are converted to double, so one past 2^53 may be rounded: 9007199254740993 gives
// 9007199254740992.
std::optional<double> optionalNumber(Value object, std::string_view key, Where where)
{
    return readOptional<double>(
        object, key, "a number", [](Value v) { return v.isNumber(); }, [](Value v) { return v.number(); },
        where);
}

std::optional<qint64> int64Of(const Json &value)
{
    // Unsigned comes first because is_number_integer() is also true for unsigned values, and a
    // signed read of 9223372036854775808 would come out negative.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(value.get<std::uint64_t>());
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    return std::nullopt;
}

std::optional<qint64> int64Of(Value value)
{
    return value.int64();
}

std::optional<qint64> optionalInt(Value object, std::string_view key, Where where)
{
    const std::optional<Value> value = valueAt(object, key);
    if (!value)
        return std::nullopt;
    // int64() also gives none for an integer above the signed range, so 9223372036854775808 fails
    // here although the message describes it as an integer.
    const std::optional<qint64> number = value->int64();
    if (!number)
        failType(key, "an integer", *value, where);
    return number;
}

qint64 requiredInt(Value object, std::string_view key, Where where)
{
    return required(optionalInt(object, key, where), key, "integer", where);
}

std::optional<bool> optionalBool(Value object, std::string_view key, Where where)
{
    return readOptional<bool>(
        object, key, "a boolean", [](Value v) { return v.isBool(); }, [](Value v) { return v.boolean(); },
        where);
}

bool requiredBool(Value object, std::string_view key, Where where)
{
    return required(optionalBool(object, key, where), key, "boolean", where);
}

QStringList textList(Value object, std::string_view key, Where where)
{
    const std::optional<Value> list = optionalList(object, key, where);
    if (!list)
        return {};
    QStringList texts;
    texts.reserve(qsizetype(list->size()));
    for (const Value item : *list) {
        // A null item throws too, unlike a null list, and the texts gathered so far are discarded.
        if (!item.isText())
            failType(key, "a list of texts", item, where);
        texts.append(boundedText(item.text()));
    }
    return texts;
}

// The result is a view into the document, so it must not outlive it.
std::optional<Value> optionalObject(Value object, std::string_view key, Where where)
{
    const std::optional<Value> value = valueAt(object, key);
    if (value && !value->isObject())
        failType(key, "an object", *value, where);
    return value;
}

Value requiredObject(Value object, std::string_view key, Where where)
{
    const std::optional<Value> value = optionalObject(object, key, where);
    if (!value)
        failMissing(key, "object", where);
    return *value;
}

std::optional<Value> optionalList(Value object, std::string_view key, Where where)
{
    const std::optional<Value> value = valueAt(object, key);
    if (value && !value->isList())
        failType(key, "a list", *value, where);
    return value;
}

Value requiredList(Value object, std::string_view key, Where where)
{
    const std::optional<Value> value = optionalList(object, key, where);
    if (!value)
        failMissing(key, "list", where);
    return *value;
}

// A null written here reads back as none, since valueAt treats null like a missing key.
Json orNull(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

// A whole double stays a double in the tree and prints as 2.0, so optionalDouble accepts it again;
// NaN and infinity print as null.
Json orNull(const std::optional<double> &number)
{
    return number ? Json(*number) : Json(nullptr);
}

Json orNull(const std::optional<qint64> &number)
{
    return number ? Json(*number) : Json(nullptr);
}

Json orNull(const std::optional<bool> &flag)
{
    return flag ? Json(*flag) : Json(nullptr);
}

Json toJson(const QStringList &texts)
{
    // Starting from an array makes an empty list print as [], where a default Json would print
    // null.
    Json list = Json::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

} // namespace vozurive::json
