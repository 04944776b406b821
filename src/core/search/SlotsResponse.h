#pragma once

#include "core/json/JsonDocument.h"
#include "core/search/AppointmentSlot.h"
#include "core/search/ServiceFailure.h"

#include <QList>
#include <QString>
#include <optional>

namespace vozurive {

// The free appointment slots of one doctor or location over the next days, ordered by start, or
// why there are none to show: the service does not know the record, or the request failed.
class SlotsResponse
{
public:
    // The most slots an answer may hold; an answer with more is refused as unreadable.
    static constexpr qsizetype maxSlots = 500;

    // An answer without slots, of no record.
    SlotsResponse() = default;
    // The response of a request that failed.
    static SlotsResponse failed(QString id, ServiceFailure failure);
    // The response for an identifier the service does not know.
    static SlotsResponse unknownRecord(QString id);
    // Reads a 200 answer: "ID", "id_type", "days", "slots" and "more". Throws JsonReadError for an
    // answer of another shape, a malformed slot, more than maxSlots slots, or slots out of order.
    static SlotsResponse fromJson(const json::Document &answer);

    const QString &id() const { return m_id; }
    const QString &idType() const { return m_idType; }
    int days() const { return m_days; }
    const QList<AppointmentSlot> &freeSlots() const { return m_slots; }
    // Slots were left off at the service's bound.
    bool more() const { return m_more; }
    // The service answered that it knows no record of this identifier.
    bool isUnknownRecord() const { return m_unknownRecord; }
    // Why the slots could not be had; none when an answer was read or the record is unknown.
    const std::optional<ServiceFailure> &failure() const { return m_failure; }

    // The earliest slot, or none.
    std::optional<AppointmentSlot> earliest() const;

private:
    QString m_id;
    QString m_idType;
    int m_days = 0;
    QList<AppointmentSlot> m_slots;
    bool m_more = false;
    bool m_unknownRecord = false;
    std::optional<ServiceFailure> m_failure;
};

} // namespace vozurive
