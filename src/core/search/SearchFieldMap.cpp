/*
 * Reads one field mapping from JSON, writes it back as JSON and translates client values into the
 * service's values. The mapping says how a property is typed and translated when a query is built.
 */
#include "core/search/SearchFieldMap.h"

#include "core/json/JsonReader.h"
#include "core/search/JsonValueText.h"

namespace vozurive {

SearchFieldMap SearchFieldMap::fromJson(const QString &clientProperty, const Json &json)
{
    json::requireObject(json, clientProperty.toStdString());
    SearchFieldMap map;
    map.m_clientProperty = clientProperty;
    map.m_criteriaProperty = json::optionalText(json, "criteriaProperty");
    map.m_dataType = json::optionalText(json, "dataType");
    // A mapping that says nothing about null allows it.
    map.m_nullable = json::optionalBool(json, "nullable").value_or(true);
    if (const Json *valueMap = json::optionalObject(json, "valueMap"))
        map.m_valueMap = *valueMap;
    map.m_description = json::optionalText(json, "description");
    if (const auto defaultValue = json.find("defaultValue"); defaultValue != json.end())
        map.m_defaultValue = *defaultValue;
    if (const auto filterType = json::optionalText(json, "filterType"))
        map.m_filterType = filterTypeFromString(*filterType);
    return map;
}

Json SearchFieldMap::toJson() const
{
    Json json = Json::object();
    json["clientProperty"] = m_clientProperty.toStdString();
    json["criteriaProperty"] = json::orNull(m_criteriaProperty);
    json["dataType"] = json::orNull(m_dataType);
    json["nullable"] = m_nullable;
    json["valueMap"] = m_valueMap;
    json["description"] = json::orNull(m_description);
    json["defaultValue"] = m_defaultValue;
    return json;
}

// The keys of the value map are the service's values and its members hold the client's, so the
// search runs from member to key. With {"M": "Male"}, the client value "Male" gives "M", while
// "Other" matches nothing and stays "Other".
QString SearchFieldMap::fromMappedValue(const Json &clientValue) const
{
    QString text = jsonValueText(clientValue);
    if (!m_valueMap.is_object())
        return text;
    QString mapped = text;
    // The loop runs to the end, so when two entries hold the same client value the later one wins.
    for (const auto &[serviceValue, mappedClientValue] : m_valueMap.items()) {
        if (jsonValueText(mappedClientValue) == text)
            mapped = json::toQString(serviceValue);
    }
    return mapped;
}

} // namespace vozurive
