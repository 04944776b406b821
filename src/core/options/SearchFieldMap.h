#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"
#include "core/options/SearchResultFilterType.h"

#include <QString>
#include <optional>

namespace vozurive {

// How the service takes one client property: the query name, the encoding of its value, the value
// map between client and service values, its label, its default and how it is offered as a filter.
class SearchFieldMap
{
public:
    SearchFieldMap() = default;

    // Reads one entry of "fieldMappings"; the entry's key is the client property name. A missing or
    // null "nullable" reads as true, a missing or null "filterType" as hidden.
    static SearchFieldMap fromJson(const QString &clientProperty, json::Value json);
    // "clientProperty", "criteriaProperty", "dataType", "nullable", "valueMap", "description",
    // "defaultValue", in this order; the filter kind is not written.
    Json toJson() const;

    // The service value for a client value: the value's text, or the key of the last value-map entry
    // whose value equals it.
    QString fromMappedValue(const Json &clientValue) const;

    const QString &clientProperty() const { return m_clientProperty; }
    const std::optional<QString> &criteriaProperty() const { return m_criteriaProperty; }
    // The name sent on the wire: the criterion, or the client property name when there is none.
    const QString &queryName() const { return m_criteriaProperty ? *m_criteriaProperty : m_clientProperty; }
    const std::optional<QString> &dataType() const { return m_dataType; }
    bool nullable() const { return m_nullable; }
    // A JSON object from service value to client value, or null.
    const Json &valueMap() const { return m_valueMap; }
    const std::optional<QString> &description() const { return m_description; }
    // Null when there is no default.
    const Json &defaultValue() const { return m_defaultValue; }
    SearchResultFilterType filterType() const { return m_filterType; }

private:
    QString m_clientProperty;
    std::optional<QString> m_criteriaProperty;
    std::optional<QString> m_dataType;
    bool m_nullable = true;
    Json m_valueMap;
    std::optional<QString> m_description;
    Json m_defaultValue;
    SearchResultFilterType m_filterType = SearchResultFilterType::hidden;
};

} // namespace vozurive
