#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"
#include "core/records/ProviderURLs.h"
#include "core/records/StarRating.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>

namespace vozurive {

// The part that doctors and locations share: national provider identifier, distance from the search
// origin, links, rating, and the specialty, language and insurance lists. Doctor and Location extend
// it; their readers read this part first.
class SearchBase
{
public:
    // Reads the common part. The keyword is that of the search that returned the record (none for
    // detail records); it only orders the specialties. Throws JsonReadError on a missing "distance" or
    // any value of the wrong JSON type.
    static SearchBase fromJson(const std::optional<QString> &searchKeyword, json::Value json);
    // "npi", "distance", "urls", "specialties", "languages", "insurances", "rating", in this order.
    Json toJson() const;

    const std::optional<QString> &npi() const { return m_npi; }
    double distanceMiles() const { return m_distanceMiles; }
    const ProviderURLs &urls() const { return m_urls; }
    const StarRating &rating() const { return m_rating; }
    const QStringList &specialties() const { return m_specialties; }
    const QStringList &languages() const { return m_languages; }
    const QStringList &insurances() const { return m_insurances; }
    const std::optional<QString> &searchKeyword() const { return m_searchKeyword; }
    // When the directory the service took the record from last changed it ("last_updated", a
    // YYYY-MM-DD text that only detail answers of imported directories carry); none when the answer
    // does not say or the text is no such date.
    const std::optional<QDate> &directoryUpdated() const { return m_directoryUpdated; }
    // "Directory information updated on March 4, 2026", or empty without that date.
    QString directoryUpdatedText() const;

    bool hasSpecialties() const { return !m_specialties.isEmpty(); }
    bool hasInsurances() const { return !m_insurances.isEmpty(); }

    // Asset name of the health system's electronic-records logo (the UI resolves and caches it).
    static const QString &usesHealthSystemEmrSVG();
    static const QString &healthSystemInNetworkSvg() { return usesHealthSystemEmrSVG(); }

    // Orders items that contain the keyword (case-insensitively) first, and within each group the
    // shorter ones first; by length alone when there is no keyword.
    static void sortByKeyword(QStringList &items, const std::optional<QString> &keyword);

protected:
    SearchBase() = default;

private:
    std::optional<QString> m_npi;
    double m_distanceMiles = 0.0;
    ProviderURLs m_urls;
    QStringList m_specialties;
    StarRating m_rating;
    QStringList m_languages;
    QStringList m_insurances;
    std::optional<QString> m_searchKeyword;
    std::optional<QDate> m_directoryUpdated;
};

} // namespace vozurive
