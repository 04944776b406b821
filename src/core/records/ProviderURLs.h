#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <optional>

namespace vozurive {

// The links of a provider: web site, profile photo, profile video and the provider's page.
class ProviderURLs
{
public:
    ProviderURLs() = default;

    static ProviderURLs fromJson(json::Value json);
    Json toJson() const;

    const std::optional<QString> &websiteUrl() const { return m_websiteUrl; }
    const std::optional<QString> &photoProfileUrl() const { return m_photoProfileUrl; }
    const std::optional<QString> &videoProfileUrl() const { return m_videoProfileUrl; }
    const std::optional<QString> &pageUrl() const { return m_pageUrl; }

    // The photo URL as received, or the empty text when there is none. Callers test
    // photoProfileUrl() first and show the kind's default profile image when it is none.
    QString proxyPhotoProfileURL() const { return m_photoProfileUrl.value_or(QString()); }

private:
    std::optional<QString> m_websiteUrl;
    std::optional<QString> m_photoProfileUrl;
    std::optional<QString> m_videoProfileUrl;
    std::optional<QString> m_pageUrl;
};

} // namespace vozurive
