#pragma once

#include "geo/GeoPoint.h"
#include "time/WeeklyHours.h"

#include <string>
#include <vector>

namespace vozurive::service {

// The fixed lists from which the demo dataset is drawn: places around the search origin, medical
// specialties, kinds of care locations, names, plans and schools.
namespace vocabulary {

struct City
{
    const char *name;
    GeoPoint center;
    const char *zipCode;
    const char *areaCode;
    int weight;
    std::vector<const char *> neighbourhoods; // used in location names; the city name when empty
};

// Age groups as bits: newborns, infants and toddlers, children, adolescents, adults, geriatrics.
enum AgeBits : unsigned {
    newborns = 1,
    infants = 2,
    children = 4,
    adolescents = 8,
    adults = 16,
    geriatrics = 32,
    allAges = 63,
};

struct Specialty
{
    const char *name;
    const char *practitioner; // "cardiologist", used in biographies
    bool primaryCare;
    bool midLevelProviders; // nurse practitioners and physician assistants practise it too
    unsigned ages; // AgeBits
    const char *residency; // the residency program's field
    const char *fellowship; // none when empty
    int weight;
    std::vector<const char *> settings; // location types where such doctors practise
    std::vector<const char *> ailments;
    std::vector<const char *> services;
};

struct LocationType
{
    const char *name;
    const char *category;
    int weight; // share among generated locations; 0: only for imported facilities
    std::vector<WeeklyHours> hours;
    std::vector<const char *> services;
    std::vector<const char *> ailments;
    std::vector<const char *> namePatterns; // "{area}" is replaced by a place name
    double walkIns;
    double imaging;
    double labDraws;
    double holdMyPlace;
    std::vector<const char *> extraTypes; // further type names every such location has
};

const std::vector<City> &cities();
const std::vector<Specialty> &specialties();
const std::vector<LocationType> &locationTypes();
const LocationType *locationType(const std::string &name);

extern const char *const medicalGroup; // "Reduvazo Medical Group"

const std::vector<const char *> &femaleFirstNames();
const std::vector<const char *> &maleFirstNames();
const std::vector<const char *> &middleNames();
const std::vector<const char *> &lastNames();
const std::vector<const char *> &streets();
const std::vector<const char *> &insurancePlans();
const std::vector<const char *> &otherLanguages();
const std::vector<const char *> &affiliations();
const std::vector<const char *> &medicalSchools();
const std::vector<const char *> &osteopathicSchools();
const std::vector<const char *> &teachingHospitals();
const std::vector<const char *> &nursingSchools();

} // namespace vocabulary
} // namespace vozurive::service
