#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QtGlobal>
#include <optional>

namespace vozurive {

// A provider's rating: the average of the stars given and how many ratings it is made of.
class StarRating
{
public:
    StarRating() = default;

    static StarRating fromJson(json::Value json);
    Json toJson() const;

    const std::optional<double> &average() const { return m_average; }
    const std::optional<qint64> &count() const { return m_count; }

private:
    std::optional<double> m_average;
    std::optional<qint64> m_count;
};

} // namespace vozurive
