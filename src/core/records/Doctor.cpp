/*
 * Turns the service's JSON into doctor records, writes them back as JSON and derives display texts
 * from them. Search matches and detail answers differ in shape, so each has its own reader; both
 * start with readCommon and then fill the same name, address, soonest date and flag members from
 * different places. A detail answer also fills the members that back contacts() and agesTreated(),
 * such as the primary location and the flags. Pacific times go through one helper with a fixed
 * offset.
 */
#include "core/records/Doctor.h"

#include "core/json/JsonReader.h"
#include "core/log/CustomLogger.h"
#include "core/options/SearchOptionsForType.h"
#include "core/records/RecordHelpers.h"

#include <QLocale>

namespace vozurive {

namespace {

// Pacific time as the program shows it: a fixed UTC-8 all year.
constexpr qint64 pacificOffsetSeconds = -8 * 3600;

// The wall-clock time at the offset, as a UTC date-time.
QDateTime shifted(const QDateTime &dateTime, qint64 offsetSeconds)
{
    // The result is still marked as UTC, so formatting prints the moved hours without converting
    // again: 17:30 UTC at -8 hours reads 09:30. It is no longer the same instant, so it must not
    // be compared with real times.
    return dateTime.toUTC().addSecs(offsetSeconds);
}

// True exactly for the number 1 (written 1 or 1.0).
bool isNumberOne(json::Value json, std::string_view key)
{
    const std::optional<json::Value> found = json.find(key);
    return found && found->isNumber() && found->number() == 1.0;
}

} // namespace

Doctor::Doctor(SearchBase base)
    : SearchBase(std::move(base))
{ }

const QString &Doctor::defaultSquareProfileSvg()
{
    // Built on the first call and kept for the rest of the program, so the returned reference
    // stays valid. The text is "assets/svg/profile-square-doctor.svg".
    static const QString asset = u"assets/svg/profile-square-"_qs + kindWord + u".svg"_qs;
    return asset;
}

// Takes the object that directly holds the date: "calculated_soonest" for a search match, the
// detail object itself for a detail answer.
std::optional<QDateTime> Doctor::readSoonest(json::Value object)
{
    std::optional<QDateTime> soonest = records::optionalDateTime(object, "soonest_new_patient");
    // Formatting the date-time is a fifth of reading a doctor; the entry would be dropped anyway.
    if (soonest && CustomLogger::writesTraces)
        clog().trace(u"PST: "_qs
                     + shifted(*soonest, pacificOffsetSeconds).toString(u"yyyy-MM-dd HH:mm:ss.zzz'Z'"_qs));
    return soonest;
}

Doctor Doctor::readCommon(const std::optional<QString> &searchKeyword, json::Value json)
{
    Doctor doctor(SearchBase::fromJson(searchKeyword, json));
    doctor.m_providerId = json::requiredText(json, "provider_id");
    doctor.m_onMyCareteam = isNumberOne(json, "on_my_careteam");
    if (const std::optional<json::Value> contactInfo = json::optionalObject(json, "contact_info"))
        doctor.m_contactInfo = DoctorContactInfo::fromJson(*contactInfo);
    // A missing value counts as false, unlike the flags in fromJson, which must be present.
    doctor.m_usesHealthSystemsEmr = json::optionalBool(json, "uses_health_systems_emr").value_or(false);
    return doctor;
}

Doctor Doctor::fromJson(const std::optional<QString> &searchKeyword, json::Value json)
{
    Doctor doctor = readCommon(searchKeyword, json);
    doctor.m_wholeName = json::requiredText(json, "name");
    if (const std::optional<json::Value> address = json::optionalObject(json, "address"))
        doctor.m_address = Address::fromJson(*address);
    if (const std::optional<json::Value> calculated = json::optionalObject(json, "calculated_soonest"))
        doctor.m_soonestNewPatient = readSoonest(*calculated);
    doctor.m_acceptNewPatients = json::requiredBool(json, "accept_new_patients");
    doctor.m_openScheduling = json::requiredBool(json, "open_scheduling");
    doctor.m_videoVisits = json::requiredBool(json, "video_visits");
    doctor.m_isPCP = json::requiredBool(json, "is_pcp");
    doctor.m_isSpecialist = json::requiredBool(json, "is_specialist");
    return doctor;
}

Doctor Doctor::fromDetailJson(json::Value json)
{
    Doctor doctor = readCommon(std::nullopt, json);
    if (const std::optional<json::Value> name = json::optionalObject(json, "name")) {
        // Without a "name" object the name parts stay none and the whole name stays empty; a name
        // that yields no whole name also gives the empty text.
        doctor.m_name = DoctorName::fromJson(*name);
        doctor.m_wholeName = doctor.m_name->wholeName().value_or(QString());
    }
    doctor.m_soonestNewPatient = readSoonest(json);
    // Called for its check alone, as the result is dropped: a record without the list is refused
    // here.
    json::requiredList(json, "locations");
    doctor.m_locations = records::objectList(json, "locations", &DoctorLocation::fromJson);
    if (!doctor.m_locations.isEmpty()) {
        // The first location is copied, and the address is then taken from that copy, so this
        // order matters. With an empty list both stay none.
        doctor.m_location = doctor.m_locations.first();
        doctor.m_address = doctor.m_location->address();
    }
    if (const std::optional<json::Value> flags = json::optionalObject(json, "flags"))
        doctor.m_flags = DoctorLocationFlags::fromJson(*flags);
    using records::isTrue;
    // These copies let the accessors answer alike for both record kinds. They must follow the
    // reading of "flags"; without that object they come from a default-constructed set.
    doctor.m_acceptNewPatients = isTrue(doctor.m_flags.acceptNewPatients());
    doctor.m_openScheduling = isTrue(doctor.m_flags.openScheduling());
    doctor.m_videoVisits = isTrue(doctor.m_flags.videoVisits());
    doctor.m_isPCP = isTrue(doctor.m_flags.isPcp());
    doctor.m_isSpecialist = isTrue(doctor.m_flags.isSpecialist());
    if (const std::optional<json::Value> attributes = json::optionalObject(json, "attributes"))
        doctor.m_attributes = DoctorAttributes::fromJson(*attributes);
    doctor.m_education = records::objectList(json, "education", &DoctorEducation::fromJson);
    return doctor;
}

// The keys are not those the readers expect: the whole name goes out as "whole_name", while
// fromJson reads "name".
Json Doctor::toJson() const
{
    Json json = SearchBase::toJson();
    json["provider_id"] = m_providerId.toStdString();
    json["whole_name"] = m_wholeName.toStdString();
    json["on_my_careteam"] = m_onMyCareteam;
    json["soonest_new_patient"] = records::dateTimeToJson(m_soonestNewPatient);
    json["location"] = m_location ? m_location->toJson() : Json(nullptr);
    json["contact_info"] = m_contactInfo.toJson();
    json["accept_new_patients"] = m_acceptNewPatients;
    json["open_scheduling"] = m_openScheduling;
    json["video_visits"] = m_videoVisits;
    json["is_pcp"] = m_isPCP;
    json["is_specialist"] = m_isSpecialist;
    json["attributes"] = m_attributes.toJson();
    return json;
}

QString Doctor::soonestAvailable(const QString &timeZone) const
{
    if (!m_soonestNewPatient)
        return {};
    const qint64 offset = timeZone == u"PST"_qs ? pacificOffsetSeconds : 0;
    // The locale is fixed so that day names and AM/PM do not follow the user's system. The shift
    // can change the day: 2024-07-15 03:00 UTC reads "Sunday 7/14 7:00 PM" for "PST".
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(shifted(*m_soonestNewPatient, offset), u"dddd M/d h:mm AP"_qs);
}

QDateTime Doctor::pacificWallClock(const QDateTime &dateTime)
{
    return shifted(dateTime, pacificOffsetSeconds);
}

Contacts Doctor::contacts() const
{
    // When doctor and location share a number, the doctor's entry and label stay, because Contacts
    // adds those first and skips repeats.
    return Contacts(m_contactInfo, m_location ? std::optional(m_location->contactInfo()) : std::nullopt);
}

QStringList Doctor::agesTreated(const SearchOptionsForType &options) const
{
    QStringList labels;
    // Flag names serve as client property names here, so a flag without a description appears
    // under its own name.
    for (const QString &flagName : m_flags.agesTreatedNames())
        labels.append(options.fieldDescriptionOf(flagName));
    return labels;
}

} // namespace vozurive
