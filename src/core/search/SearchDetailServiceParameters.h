#pragma once

#include "core/search/SearchOrigin.h"

#include <QString>

namespace vozurive {

// One detail request for a doctor or location identifier.
class SearchDetailServiceParameters
{
public:
    explicit SearchDetailServiceParameters(QString id = {}, double longitude = kSearchOriginLongitude,
                                           double latitude = kSearchOriginLatitude,
                                           bool includeMetadata = true);
    // A detail request made around `origin` (the distances in the answer are measured from it).
    SearchDetailServiceParameters(QString id, const SearchOrigin &origin, bool includeMetadata = true);

    // hostName + "/api/v1/vozurive/detail?ID=" and the fields; the identifier is percent-encoded so
    // that no identifier can add or change query parameters.
    QString searchDetailURL(const QString &hostName) const;

    const QString &id() const { return m_id; }
    double longitude() const { return m_longitude; }
    double latitude() const { return m_latitude; }
    bool includeMetadata() const { return m_includeMetadata; }

    void setId(const QString &id) { m_id = id; }
    void setIncludeMetadata(bool includeMetadata) { m_includeMetadata = includeMetadata; }

    static constexpr const char *kPath = "/api/v1/vozurive/detail";

private:
    QString m_id;
    double m_longitude;
    double m_latitude;
    bool m_includeMetadata;
};

} // namespace vozurive
