/*
 * Looks up one record by identifier, first among the doctors, then the locations, and wraps its
 * detail with the kind found.
 */
#include "DetailLookup.h"

#include "SearchRequest.h"

namespace vozurive::service {

Json DetailLookup::run(const QueryValues &query, const AnswerContext &context) const
{
    const std::string id = *query.text("ID");
    if (const auto doctor = m_dataset.findDoctor(id)) {
        // Built before the answer object, so durationText() is called only once the detail is
        // complete.
        Json detail = RecordJson::doctorDetail(m_dataset, *doctor, context);
        return jsonObject({ { "id_type", "doctor" },
                            { "ID", id },
                            { "duration", durationText(context.started) },
                            { "detail", std::move(detail) } });
    }
    // Reached only when no doctor matched: an identifier held by both kinds answers as the doctor.
    if (const auto location = m_dataset.findLocation(id)) {
        Json detail = RecordJson::locationDetail(m_dataset, *location, context);
        return jsonObject({ { "id_type", "location" },
                            { "ID", id },
                            { "duration", durationText(context.started) },
                            { "detail", std::move(detail) } });
    }
    throw NotFound("no doctor or location has this identifier");
}

} // namespace vozurive::service
