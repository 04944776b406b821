#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"
#include "core/records/Address.h"
#include "core/records/Contacts.h"
#include "core/records/DoctorAttributes.h"
#include "core/records/DoctorContactInfo.h"
#include "core/records/DoctorEducation.h"
#include "core/records/DoctorLocation.h"
#include "core/records/DoctorLocationFlags.h"
#include "core/records/DoctorName.h"
#include "core/records/SearchBase.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vozurive {

using namespace Qt::StringLiterals;

class SearchOptionsForType;

// One doctor (provider), read from a match of a doctor search or from a doctor's detail answer. Only
// detail records hold the name parts, the locations, the flags, the attributes and the education;
// on search results these are empty.
class Doctor : public SearchBase
{
public:
    // The record kind's word, which names its default profile image.
    static inline const QString kindWord = u"doctor"_s;

    Doctor() = default;

    // Reads one match of a doctor search. Throws JsonReadError on a missing required value, a value
    // of the wrong JSON type or a soonest date that is not an ISO 8601 date-time.
    static Doctor fromJson(const std::optional<QString> &searchKeyword, json::Value json);
    // Reads the "detail" object of a doctor's detail answer; "locations" is required, and the
    // scheduling and visit flags come from "flags".
    static Doctor fromDetailJson(json::Value json);
    Json toJson() const;

    // Asset name of the profile image of a doctor without a photo.
    static const QString &defaultSquareProfileSvg();

    const QString &providerId() const { return m_providerId; }
    const QString &wholeName() const { return m_wholeName; }
    bool onMyCareteam() const { return m_onMyCareteam; }
    const std::optional<QDateTime> &soonestNewPatient() const { return m_soonestNewPatient; }
    const std::optional<Address> &address() const { return m_address; }
    const DoctorContactInfo &contactInfo() const { return m_contactInfo; }
    bool acceptNewPatients() const { return m_acceptNewPatients; }
    bool openScheduling() const { return m_openScheduling; }
    bool videoVisits() const { return m_videoVisits; }
    bool isPCP() const { return m_isPCP; }
    bool isSpecialist() const { return m_isSpecialist; }
    bool usesHealthSystemsEmr() const { return m_usesHealthSystemsEmr; }
    // The primary location: the first of the locations.
    const std::optional<DoctorLocation> &location() const { return m_location; }
    const QList<DoctorLocation> &locations() const { return m_locations; }
    const DoctorLocationFlags &flags() const { return m_flags; }
    const std::optional<DoctorName> &name() const { return m_name; }
    const DoctorAttributes &attributes() const { return m_attributes; }
    const QList<DoctorEducation> &education() const { return m_education; }

    bool hasEducation() const { return !m_education.isEmpty(); }
    bool hasLocations() const { return !m_locations.isEmpty(); }
    bool hasSoonestAvailable() const { return m_soonestNewPatient.has_value(); }

    // The soonest appointment for new patients as "EEEE M/d h:mm a" in US English, for example
    // "Monday 7/15 9:30 AM"; the empty text when there is none. "PST" is Pacific time at a fixed
    // UTC-8 all year, without daylight saving; any other zone name gives UTC.
    QString soonestAvailable(const QString &timeZone) const;
    QString soonestPST() const { return soonestAvailable(u"PST"_s); }
    // The wall-clock time in Pacific time as the program shows it (UTC-8 all year), as a UTC date-time
    // whose date and time are those the user reads.
    static QDateTime pacificWallClock(const QDateTime &dateTime);

    // Scheduling is offered with open scheduling, or else when new patients are accepted.
    bool offerScheduling() const { return m_openScheduling || m_acceptNewPatients; }
    bool hasChips() const
    {
        return m_acceptNewPatients || m_openScheduling || m_videoVisits || m_usesHealthSystemsEmr;
    }

    // The doctor's own contacts, then those of the primary location, without duplicates.
    Contacts contacts() const;

    // The labels of the age groups the doctor sees, newborns to geriatrics, as the options describe
    // the flag names.
    QStringList agesTreated(const SearchOptionsForType &options) const;
    bool hasAgesTreated() const { return m_flags.hasAgesTreated(); }

private:
    explicit Doctor(SearchBase base);

    // What both readers read alike.
    static Doctor readCommon(const std::optional<QString> &searchKeyword, json::Value json);
    static std::optional<QDateTime> readSoonest(json::Value object);

    QString m_providerId;
    QString m_wholeName;
    bool m_onMyCareteam = false;
    std::optional<QDateTime> m_soonestNewPatient;
    std::optional<Address> m_address;
    DoctorContactInfo m_contactInfo;
    bool m_acceptNewPatients = false;
    bool m_openScheduling = false;
    bool m_videoVisits = false;
    bool m_isPCP = false;
    bool m_isSpecialist = false;
    bool m_usesHealthSystemsEmr = false;
    std::optional<DoctorLocation> m_location;
    QList<DoctorLocation> m_locations;
    DoctorLocationFlags m_flags;
    std::optional<DoctorName> m_name;
    DoctorAttributes m_attributes;
    QList<DoctorEducation> m_education;
};

} // namespace vozurive
