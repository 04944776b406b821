#pragma once

#include "Dataset.h"
#include "PacificTime.h"
#include "ServiceJson.h"

#include <chrono>
#include <string>

namespace vozurive::service {

// What every answer about records needs to know about its request.
struct AnswerContext
{
    std::string photoOrigin;                   // "http://host:port" that the client reached
    std::chrono::sys_seconds serviceStart;     // soonest appointments count from here
    PacificMoment now;                         // for the open-now flags
    GeoPoint origin;                           // distances are measured from here
    std::chrono::steady_clock::time_point started; // when the request arrived
};

// Builds the JSON forms of doctors and locations that the client reads: search matches and detail
// records. Doubles are written as doubles (2.0), integers as integers, absent texts as null.
class RecordJson
{
public:
    static Json doctorMatch(const Dataset &dataset, uint32_t doctor, uint32_t location, double distance,
                            bool onMyCareteam, const AnswerContext &context);
    static Json doctorDetail(const Dataset &dataset, uint32_t doctor, const AnswerContext &context);
    static Json locationMatch(const Dataset &dataset, uint32_t location, double distance,
                              const AnswerContext &context);
    static Json locationDetail(const Dataset &dataset, uint32_t location, const AnswerContext &context);

    // The soonest new-patient appointment as ISO 8601 UTC text; none when the doctor has none.
    static std::optional<std::string> soonestNewPatient(const DoctorRecord &doctor, const AnswerContext &context);
    // "(562) 412-3456" from ten digits; other texts unchanged.
    static std::string phoneText(const std::string &digits);
};

} // namespace vozurive::service
