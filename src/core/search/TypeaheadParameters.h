#pragma once

#include "core/search/SearchOrigin.h"

#include <QString>

namespace vozurive {

// One typeahead request. Without any include flag set, doctors are searched.
class TypeaheadParameters
{
public:
    // `origin` is where the suggestions are looked for around.
    explicit TypeaheadParameters(QString keyword, bool includeDoctors = false, bool includeLocations = false,
                                 const SearchOrigin &origin = SearchOrigin());

    // hostName + "/api/v1/vozurive/typeahead?" and the fields as query pairs.
    QString typeaheadURL(const QString &hostName) const;

    const QString &keyword() const { return m_keyword; }
    int maxRows() const { return m_maxRows; }
    bool includeDoctors() const { return m_includeDoctors; }
    bool includeLocations() const { return m_includeLocations; }
    bool includeMetadata() const { return m_includeMetadata; }
    bool usePromiseAwaitAll() const { return m_usePromiseAwaitAll; }
    double lon() const { return m_lon; }
    double lat() const { return m_lat; }
    int maxRadiusMiles() const { return m_maxRadiusMiles; }

    static constexpr const char *kPath = "/api/v1/vozurive/typeahead";

private:
    QString m_keyword;
    int m_maxRows = 10;
    bool m_includeDoctors;
    bool m_includeLocations;
    bool m_includeMetadata = false;
    bool m_usePromiseAwaitAll = true;
    double m_lon;
    double m_lat;
    int m_maxRadiusMiles = 5000;
};

} // namespace vozurive
