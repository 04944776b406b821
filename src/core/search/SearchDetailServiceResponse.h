#pragma once

#include "core/json/AnswerJson.h"
#include "core/json/Json.h"
#include "core/json/JsonDocument.h"
#include "core/json/JsonValue.h"
#include "core/records/Doctor.h"
#include "core/records/Location.h"
#include "core/search/ServiceFailure.h"

#include <QString>
#include <optional>

namespace vozurive {

// The detail answer for one doctor or location: the record it carries under "detail", by the kind
// named in "id_type", and the whole answer as received.
class SearchDetailServiceResponse
{
public:
    // The empty response, made when the request failed or the answer had no "detail": it holds the
    // identifier and the given answer, no record, and the failure when the request failed.
    SearchDetailServiceResponse(const QString &id, json::AnswerJson responseData,
                                std::optional<ServiceFailure> failure = std::nullopt);

    // Reads a doctor for the kinds "doctor" and "provider", a location for "location", and no record
    // for any other kind or none, and keeps the answer's text for responseData. Throws JsonReadError
    // when the record breaks the reading rules.
    static SearchDetailServiceResponse fromJson(const json::Document &answer);

    const std::optional<Doctor> &doctor() const { return m_doctor; }
    const std::optional<Location> &location() const { return m_location; }
    // The whole answer as received, built from its text on the first call.
    const Json &responseData() const { return m_responseData.tree(); }
    // The same, kept as the answer's text until the tree is asked for.
    const json::AnswerJson &rawAnswer() const { return m_responseData; }
    const std::optional<QString> &id() const { return m_id; }
    const std::optional<QString> &idType() const { return m_idType; }
    const std::optional<QString> &duration() const { return m_duration; }
    // Why the request failed (no answer, or an unreadable one); none when an answer was read, even
    // one without a record.
    const std::optional<ServiceFailure> &failure() const { return m_failure; }

private:
    SearchDetailServiceResponse() = default;

    std::optional<Doctor> m_doctor;
    std::optional<Location> m_location;
    json::AnswerJson m_responseData;
    std::optional<QString> m_id;
    std::optional<QString> m_idType;
    std::optional<QString> m_duration;
    std::optional<ServiceFailure> m_failure;
};

} // namespace vozurive
