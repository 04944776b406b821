/*
 * Resolves the request's ID as a doctor first and tries locations only when no doctor has it, so
 * an identifier both share yields the doctor. The record and its envelope are built in separate
 * writers and joined at the end.
 */
#include "search/DetailLookup.h"

#include "search/SearchRequest.h"

namespace vozurive::service {

std::string DetailLookup::run(const QueryValues &query, const AnswerContext &context) const
{
    const std::string id = *query.text("ID");
    const auto doctor = m_dataset.findDoctor(id);
    const auto location = doctor ? std::nullopt : m_dataset.findLocation(id);
    if (!doctor && !location)
        throw NotFound("no doctor or location has this identifier");

    // The record is written first so that the duration counts it.
    JsonWriter record;
    if (doctor)
        RecordJson::doctorDetail(record, m_dataset, *doctor, context);
    else
        RecordJson::locationDetail(record, m_dataset, *location, context);
    JsonWriter out;
    out.beginObject();
    out.member("id_type", doctor ? "doctor" : "location");
    out.member("ID", id);
    out.member("duration", durationText(context.started));
    // The record is finished JSON text, so it goes in raw and not as a quoted string.
    out.key("detail").raw(record.take());
    out.endObject();
    return out.take();
}

} // namespace vozurive::service
