#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"
#include "core/records/DoctorName.h"
#include "core/records/ProviderURLs.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace vozurive {

// One doctor who practises at a location, as listed in the location's detail. Its lists keep the
// service's order.
class LocationProvider
{
public:
    LocationProvider() = default;

    static LocationProvider fromJson(json::Value json);
    // Every field but the URLs.
    Json toJson() const;

    const std::optional<QString> &providerId() const { return m_providerId; }
    const std::optional<QString> &npi() const { return m_npi; }
    const DoctorName &name() const { return m_name; }
    const QStringList &specialties() const { return m_specialties; }
    const QStringList &insurances() const { return m_insurances; }
    const QStringList &languages() const { return m_languages; }
    const std::optional<QDateTime> &soonestNewPatient() const { return m_soonestNewPatient; }
    const ProviderURLs &urls() const { return m_urls; }

    bool hasSpecialties() const { return !m_specialties.isEmpty(); }

    // "id: " with the provider id padded to five characters, ", name: " with the whole name and
    // ", npi: " with the npi; whatever is none is written as null. Used in trace lines.
    QString toString() const;

private:
    std::optional<QString> m_providerId;
    std::optional<QString> m_npi;
    DoctorName m_name;
    QStringList m_specialties;
    QStringList m_insurances;
    QStringList m_languages;
    std::optional<QDateTime> m_soonestNewPatient;
    ProviderURLs m_urls;
};

} // namespace vozurive
