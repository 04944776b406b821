/*
 * Holds a service's identifiers, name and link as optional texts that fromJson() fills and that
 * have no setters.
 */
#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <optional>

namespace vozurive {

// A service offered at a location.
class ServicePointer
{
public:
    // The empty record: every field none.
    ServicePointer() = default;

    // Throws JsonReadError when the value is not an object.
    static ServicePointer fromJson(json::Value json);
    Json toJson() const;

    // The getters return references into the record, so a reference must not outlive it.
    const std::optional<QString> &serviceId() const { return m_serviceId; }
    const std::optional<QString> &serviceTypeCode() const { return m_serviceTypeCode; }
    const std::optional<QString> &name() const { return m_name; }
    const std::optional<QString> &websiteUrl() const { return m_websiteUrl; }

private:
    std::optional<QString> m_serviceId;
    std::optional<QString> m_serviceTypeCode;
    std::optional<QString> m_name;
    std::optional<QString> m_websiteUrl;
};

} // namespace vozurive
