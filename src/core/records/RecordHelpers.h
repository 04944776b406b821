#pragma once

#include "core/json/Json.h"
#include "core/json/JsonReader.h"
#include "core/log/SourceLocation.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>
#include <string_view>

// Small rules shared by the provider records: how absent values count when a record is tested,
// date-times in JSON, and lists of sub-records.
namespace vozurive::records {

// A text that is present and not empty.
inline bool hasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

// A flag that is present and true; none counts as false.
inline bool isTrue(const std::optional<bool> &flag)
{
    return flag.value_or(false);
}

// The text under the key parsed as an ISO 8601 date-time, in UTC; none when missing or null. A text
// that is not a valid date-time throws JsonReadError naming the key.
std::optional<QDateTime> optionalDateTime(json::Value object, std::string_view key,
                                          SourceLocation where = SourceLocation::current());

// The date-time as ISO 8601 text in UTC with milliseconds, or null.
Json dateTimeToJson(const std::optional<QDateTime> &dateTime);

// The list of objects under the key, each read by `read`, in order; empty when missing or null.
// An item that is not an object throws JsonReadError.
template<typename Read>
auto objectList(json::Value object, std::string_view key, Read read,
                SourceLocation where = SourceLocation::current())
{
    QList<decltype(read(std::declval<json::Value>()))> items;
    if (const std::optional<json::Value> list = json::optionalList(object, key, where)) {
        items.reserve(qsizetype(list->size()));
        for (const json::Value item : *list)
            items.append(read(json::requireObject(item, key, where)));
    }
    return items;
}

// The records written with their own toJson, as a JSON list.
template<typename Record> Json toJsonList(const QList<Record> &records)
{
    Json list = Json::array();
    for (const Record &record : records)
        list.push_back(record.toJson());
    return list;
}

// An identifier for the trace lines of detail screens: padded on the left with blanks to at least
// five characters; "null" when there is none.
QString paddedId(const std::optional<QString> &id);

} // namespace vozurive::records
