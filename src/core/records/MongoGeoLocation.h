#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QList>
#include <QString>
#include <optional>

namespace vozurive {

// A point in GeoJSON form: its type (such as Point) and its coordinates, longitude first, then
// latitude.
class MongoGeoLocation
{
public:
    MongoGeoLocation() = default;

    // "coordinates" is required and must be a list of doubles.
    static MongoGeoLocation fromJson(json::Value json);
    Json toJson() const;

    const std::optional<QString> &type() const { return m_type; }
    const QList<double> &coordinates() const { return m_coordinates; }

private:
    std::optional<QString> m_type;
    QList<double> m_coordinates;
};

} // namespace vozurive
