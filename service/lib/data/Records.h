#pragma once

#include "data/TermTable.h"
#include "geo/GeoPoint.h"
#include "time/WeeklyHours.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vozurive::service {

// Yes/no properties of a doctor, one bit each.
enum class DoctorFlag : uint8_t {
    acceptNewPatients,
    openScheduling,
    directScheduling,
    videoVisits,
    tytocareVisits,
    isPcp,
    isSpecialist,
    usesHealthSystemsEmr,
    hasVideoProfile,
    seesNewborns,
    seesInfantsToddlers,
    seesChildren,
    seesAdolescents,
    seesAdults,
    seesGeriatrics,
    hasPhoto,
};
inline constexpr size_t doctorFlagCount = 16;

// Yes/no properties of a location. The first six are stored; the open-hours ones are computed from
// the hours at the time of a request.
enum class LocationFlag : uint8_t {
    acceptWalkIns,
    onsiteImaging,
    onsiteLabDraws,
    holdMyPlace,
    usesHealthSystemsEmr,
    hasPhoto,
    openNow,
    openTodayBefore8,
    openTodayAfter5,
    openBefore8,
    openAfter5,
    openWeekends,
};
inline constexpr size_t storedLocationFlagCount = 6;

template<typename Flag> constexpr uint32_t flagBit(Flag flag)
{
    return uint32_t(1) << unsigned(flag);
}

struct Rating
{
    std::optional<double> average; // none when nobody rated
    int count = 0;
};

struct ServiceHours
{
    std::string serviceTypeName;
    WeeklyHours hours;
};

// A location as the generator, the importers and the database loader make it; the service serves
// it from a dataset image (ImageLocation), with the values derived from all records.
struct LocationRecord
{
    std::string id;
    std::string npi;
    std::string name;
    std::string addressLine1;
    std::string addressLine2;
    std::string city;
    std::string stateCode;
    std::string zipCode;
    GeoPoint point;
    std::string phone; // ten digits
    std::string fax;
    std::string email;
    std::string websiteUrl;
    std::string bioHtml;
    std::string clockwiseId; // empty when the location takes no queue reservations
    uint32_t flags = 0; // LocationFlag bits
    Rating rating;
    std::vector<TermId> typeNames;
    std::vector<TermId> services;
    std::vector<TermId> ailments;
    std::vector<TermId> insurances;
    std::vector<ServiceHours> hours; // the first entry is the location's own opening hours
    std::string lastUpdated; // "YYYY-MM-DD": when its source last changed it; empty when unknown

    bool has(LocationFlag flag) const { return flags & flagBit(flag); }
    void set(LocationFlag flag, bool on) { flags = on ? flags | flagBit(flag) : flags & ~flagBit(flag); }
};

struct EducationEntry
{
    std::string educationType;
    std::string schoolName;
    int yearGraduated = 0;
};

// A doctor as the generator, the importers and the database loader make it (see LocationRecord).
struct DoctorRecord
{
    std::string id;
    std::string npi;
    std::string firstName;
    std::string middleName;
    std::string lastName;
    std::string suffix;
    std::string credentials;
    char gender = 'F'; // 'F', 'M', or 'U' when the source does not say
    uint32_t flags = 0; // DoctorFlag bits
    Rating rating;
    // Soonest new-patient appointment: days after the service's start (at least one) and the
    // Pacific time of day in minutes; none when the doctor takes no new patients.
    std::optional<int> soonestDays;
    int soonestMinute = 0;
    std::string bioHtml;
    std::string areasOfInterest;
    std::string providerPhone;
    std::string phoneAlt;
    std::string phoneAltType;
    std::string fax;
    std::string email;
    std::string medicareNumber;
    std::string medicaidNumber;
    std::vector<TermId> specialties;
    std::vector<TermId> languages;
    std::vector<TermId> insurances;
    std::vector<TermId> affiliations;
    std::vector<TermId> ailments;
    std::vector<TermId> services;
    std::vector<EducationEntry> education;
    std::vector<uint32_t> locations; // indexes into the dataset's locations
    std::string lastUpdated; // "YYYY-MM-DD": when its source last changed it; empty when unknown

    bool has(DoctorFlag flag) const { return flags & flagBit(flag); }
    void set(DoctorFlag flag, bool on) { flags = on ? flags | flagBit(flag) : flags & ~flagBit(flag); }
};

} // namespace vozurive::service

namespace vozurive::service {

// The open-hours flags (LocationFlag::openNow … openWeekends) of opening hours at a Pacific moment.
uint32_t openFlags(const WeeklyHours &hours, const PacificMoment &now);
// The same for a location, from its own opening hours (its first hours entry); none without hours.
template<typename Location> uint32_t openFlags(const Location &location, const PacificMoment &now)
{
    return location.hours.empty() ? 0 : openFlags(location.hours.front().hours, now);
}

// A location's address on one line: "1 Pine Ave, Suite 2, Long Beach, CA 90802", of its address
// lines and its city, state and ZIP code (a dataset image keeps the lines in its details).
template<typename Location, typename Lines> std::string oneLineAddress(const Location &l, const Lines &lines)
{
    std::string text(std::string_view(lines.addressLine1));
    if (!lines.addressLine2.empty())
        text.append(", ").append(std::string_view(lines.addressLine2));
    text.append(", ").append(std::string_view(l.city)).append(", ").append(std::string_view(l.stateCode));
    text.append(" ").append(std::string_view(l.zipCode));
    return text;
}

// The start of a location's "address" object in answers: "{" and the members that every answer
// writes alike, the object left open. Kept with the location's details in the image
// (ImageLocationDetails::addressJson), since a search answer writes it once per match.
std::string addressJsonStart(const LocationRecord &location);

} // namespace vozurive::service
