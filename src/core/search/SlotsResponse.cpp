/*
 * Builds the outcome of a slots request in one of three forms: read from JSON, failed, or unknown
 * record. The two forms without slots set the identifier and their own mark, and leave the rest at
 * its defaults. Reading throws at the first broken rule, so a partly filled response never reaches
 * the caller.
 */
#include "core/search/SlotsResponse.h"

#include "core/json/JsonReadError.h"
#include "core/json/JsonReader.h"

namespace vozurive {

using namespace Qt::StringLiterals;

SlotsResponse SlotsResponse::failed(QString id, ServiceFailure failure)
{
    SlotsResponse response;
    response.m_id = std::move(id);
    response.m_failure = std::move(failure);
    return response;
}

SlotsResponse SlotsResponse::unknownRecord(QString id)
{
    SlotsResponse response;
    response.m_id = std::move(id);
    response.m_unknownRecord = true;
    return response;
}

SlotsResponse SlotsResponse::fromJson(const json::Document &answer)
{
    const json::Value body = json::requireObject(answer.root(), "slots answer");
    SlotsResponse response;
    response.m_id = json::requiredText(body, "ID");
    response.m_idType = json::requiredText(body, "id_type");
    const qint64 days = json::requiredInt(body, "days");
    // Checked while still 64 bits wide, so that a huge number is refused before the cast to int
    // could change it.
    if (days < 1 || days > 60)
        throw JsonReadError(u"\"days\": expected 1 to 60, got "_s + QString::number(days));
    response.m_days = int(days);
    const json::Value list = json::requiredList(body, "slots");
    // Tested before the reserve and the loop, so an oversized list costs neither.
    if (list.size() > std::size_t(maxSlots))
        throw JsonReadError(u"The answer holds "_s + QString::number(list.size()) + u" slots, more than "_s
                            + QString::number(maxSlots));
    response.m_slots.reserve(qsizetype(list.size()));
    for (const json::Value item : list) {
        AppointmentSlot slot = AppointmentSlot::fromJson(item);
        // Equal starts pass: 9:00, 9:00, 9:30 is accepted, while 9:30 followed by 9:00 throws.
        // earliest() relies on this order when it takes the first slot.
        if (!response.m_slots.isEmpty() && slot.start < response.m_slots.constLast().start)
            throw JsonReadError(u"The slots are not ordered by start"_s);
        response.m_slots.append(std::move(slot));
    }
    response.m_more = json::optionalBool(body, "more").value_or(false);
    return response;
}

std::optional<AppointmentSlot> SlotsResponse::earliest() const
{
    if (m_slots.isEmpty())
        return std::nullopt;
    return m_slots.constFirst();
}

} // namespace vozurive
