/*
 * Moves a provider's links between JSON and a record. The links stay text and are not parsed as
 * URLs, and each may be none independently of the others. A none is written as null under its key.
 */
#include "core/records/ProviderURLs.h"

#include "core/json/JsonReader.h"

namespace vozurive {

ProviderURLs ProviderURLs::fromJson(json::Value json)
{
    json::requireObject(json, "urls");
    ProviderURLs urls;
    urls.m_websiteUrl = json::optionalText(json, "website_url");
    urls.m_photoProfileUrl = json::optionalText(json, "photo_profile_url");
    urls.m_videoProfileUrl = json::optionalText(json, "video_profile_url");
    urls.m_pageUrl = json::optionalText(json, "page_url");
    return urls;
}

Json ProviderURLs::toJson() const
{
    Json json = Json::object();
    json["website_url"] = json::orNull(m_websiteUrl);
    json["photo_profile_url"] = json::orNull(m_photoProfileUrl);
    json["video_profile_url"] = json::orNull(m_videoProfileUrl);
    json["page_url"] = json::orNull(m_pageUrl);
    return json;
}

} // namespace vozurive
