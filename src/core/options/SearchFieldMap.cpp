/*
 * Converts one field mapping between its JSON entry and memory, and turns client values into
 * service values through the value map. Optional texts with no value are written as null, so the
 * output has the same seven keys whatever was read. The filter kind is read but not written, so a
 * mapping read back from toJson() is hidden.
 */
#include "core/options/SearchFieldMap.h"

#include "core/json/JsonReader.h"
#include "core/json/JsonValueText.h"

namespace vozurive {

SearchFieldMap SearchFieldMap::fromJson(const QString &clientProperty, json::Value json)
{
    json::requireObject(json, clientProperty.toStdString());
    SearchFieldMap map;
    map.m_clientProperty = clientProperty;
    map.m_criteriaProperty = json::optionalText(json, "criteriaProperty");
    map.m_dataType = json::optionalText(json, "dataType");
    map.m_nullable = json::optionalBool(json, "nullable").value_or(true);
    if (const std::optional<json::Value> valueMap = json::optionalObject(json, "valueMap"))
        map.m_valueMap = valueMap->toJson();
    map.m_description = json::optionalText(json, "description");
    // Taken with find() and kept as raw JSON, because a default may be any kind of value.
    if (const std::optional<json::Value> defaultValue = json.find("defaultValue"))
        map.m_defaultValue = defaultValue->toJson();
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

QString SearchFieldMap::fromMappedValue(const Json &clientValue) const
{
    QString text = jsonValueText(clientValue);
    if (!m_valueMap.is_object())
        return text;
    // Starts as the client's own text, so a value the map does not list passes through unchanged.
    QString mapped = text;
    // The loop runs on after a match: with {"1": "yes", "2": "yes"} the client value "yes" gives
    // "2".
    for (const auto &[serviceValue, mappedClientValue] : m_valueMap.items()) {
        if (jsonValueText(mappedClientValue) == text)
            mapped = json::toQString(serviceValue);
    }
    return mapped;
}

} // namespace vozurive
