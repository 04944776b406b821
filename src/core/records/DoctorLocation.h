#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"
#include "core/records/Address.h"
#include "core/records/DoctorLocationFlags.h"
#include "core/records/DoctorLocationServiceHours.h"
#include "core/records/LocationContactInfo.h"
#include "core/records/LocationCoordinates.h"
#include "core/records/LocationReserveMySpot.h"
#include "core/records/MongoGeoLocation.h"
#include "core/records/ProviderURLs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vozurive {

// A location where a doctor practises, as seen from the doctor: address, contact information,
// coordinates, the doctor's flags there, services and their hours, and the distance from the search
// origin. The first of a doctor's locations is the doctor's primary location.
class DoctorLocation
{
public:
    DoctorLocation() = default;

    // Reads one item of a doctor's "locations" list. "coordinates" is required; the other objects
    // give their empty record when missing, "geo_location" gives none.
    static DoctorLocation fromJson(json::Value json);
    Json toJson() const;

    const std::optional<QString> &locationId() const { return m_locationId; }
    const std::optional<QString> &epicDepartmentId() const { return m_epicDepartmentId; }
    const Address &address() const { return m_address; }
    const LocationContactInfo &contactInfo() const { return m_contactInfo; }
    const LocationCoordinates &coordinates() const { return m_coordinates; }
    const DoctorLocationFlags &flags() const { return m_flags; }
    const LocationReserveMySpot &reserveMySpot() const { return m_reserveMySpot; }
    const QStringList &serviceNames() const { return m_serviceNames; }
    const QStringList &locationTypeNames() const { return m_locationTypeNames; }
    const std::optional<MongoGeoLocation> &geoLocation() const { return m_geoLocation; }
    const QList<DoctorLocationServiceHours> &serviceHours() const { return m_serviceHours; }
    const ProviderURLs &urls() const { return m_urls; }
    const std::optional<double> &distanceMiles() const { return m_distanceMiles; }

    // The address's location name, or the empty text.
    QString locationName() const { return m_address.locationName().value_or(QString()); }
    bool hasLocationName() const { return !locationName().isEmpty(); }
    bool hasAddress() const { return m_address.hasData(); }
    bool hasLocationNameAndAddress() const { return hasLocationName() && hasAddress(); }

    // "id: " with the location id padded to five characters ("null" when there is none), then
    // ", name: " and the location name. Used in trace lines.
    QString toString() const;

private:
    std::optional<QString> m_locationId;
    std::optional<QString> m_epicDepartmentId;
    Address m_address;
    LocationContactInfo m_contactInfo;
    LocationCoordinates m_coordinates;
    DoctorLocationFlags m_flags;
    LocationReserveMySpot m_reserveMySpot;
    QStringList m_serviceNames;
    QStringList m_locationTypeNames;
    std::optional<MongoGeoLocation> m_geoLocation;
    QList<DoctorLocationServiceHours> m_serviceHours;
    ProviderURLs m_urls;
    std::optional<double> m_distanceMiles;
};

} // namespace vozurive
