#pragma once

#include "geo/GeoPoint.h"

#include <istream>
#include <string>
#include <vector>

namespace vozurive::service {

// One row of a facility list: category, npi, name, address, city, state, zip, latitude, longitude,
// phone (ten digits).
struct Facility
{
    std::string category;
    std::string npi;
    std::string name;
    std::string address;
    std::string city;
    std::string stateCode;
    std::string zipCode;
    GeoPoint point;
    std::string phone;
};

struct FacilityList
{
    std::vector<Facility> facilities;
    std::vector<std::string> skipped; // one line per row that could not be used, with the reason
};

// Reads a CSV list of real care facilities. Names and addresses in capitals are written in title
// case; rows with a missing name or unusable coordinates are skipped and reported.
class FacilityImporter
{
public:
    static FacilityList read(const std::string &path);
    static FacilityList parse(std::istream &input);

    // "ADMIRALTY SURGERY CENTER INC" → "Admiralty Surgery Center Inc": a text in capitals in title
    // case, short forms such as LLC, MD or a suite number left as they are; any other text as it is.
    static std::string titleCase(const std::string &text);

    // The location type names that a facility category stands for.
    static std::vector<std::string> typeNamesFor(const std::string &category);
};

} // namespace vozurive::service
