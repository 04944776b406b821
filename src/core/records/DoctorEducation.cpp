#include "records/DoctorEducation.h"

#include "json/JsonReader.h"

namespace vozurive {

DoctorEducation DoctorEducation::fromJson(const Json &json)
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
    const QString type = m_educationType.value_or(QString()).toLower();
    if (type.contains(u"residency"_qs))
        return QStringLiteral("health_and_safety");
    if (type.contains(u"fellowship"_qs))
        return QStringLiteral("medical_services");
    return QStringLiteral("school");
}

} // namespace vozurive
