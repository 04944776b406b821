/*
 * Reads and writes one education entry and picks an icon name from the free text of its type.
 */
#include "core/records/DoctorEducation.h"

#include "core/json/JsonReader.h"

namespace vozurive {

using namespace Qt::StringLiterals;

DoctorEducation DoctorEducation::fromJson(json::Value json)
{
    json::requireObject(json, "education");
    DoctorEducation record;
    record.m_educationType = json::optionalText(json, "education_type");
    record.m_schoolName = json::optionalText(json, "school_name");
    record.m_yearGraduated = json::optionalInt(json, "year_graduated");
    return record;
}

Json DoctorEducation::toJson() const
{
    Json json = Json::object();
    json["education_type"] = json::orNull(m_educationType);
    json["school_name"] = json::orNull(m_schoolName);
    json["year_graduated"] = json::orNull(m_yearGraduated);
    return json;
}

QString DoctorEducation::icon() const
{
    // A missing type becomes the empty text, which matches neither word and ends at "school".
    // Lower case makes the search ignore case.
    const QString type = m_educationType.value_or(QString()).toLower();
    // Tested first, so a type such as "Residency and Fellowship" gets the residency icon.
    if (type.contains(u"residency"_qs))
        return u"health_and_safety"_s;
    if (type.contains(u"fellowship"_qs))
        return u"medical_services"_s;
    return u"school"_s;
}

} // namespace vozurive
