#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <QtGlobal>
#include <optional>

namespace vozurive {

// A link shown for a location, with what it points to and its place in the list.
class LocationLink
{
public:
    // The empty record: every field none.
    LocationLink() = default;

    static LocationLink fromJson(json::Value json);
    Json toJson() const;

    const std::optional<QString> &name() const { return m_name; }
    const std::optional<QString> &websiteUrl() const { return m_websiteUrl; }
    const std::optional<QString> &linkType() const { return m_linkType; }
    const std::optional<QString> &linkTypes() const { return m_linkTypes; }
    const std::optional<QString> &linkProviderId() const { return m_linkProviderId; }
    const std::optional<QString> &linkLocationId() const { return m_linkLocationId; }
    const std::optional<QString> &linkServiceId() const { return m_linkServiceId; }
    const std::optional<qint64> &sequence() const { return m_sequence; }

private:
    std::optional<QString> m_name;
    std::optional<QString> m_websiteUrl;
    std::optional<QString> m_linkType;
    std::optional<QString> m_linkTypes;
    std::optional<QString> m_linkProviderId;
    std::optional<QString> m_linkLocationId;
    std::optional<QString> m_linkServiceId;
    std::optional<qint64> m_sequence;
};

} // namespace vozurive
