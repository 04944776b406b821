/*
 * Builds a location from JSON, writes it back to JSON, and answers a few yes/no questions about
 * it. Search matches and detail answers share one reader, read, whose detail flag decides whether
 * hours are filtered and providers are read. The reader fills the SearchBase part first, then the
 * location's own fields through the fromJson of each nested record, and tidies the type names
 * last. The questions at the end look only at the stored flags, opening state and reservation
 * data.
 */
#include "core/records/Location.h"

#include "core/json/JsonReader.h"
#include "core/records/RecordHelpers.h"
#include "core/util/TextHelpers.h"

namespace vozurive {

using namespace Qt::StringLiterals;

namespace {
// The health system's own medical group, listed as a type of most of its locations.
const QString medicalGroupTypeName = u"Reduvazo Medical Group"_s;
} // namespace

// Takes over an already read base and leaves the location's own members at their defaults; read
// then fills them one by one.
Location::Location(SearchBase base)
    : SearchBase(std::move(base))
{ }

const QString &Location::defaultSquareProfileSvg()
{
    // Built on the first call and kept for the life of the program, which is why a reference can
    // be returned. With kindWord "location" the result is assets/svg/profile-square-location.svg.
    static const QString asset = u"assets/svg/profile-square-"_qs + kindWord + u".svg"_qs;
    return asset;
}

Location Location::fromJson(const std::optional<QString> &searchKeyword, json::Value json)
{
    // With detail false the hours stay unfiltered and the providers list stays empty, even if the
    // match carries providers.
    return read(searchKeyword, json, false);
}

Location Location::fromDetailJson(json::Value json)
{
    return read(std::nullopt, json, true);
}

// Required values are read without a fallback, so a location lacking one of them is not returned
// at all. Nested objects marked optional leave their member none when absent.
Location Location::read(const std::optional<QString> &searchKeyword, json::Value json, bool detail)
{
    using records::objectList;
    Location location(SearchBase::fromJson(searchKeyword, json));
    location.m_locationId = json::requiredText(json, "location_id");
    location.m_name = json::requiredText(json, "name");
    location.m_address = Address::fromJson(json::requiredObject(json, "address"));
    if (const std::optional<json::Value> coordinates = json::optionalObject(json, "coordinates"))
        location.m_coordinates = LocationCoordinates::fromJson(*coordinates);
    location.m_contactInfo = LocationContactInfo::fromJson(json::requiredObject(json, "contact_info"));
    location.m_reserveMySpot = LocationReserveMySpot::fromJson(json::requiredObject(json, "reserve_my_spot"));
    if (const std::optional<json::Value> attributes = json::optionalObject(json, "attributes"))
        location.m_attributes = LocationAttributes::fromJson(*attributes);
    location.m_flags = LocationFlags::fromJson(json::requiredObject(json, "flags"));
    location.m_locationIds = objectList(json, "location_ids", &ExternalId::fromJson);
    location.m_openWhen = LocationOpenWhen::fromJson(json::requiredObject(json, "open_when"));
    location.m_providerLocationHoursId = json::optionalText(json, "provider_location_hours_id");
    location.m_providerLocationHours =
        objectList(json, "provider_location_hours", &LocationProviderLocationHours::fromJson);
    // Only detail records drop hours that are not valid. A search match keeps them, so hasHours
    // can be true for a match and false for the detail record of the same place.
    if (detail)
        location.m_providerLocationHours.removeIf(
            [](const LocationProviderLocationHours &hours) { return !hours.valid(); });
    location.m_ailmentsTreated = json::textList(json, "ailments_treated");
    location.m_services = objectList(json, "services", &ServicePointer::fromJson);
    location.m_serviceNames = json::textList(json, "service_names");
    location.m_locationTypes = objectList(json, "location_types", &LocationType::fromJson);
    location.m_locationTypeNames = json::textList(json, "location_type_names");
    location.m_associatedLocations = objectList(json, "associated_locations", &LocationPointer::fromJson);
    location.m_links = objectList(json, "links", &LocationLink::fromJson);
    // Search records leave this list empty, so hasProviders tells what was loaded and not whether
    // the location has providers.
    if (detail)
        location.m_providers = objectList(json, "providers", &LocationProvider::fromJson);
    if (const std::optional<json::Value> geoLocation = json::optionalObject(json, "geo_location"))
        location.m_geoLocation = MongoGeoLocation::fromJson(*geoLocation);
    // Read in both modes and independent of the list above: a search match can report a count of
    // 12 while providers() is empty.
    location.m_providerCount = json::requiredInt(json, "provider_count");

    // The medical group's own name says nothing when the location has a more specific type.
    QStringList &typeNames = location.m_locationTypeNames;
    // The size test keeps the name when it stands alone, so a location is not left without a type
    // name. A list of the group's name and "Imaging" becomes just "Imaging". removeOne takes out
    // the first match only, and m_locationTypes still holds the group's own record.
    if (typeNames.size() > 1)
        typeNames.removeOne(medicalGroupTypeName);
    sortByKeyword(typeNames, searchKeyword);
    return location;
}

Json Location::toJson() const
{
    using records::toJsonList;
    // Starts from the object of the base class; a key set below would replace the same key written
    // by the base.
    Json json = SearchBase::toJson();
    json["location_id"] = m_locationId.toStdString();
    json["name"] = m_name.toStdString();
    json["address"] = m_address.toJson();
    json["coordinates"] = m_coordinates ? m_coordinates->toJson() : Json(nullptr);
    json["contact_info"] = m_contactInfo.toJson();
    json["reserve_my_spot"] = m_reserveMySpot.toJson();
    json["flags"] = m_flags.toJson();
    json["location_ids"] = toJsonList(m_locationIds);
    json["open_when"] = m_openWhen.toJson();
    json["provider_location_hours_id"] = json::orNull(m_providerLocationHoursId);
    json["provider_location_hours"] = toJsonList(m_providerLocationHours);
    json["ailments_treated"] = json::toJson(m_ailmentsTreated);
    json["services"] = toJsonList(m_services);
    json["service_names"] = json::toJson(m_serviceNames);
    json["location_types"] = toJsonList(m_locationTypes);
    // These are the names as read left them, possibly without the group's name and in sorted
    // order, not the list as received.
    json["location_type_names"] = json::toJson(m_locationTypeNames);
    json["associated_locations"] = toJsonList(m_associatedLocations);
    json["links"] = toJsonList(m_links);
    json["providers"] = toJsonList(m_providers);
    json["geo_location"] = m_geoLocation ? m_geoLocation->toJson() : Json(nullptr);
    json["provider_count"] = m_providerCount;
    return json;
}

QString Location::locationNameWrapped() const
{
    return cleanAddress(m_name);
}

bool Location::hasReservations() const
{
    // Either sign is enough: a location whose hold flag is false still counts when it has an
    // identifier with text.
    return records::isTrue(m_reserveMySpot.holdMyPlace()) || records::hasText(m_reserveMySpot.clockwiseId());
}

bool Location::hasChips() const
{
    using records::isTrue;
    // A new kind of chip needs its condition added here, or a location having only that chip would
    // answer false.
    return isTrue(m_openWhen.now()) || isTrue(m_flags.acceptWalkIns()) || isTrue(m_flags.onsiteImaging())
        || isTrue(m_flags.onsiteLabDraws()) || hasReservations();
}

} // namespace vozurive
