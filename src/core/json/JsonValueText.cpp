/*
 * Turns a JSON value into plain text, with one overload per representation. The json::Value
 * overload answers texts, booleans and null directly and converts the rest with toJson(), so the
 * Json overload alone decides how numbers, lists and objects read.
 */
#include "core/json/JsonValueText.h"

#include "core/json/JsonReader.h"
#include "core/util/TextHelpers.h"

#include <QStringList>

namespace vozurive {

using namespace Qt::StringLiterals;

QString jsonValueText(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return json::boundedText(value.get_ref<const std::string &>());
    case Json::value_t::boolean:
        return value.get<bool>() ? u"true"_s : u"false"_s;
    case Json::value_t::number_integer:
        return numberText(value.get<qint64>());
    case Json::value_t::number_unsigned:
        // Non-negative integers from toJson() land here, including those above the signed 64-bit
        // range.
        return QString::number(value.get<quint64>());
    case Json::value_t::number_float:
        return numberText(value.get<double>());
    case Json::value_t::null:
        return u"null"_s;
    case Json::value_t::array: {
        QStringList items;
        items.reserve(qsizetype(value.size()));
        for (const Json &item : value)
            items.append(jsonValueText(item));
        // Texts inside a list lose their quotes: ["a", 1, null] gives [a, 1, null], and an empty
        // list gives [].
        return u'[' + items.join(u", "_s) + u']';
    }
    default:
        return json::toQString(value.dump());
    }
}

QString jsonValueText(json::Value value)
{
    switch (value.type()) {
    case json::Value::Type::text:
        return json::boundedText(value.text());
    case json::Value::Type::boolean:
        return value.boolean() ? u"true"_s : u"false"_s;
    case json::Value::Type::null:
        return u"null"_s;
    default:
        // Numbers, lists and objects are rare in value maps: they go through the written form.
        return jsonValueText(value.toJson());
    }
}

} // namespace vozurive
