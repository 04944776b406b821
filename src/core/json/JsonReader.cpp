#include "core/json/JsonReader.h"

#include <limits>

using namespace Qt::StringLiterals;

namespace vozurive::json {
namespace {

QString keyText(std::string_view key)
{
    return u'"' + QString::fromUtf8(key.data(), qsizetype(key.size())) + u'"';
}

[[noreturn]] void failType(std::string_view key, const char *expected, const Json &value, Where where)
{
    throw JsonReadError(keyText(key) + u": expected "_qs + QString::fromLatin1(expected) + u", got "_qs
                            + describe(value),
                        where);
}

[[noreturn]] void failMissing(std::string_view key, const char *expected, Where where)
{
    throw JsonReadError(keyText(key) + u": missing required "_qs + QString::fromLatin1(expected), where);
}

const Json *valueAt(const Json &object, std::string_view key)
{
    if (!object.is_object())
        return nullptr;
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return nullptr;
    return &*found;
}

template<typename T, typename Accept, typename Convert>
std::optional<T> readOptional(const Json &object, std::string_view key, const char *expected, Accept accept,
                              Convert convert, Where where)
{
    const Json *value = valueAt(object, key);
    if (!value)
        return std::nullopt;
    if (!accept(*value))
        failType(key, expected, *value, where);
    return convert(*value);
}

template<typename T>
T required(std::optional<T> value, std::string_view key, const char *expected, Where where)
{
    if (!value)
        failMissing(key, expected, where);
    return std::move(*value);
}

} // namespace

QString toQString(const std::string &text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

QString boundedText(const std::string &text)
{
    // A character takes at most four bytes; nothing past that many is converted.
    const std::size_t enough = std::size_t(maxTextLength) * 4;
    if (text.size() <= std::size_t(maxTextLength))
        return toQString(text);
    QString result = QString::fromUtf8(text.data(), qsizetype(std::min(text.size(), enough)));
    if (result.size() <= maxTextLength && text.size() <= enough)
        return result;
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
        return (value.is_number_float() ? u"double "_qs : u"integer "_qs) + toQString(value.dump());
    case Json::value_t::string: {
        QString text = toQString(value.get<std::string>());
        if (text.size() > 40)
            text = text.left(40) + u"…"_qs;
        return u"text \""_qs + text + u'"';
    }
    case Json::value_t::array:
        return u"a list"_s;
    case Json::value_t::object:
        return u"an object"_s;
    default:
        return u"an unreadable value"_s;
    }
}

bool isAbsent(const Json &object, std::string_view key)
{
    return valueAt(object, key) == nullptr;
}

const Json &requireObject(const Json &value, std::string_view what, Where where)
{
    if (!value.is_object())
        failType(what, "an object", value, where);
    return value;
}

std::optional<QString> optionalText(const Json &object, std::string_view key, Where where)
{
    return readOptional<QString>(
        object, key, "a text", [](const Json &v) { return v.is_string(); },
        [](const Json &v) { return boundedText(v.get_ref<const std::string &>()); }, where);
}

QString requiredText(const Json &object, std::string_view key, Where where)
{
    return required(optionalText(object, key, where), key, "text", where);
}

std::optional<double> optionalDouble(const Json &object, std::string_view key, Where where)
{
    return readOptional<double>(
        object, key, "a double", [](const Json &v) { return v.is_number_float(); },
        [](const Json &v) { return v.get<double>(); }, where);
}

double requiredDouble(const Json &object, std::string_view key, Where where)
{
    return required(optionalDouble(object, key, where), key, "double", where);
}

std::optional<double> optionalNumber(const Json &object, std::string_view key, Where where)
{
    return readOptional<double>(
        object, key, "a number", [](const Json &v) { return v.is_number(); },
        [](const Json &v) { return v.get<double>(); }, where);
}

std::optional<qint64> int64Of(const Json &value)
{
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > std::uint64_t(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(value.get<std::uint64_t>());
    }
    if (value.is_number_integer())
        return value.get<qint64>();
    return std::nullopt;
}

std::optional<qint64> optionalInt(const Json &object, std::string_view key, Where where)
{
    return readOptional<qint64>(
        object, key, "an integer", [](const Json &v) { return int64Of(v).has_value(); },
        [](const Json &v) { return *int64Of(v); }, where);
}

qint64 requiredInt(const Json &object, std::string_view key, Where where)
{
    return required(optionalInt(object, key, where), key, "integer", where);
}

std::optional<bool> optionalBool(const Json &object, std::string_view key, Where where)
{
    return readOptional<bool>(
        object, key, "a boolean", [](const Json &v) { return v.is_boolean(); },
        [](const Json &v) { return v.get<bool>(); }, where);
}

bool requiredBool(const Json &object, std::string_view key, Where where)
{
    return required(optionalBool(object, key, where), key, "boolean", where);
}

QStringList textList(const Json &object, std::string_view key, Where where)
{
    const Json *list = optionalList(object, key, where);
    if (!list)
        return {};
    QStringList texts;
    texts.reserve(qsizetype(list->size()));
    for (const Json &item : *list) {
        if (!item.is_string())
            failType(key, "a list of texts", item, where);
        texts.append(boundedText(item.get_ref<const std::string &>()));
    }
    return texts;
}

const Json *optionalObject(const Json &object, std::string_view key, Where where)
{
    const Json *value = valueAt(object, key);
    if (value && !value->is_object())
        failType(key, "an object", *value, where);
    return value;
}

const Json &requiredObject(const Json &object, std::string_view key, Where where)
{
    const Json *value = optionalObject(object, key, where);
    if (!value)
        failMissing(key, "object", where);
    return *value;
}

const Json *optionalList(const Json &object, std::string_view key, Where where)
{
    const Json *value = valueAt(object, key);
    if (value && !value->is_array())
        failType(key, "a list", *value, where);
    return value;
}

const Json &requiredList(const Json &object, std::string_view key, Where where)
{
    const Json *value = optionalList(object, key, where);
    if (!value)
        failMissing(key, "list", where);
    return *value;
}

Json orNull(const std::optional<QString> &text)
{
    return text ? Json(text->toStdString()) : Json(nullptr);
}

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
    Json list = Json::array();
    for (const QString &text : texts)
        list.push_back(text.toStdString());
    return list;
}

} // namespace vozurive::json
