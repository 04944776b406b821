#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"
#include "core/records/Address.h"
#include "core/records/Contacts.h"
#include "core/records/ExternalId.h"
#include "core/records/LocationAttributes.h"
#include "core/records/LocationContactInfo.h"
#include "core/records/LocationCoordinates.h"
#include "core/records/LocationFlags.h"
#include "core/records/LocationLink.h"
#include "core/records/LocationOpenWhen.h"
#include "core/records/LocationPointer.h"
#include "core/records/LocationProvider.h"
#include "core/records/LocationProviderLocationHours.h"
#include "core/records/LocationReserveMySpot.h"
#include "core/records/LocationType.h"
#include "core/records/MongoGeoLocation.h"
#include "core/records/SearchBase.h"
#include "core/records/ServicePointer.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <optional>

namespace vozurive {

using namespace Qt::StringLiterals;

// One care location (clinic, urgent care, imaging centre, pharmacy), read from a match of a location
// search or from a location's detail answer. Only detail records hold the providers.
class Location : public SearchBase
{
public:
    // The record kind's word, which names its default profile image.
    static inline const QString kindWord = u"location"_s;

    Location() = default;

    // Reads one match of a location search. Throws JsonReadError on a missing required value or a
    // value of the wrong JSON type. The location type names lose the medical group's own name unless
    // it is the only one, and are ordered by the keyword.
    static Location fromJson(const std::optional<QString> &searchKeyword, json::Value json);
    // Reads the "detail" object of a location's detail answer: as a search result without keyword,
    // keeping only hours with a description, and with the providers.
    static Location fromDetailJson(json::Value json);
    Json toJson() const;

    // Asset name of the profile image of a location without a photo.
    static const QString &defaultSquareProfileSvg();

    const QString &locationId() const { return m_locationId; }
    const QString &name() const { return m_name; }
    const Address &address() const { return m_address; }
    const LocationContactInfo &contactInfo() const { return m_contactInfo; }
    const LocationReserveMySpot &reserveMySpot() const { return m_reserveMySpot; }
    const LocationFlags &flags() const { return m_flags; }
    const LocationOpenWhen &openWhen() const { return m_openWhen; }
    const QList<LocationProviderLocationHours> &providerLocationHours() const
    {
        return m_providerLocationHours;
    }
    const QStringList &locationTypeNames() const { return m_locationTypeNames; }
    qint64 providerCount() const { return m_providerCount; }
    const QList<ExternalId> &locationIds() const { return m_locationIds; }
    const std::optional<QString> &providerLocationHoursId() const { return m_providerLocationHoursId; }
    const std::optional<LocationCoordinates> &coordinates() const { return m_coordinates; }
    const std::optional<LocationAttributes> &attributes() const { return m_attributes; }
    const QStringList &ailmentsTreated() const { return m_ailmentsTreated; }
    const QList<ServicePointer> &services() const { return m_services; }
    const QStringList &serviceNames() const { return m_serviceNames; }
    const QList<LocationType> &locationTypes() const { return m_locationTypes; }
    const QList<LocationPointer> &associatedLocations() const { return m_associatedLocations; }
    const QList<LocationLink> &links() const { return m_links; }
    const QList<LocationProvider> &providers() const { return m_providers; }
    const std::optional<MongoGeoLocation> &geoLocation() const { return m_geoLocation; }

    // The name with its separators turned into line breaks.
    QString locationNameWrapped() const;

    bool hasProviders() const { return !m_providers.isEmpty(); }
    // Services offered (the service records, not the service names).
    bool hasServices() const { return !m_services.isEmpty(); }
    bool hasHours() const { return !m_providerLocationHours.isEmpty(); }
    // Places can be held, or the location has a queue reservation identifier.
    bool hasReservations() const;
    // Open now, walk-ins, imaging or laboratory draws on site, or reservations.
    bool hasChips() const;

    // The location's own contacts.
    Contacts contacts() const { return Contacts(std::nullopt, m_contactInfo); }

private:
    explicit Location(SearchBase base);

    static Location read(const std::optional<QString> &searchKeyword, json::Value json, bool detail);

    QString m_locationId;
    QString m_name;
    Address m_address;
    LocationContactInfo m_contactInfo;
    LocationReserveMySpot m_reserveMySpot;
    LocationFlags m_flags;
    LocationOpenWhen m_openWhen;
    QList<LocationProviderLocationHours> m_providerLocationHours;
    QStringList m_locationTypeNames;
    qint64 m_providerCount = 0;
    QList<ExternalId> m_locationIds;
    std::optional<QString> m_providerLocationHoursId;
    std::optional<LocationCoordinates> m_coordinates;
    std::optional<LocationAttributes> m_attributes;
    QStringList m_ailmentsTreated;
    QList<ServicePointer> m_services;
    QStringList m_serviceNames;
    QList<LocationType> m_locationTypes;
    QList<LocationPointer> m_associatedLocations;
    QList<LocationLink> m_links;
    QList<LocationProvider> m_providers;
    std::optional<MongoGeoLocation> m_geoLocation;
};

} // namespace vozurive
