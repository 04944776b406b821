/*
 * Carries a rating between JSON and a record. Average and count are read independently, so either
 * may be none while the other is set.
 */
#include "core/records/StarRating.h"

#include "core/json/JsonReader.h"

namespace vozurive {

StarRating StarRating::fromJson(json::Value json)
{
    json::requireObject(json, "rating");
    StarRating rating;
    rating.m_average = json::optionalDouble(json, "average");
    rating.m_count = json::optionalInt(json, "count");
    return rating;
}

Json StarRating::toJson() const
{
    Json json = Json::object();
    json["average"] = json::orNull(m_average);
    json["count"] = json::orNull(m_count);
    return json;
}

} // namespace vozurive
