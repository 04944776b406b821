/*
 * Turns a parsed detail answer into a response with at most one record. The constructor serves
 * answers without a record, while fromJson fills an empty response field by field and returns it
 * only when every read has succeeded.
 */
#include "core/search/SearchDetailServiceResponse.h"

#include "core/json/JsonReader.h"

namespace vozurive {

SearchDetailServiceResponse::SearchDetailServiceResponse(const QString &id, json::AnswerJson responseData,
                                                         std::optional<ServiceFailure> failure)
    : m_responseData(std::move(responseData))
    , m_id(id)
    , m_failure(std::move(failure))
{ }

SearchDetailServiceResponse SearchDetailServiceResponse::fromJson(const json::Document &answer)
{
    const json::Value body = json::requireObject(answer.root(), "detail answer");
    SearchDetailServiceResponse response;
    response.m_responseData = json::AnswerJson::fromText(answer.text());
    response.m_idType = json::optionalText(body, "id_type");
    // A missing "id_type" is an empty optional and equals none of these kinds, so "detail" is then
    // not read and may be missing too.
    if (response.m_idType == u"doctor"_qs || response.m_idType == u"provider"_qs)
        response.m_doctor = Doctor::fromDetailJson(json::requiredObject(body, "detail"));
    else if (response.m_idType == u"location"_qs)
        response.m_location = Location::fromDetailJson(json::requiredObject(body, "detail"));
    response.m_id = json::optionalText(body, "ID");
    response.m_duration = json::optionalText(body, "duration");
    return response;
}

} // namespace vozurive
