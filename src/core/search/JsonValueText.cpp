/*
 * Turns a JSON value into readable text, going down into lists by calling itself for each item. A
 * string is given bare, without quotes.
 */
#include "search/JsonValueText.h"

#include "util/TextHelpers.h"
#include "json/JsonReader.h"

#include <QStringList>

namespace vozurive {

QString jsonValueText(const Json &value)
{
    switch (value.type()) {
    case Json::value_t::string:
        return json::toQString(value.get_ref<const std::string &>());
    case Json::value_t::boolean:
        return value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
    case Json::value_t::number_integer:
        return numberText(value.get<qint64>());
    case Json::value_t::number_unsigned:
        return QString::number(value.get<quint64>());
    case Json::value_t::number_float:
        return numberText(value.get<double>());
    case Json::value_t::null:
        return QStringLiteral("null");
    case Json::value_t::array: {
        QStringList items;
        items.reserve(qsizetype(value.size()));
        for (const Json &item : value)
            items.append(jsonValueText(item));
        // The list [1, "a", null] becomes [1, a, null], and an empty list becomes [].
        return u'[' + items.join(QStringLiteral(", ")) + u']';
    }
    default:
        // Objects come here and are written as compact JSON, so texts inside them keep their
        // quotes.
        return json::toQString(value.dump());
    }
}

} // namespace vozurive
