#pragma once

#include "data/ImageRef.h"
#include "data/Records.h"

#include <cstdint>
#include <optional>

namespace vozurive::service {

// The records as a dataset image holds them and the service reads them: fixed-size structs in
// arrays, their texts and lists elsewhere in the image (ImageRef.h), the members named as in
// DoctorRecord and LocationRecord, and the values derived from all records added.
//
// Each record is split in two. What searches read for every record (IDs, names, flags, lists of
// terms, locations) is the record itself, its texts and lists in pools of one member each; what
// only a record's answer reads (biography, contacts, address lines, education) is its details,
// kept with their texts in a region of their own. A search over every record so touches only the
// pages of the members it reads.

struct ImageHours
{
    TextRef serviceTypeName;
    WeeklyHours hours;
};

struct ImageEducation
{
    TextRef educationType;
    TextRef schoolName;
    int yearGraduated = 0;
};

struct ImageLocationDetails
{
    TextRef addressLine1;
    TextRef addressLine2;
    TextRef phone; // ten digits
    TextRef fax;
    TextRef email;
    TextRef websiteUrl;
    TextRef bioHtml;
    TextRef clockwiseId; // empty when the location takes no queue reservations
    TextRef lastUpdated; // "YYYY-MM-DD"; empty when unknown
    // The start of the "address" object that answers write for the location (addressJsonStart).
    TextRef addressJson;
};

struct ImageLocation
{
    TextRef id;
    TextRef npi;
    TextRef name;
    TextRef city;
    TextRef stateCode;
    TextRef zipCode;
    GeoPoint point;
    uint32_t flags = 0; // LocationFlag bits
    bool isPharmacy = false;
    Rating rating;
    ListRef<TermId> typeNames;
    ListRef<TermId> services;
    ListRef<TermId> ailments;
    ListRef<TermId> insurances;
    ListRef<ImageHours> hours; // the first entry is the location's own opening hours

    // Derived from all records.
    ListRef<uint32_t> doctors;
    // The most frequent of its doctors' specialties and languages.
    ListRef<TermId> specialties;
    ListRef<TermId> languages;
    TextRef sortName; // folded name, for ordering by name
    ListRef<TextRef> nameWords; // the folded words of its name

    ListRef<ImageLocationDetails> detailsRef; // one
    const ImageLocationDetails &details() const { return detailsRef.front(); }

    bool has(LocationFlag flag) const { return flags & flagBit(flag); }
};

struct ImageDoctorDetails
{
    TextRef bioHtml;
    TextRef areasOfInterest;
    TextRef providerPhone;
    TextRef phoneAlt;
    TextRef phoneAltType;
    TextRef fax;
    TextRef email;
    TextRef medicareNumber;
    TextRef medicaidNumber;
    ListRef<ImageEducation> education;
    TextRef lastUpdated; // "YYYY-MM-DD"; empty when unknown
};

struct ImageDoctor
{
    TextRef id;
    TextRef npi;
    TextRef firstName;
    TextRef middleName;
    TextRef lastName;
    TextRef suffix;
    TextRef credentials;
    char gender = 'F'; // 'F', 'M', or 'U' when the source does not say
    uint32_t flags = 0; // DoctorFlag bits
    Rating rating;
    // Soonest new-patient appointment, as DoctorRecord holds it.
    std::optional<int> soonestDays;
    int soonestMinute = 0;
    ListRef<TermId> specialties;
    ListRef<TermId> languages;
    ListRef<TermId> insurances;
    ListRef<TermId> affiliations;
    ListRef<TermId> ailments;
    ListRef<TermId> services;
    ListRef<uint32_t> locations; // indexes into the dataset's locations

    // Derived from the record.
    ListRef<TermId> appointmentTypes;
    TextRef wholeName;
    TextRef sortName; // folded "last first", for ordering by name
    TextRef firstWord; // first folded word of the whole name

    ListRef<ImageDoctorDetails> detailsRef; // one
    const ImageDoctorDetails &details() const { return detailsRef.front(); }

    bool has(DoctorFlag flag) const { return flags & flagBit(flag); }
};

} // namespace vozurive::service
