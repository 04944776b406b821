#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <optional>

namespace vozurive {

// A location's identifier in another system.
class ExternalId
{
public:
    // The empty record: every field none.
    ExternalId() = default;

    static ExternalId fromJson(json::Value json);
    Json toJson() const;

    const std::optional<QString> &externalIdType() const { return m_externalIdType; }
    const std::optional<QString> &externalId() const { return m_externalId; }

private:
    std::optional<QString> m_externalIdType;
    std::optional<QString> m_externalId;
};

} // namespace vozurive
