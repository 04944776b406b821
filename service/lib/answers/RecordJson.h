#pragma once

#include "data/Dataset.h"
#include "slots/SlotBook.h"
#include "text/JsonWriter.h"
#include "time/PacificTime.h"

#include <chrono>
#include <string>

namespace vozurive::service {

// What every answer about records needs to know about its request.
struct AnswerContext
{
    std::string photoOrigin; // where clients reach the service: photo URLs start with it
    std::chrono::sys_days serviceStartDay; // Pacific date the service started: soonest
                                           // appointments count from here
    PacificMoment now; // for the open-now flags
    GeoPoint origin; // distances are measured from here
    std::chrono::steady_clock::time_point started; // when the request arrived
    // The slots of feeds, which decide the soonest times and open scheduling of the doctors they
    // know; none: the directory's alone.
    const SlotBook *slotBook = nullptr;
    std::int64_t nowSeconds = 0; // seconds since the Unix epoch: slots that started before have begun
};

// Writes the JSON forms of doctors and locations that the client reads: search matches and detail
// records. Doubles are written as doubles (2.0), integers as integers, absent texts as null.
class RecordJson
{
public:
    // Whether the demo slot at the doctor's stored soonest time has begun at the context's moment:
    // from then on the doctor's soonest is its next free demo slot.
    static bool demoSoonestHasBegun(const ImageDoctor &doctor, const AnswerContext &context);
    // The doctor's stored soonest time (or the moment) as minutes since the start of the service's
    // start day, as the soonest order counts them.
    static std::int64_t soonestKey(const ImageDoctor &doctor);
    static std::int64_t minutesAfterStartDay(const AnswerContext &context);

    // The members of a doctor's search match that are alike in every answer of one service (its
    // public address and start day given), as JSON text: from "urls" to "name"; "calculated_soonest"
    // (empty when the doctor has no appointment); from "accept_new_patients" to "gender". A search
    // answer writes them for every match, so they are made once and kept (DoctorMatchCache).
    struct DoctorMatchParts
    {
        std::string beforeCareteam;
        std::string soonest;
        std::string last;

        size_t bytes() const { return sizeof *this + beforeCareteam.size() + soonest.size() + last.size(); }
    };
    static DoctorMatchParts doctorMatchParts(const Dataset &dataset, uint32_t doctor,
                                             const AnswerContext &context);
    // A match at the location, `parts` made by doctorMatchParts for the doctor.
    static void doctorMatch(JsonWriter &out, const Dataset &dataset, uint32_t doctor,
                            const DoctorMatchParts &parts, uint32_t location, double distance,
                            bool onMyCareteam);
    static void doctorDetail(JsonWriter &out, const Dataset &dataset, uint32_t doctor,
                             const AnswerContext &context);
    static void locationMatch(JsonWriter &out, const Dataset &dataset, uint32_t location, double distance,
                              const AnswerContext &context);
    static void locationDetail(JsonWriter &out, const Dataset &dataset, uint32_t location,
                               const AnswerContext &context);
};

} // namespace vozurive::service
