#pragma once

#include "core/records/Address.h"
#include "core/records/Contacts.h"
#include "core/records/Doctor.h"
#include "core/records/DoctorContactInfo.h"
#include "core/records/Location.h"
#include "core/records/LocationContactInfo.h"
#include "core/records/ProviderURLs.h"
#include "core/records/RecordKind.h"
#include "core/records/StarRating.h"

#include <QString>
#include <optional>

namespace vozurive {

// The record a detail screen shows (exactly one doctor or one location) and the values the screen
// derives from it. No widgets: what the screen shows is decided here.
class SearchDetailRecord
{
public:
    explicit SearchDetailRecord(Doctor doctor)
        : m_doctor(std::move(doctor))
    { }
    explicit SearchDetailRecord(Location location)
        : m_location(std::move(location))
    { }

    bool isDoctor() const { return m_doctor.has_value(); }
    bool isLocation() const { return m_location.has_value(); }
    RecordKind kind() const { return isDoctor() ? RecordKind::doctor : RecordKind::location; }
    // The doctor; throws "Doctor is null" for a location.
    const Doctor &doctor() const;
    // The location; throws "Location is null" for a doctor.
    const Location &location() const;
    const Doctor *doctorOrNull() const { return m_doctor ? &*m_doctor : nullptr; }
    const Location *locationOrNull() const { return m_location ? &*m_location : nullptr; }

    QString id() const;
    QString name() const;
    // "Doctor" or "Location".
    QString itemTypeDisplayName() const;
    std::optional<Address> address() const;
    // Empty without an address; else the address's location name (a doctor's), or "Address".
    QString addressHeading() const;
    double distanceMiles() const;
    // The distance with exactly one decimal and " mi".
    QString distanceText() const;
    const StarRating &rating() const;
    // "Directory information updated on …", or empty when the answer does not say.
    QString directoryUpdatedText() const;
    Contacts contacts() const;
    bool hasContacts() const { return contacts().isNotEmpty(); }
    std::optional<DoctorContactInfo> doctorContactInfo() const;
    std::optional<LocationContactInfo> locationContactInfo() const;
    const ProviderURLs &urls() const;
    // The biography wrapped for the renderer (zoomed twice, links black without underline), or
    // empty when there is no biography.
    QString bioHTML() const;
    bool hasBio() const { return !bioHTML().isEmpty(); }
    int doctorLocationCount() const { return m_doctor ? int(m_doctor->locations().size()) : 0; }
    int locationDoctorCount() const { return m_location ? int(m_location->providers().size()) : 0; }
    // The chips of a location's chips row, in order: "Open Now", "Walk-ins", "Reserve Spot",
    // "Has Imaging", "Has Lab", each only when it holds.
    QStringList locationChips() const;

private:
    std::optional<Doctor> m_doctor;
    std::optional<Location> m_location;
};

} // namespace vozurive
