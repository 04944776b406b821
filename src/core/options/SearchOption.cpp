/*
 * Carries one option between JSON and memory. The code stays raw JSON, so a text or a number goes
 * back out as the kind it came in, while the descriptions and the default flag are converted to
 * typed members.
 */
#include "core/options/SearchOption.h"

#include "core/json/JsonReader.h"

namespace vozurive {

SearchOption::SearchOption(Json code, QString shortDescription, QString longDescription, bool defaultOption)
    : m_code(std::move(code))
    , m_shortDescription(std::move(shortDescription))
    , m_longDescription(std::move(longDescription))
    , m_defaultOption(defaultOption)
{ }

SearchOption SearchOption::fromJson(json::Value json)
{
    json::requireObject(json, "search option");
    const std::optional<json::Value> code = json.find("code");
    // A missing code becomes a default-constructed Json, which is null, so toJson() then writes
    // the key with null rather than leaving it out.
    return SearchOption(code ? code->toJson() : Json(), json::requiredText(json, "short_description"),
                        json::requiredText(json, "long_description"), json::requiredBool(json, "default"));
}

Json SearchOption::toJson() const
{
    Json json = Json::object();
    json["code"] = m_code;
    json["short_description"] = m_shortDescription.toStdString();
    json["long_description"] = m_longDescription.toStdString();
    json["default"] = m_defaultOption;
    return json;
}

} // namespace vozurive
