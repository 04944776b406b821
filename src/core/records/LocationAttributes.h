#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <optional>

namespace vozurive {

// A location's description: biography as HTML, content type, and whether it is a location or a
// pharmacy.
class LocationAttributes
{
public:
    // The empty record: every field none.
    LocationAttributes() = default;

    static LocationAttributes fromJson(json::Value json);
    Json toJson() const;

    const std::optional<QString> &bioHtml() const { return m_bioHtml; }
    const std::optional<QString> &contentType() const { return m_contentType; }
    const std::optional<QString> &locationOrPharmacy() const { return m_locationOrPharmacy; }

private:
    std::optional<QString> m_bioHtml;
    std::optional<QString> m_contentType;
    std::optional<QString> m_locationOrPharmacy;
};

} // namespace vozurive
