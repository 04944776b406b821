/*
 * Reads and writes a set of yes/no flags that can each be true, false or none, and lists the age
 * groups that are true. The same type serves a doctor as a whole and each single location, so
 * fromJson is called from both Doctor and DoctorLocation. None is kept through reading and writing
 * and is only treated as false where a plain answer is needed, as in agesTreatedNames.
 */
#include "core/records/DoctorLocationFlags.h"

#include "core/json/JsonReader.h"
#include "core/records/RecordHelpers.h"

namespace vozurive {

DoctorLocationFlags DoctorLocationFlags::fromJson(json::Value json)
{
    json::requireObject(json, "flags");
    DoctorLocationFlags record;
    // optionalBool keeps a missing flag apart from a false one, which a plain bool could not do.
    // Each flag is read by itself, and no combination is checked.
    record.m_acceptNewPatients = json::optionalBool(json, "accept_new_patients");
    record.m_openScheduling = json::optionalBool(json, "open_scheduling");
    record.m_directScheduling = json::optionalBool(json, "direct_scheduling");
    record.m_videoVisits = json::optionalBool(json, "video_visits");
    record.m_tytocareVisits = json::optionalBool(json, "tytocare_visits");
    record.m_isPcp = json::optionalBool(json, "is_pcp");
    record.m_isSpecialist = json::optionalBool(json, "is_specialist");
    record.m_usesHealthSystemsEmr = json::optionalBool(json, "uses_health_systems_emr");
    record.m_hasVideoProfile = json::optionalBool(json, "has_video_profile");
    record.m_acceptWalkIns = json::optionalBool(json, "accept_walk_ins");
    record.m_onsiteImaging = json::optionalBool(json, "onsite_imaging");
    record.m_onsiteLabDraws = json::optionalBool(json, "onsite_lab_draws");
    record.m_seesNewborns = json::optionalBool(json, "sees_newborns");
    record.m_seesInfantsToddlers = json::optionalBool(json, "sees_infants_toddlers");
    record.m_seesChildren = json::optionalBool(json, "sees_children");
    record.m_seesAdolescents = json::optionalBool(json, "sees_adolescents");
    record.m_seesAdults = json::optionalBool(json, "sees_adults");
    record.m_seesGeriatrics = json::optionalBool(json, "sees_geriatrics");
    return record;
}

Json DoctorLocationFlags::toJson() const
{
    // A none flag is written as null rather than false, so the output does not claim an answer
    // that the input did not give.
    Json json = Json::object();
    json["accept_new_patients"] = json::orNull(m_acceptNewPatients);
    json["open_scheduling"] = json::orNull(m_openScheduling);
    json["direct_scheduling"] = json::orNull(m_directScheduling);
    json["video_visits"] = json::orNull(m_videoVisits);
    json["tytocare_visits"] = json::orNull(m_tytocareVisits);
    json["is_pcp"] = json::orNull(m_isPcp);
    json["is_specialist"] = json::orNull(m_isSpecialist);
    json["uses_health_systems_emr"] = json::orNull(m_usesHealthSystemsEmr);
    json["has_video_profile"] = json::orNull(m_hasVideoProfile);
    json["accept_walk_ins"] = json::orNull(m_acceptWalkIns);
    json["onsite_imaging"] = json::orNull(m_onsiteImaging);
    json["onsite_lab_draws"] = json::orNull(m_onsiteLabDraws);
    json["sees_newborns"] = json::orNull(m_seesNewborns);
    json["sees_infants_toddlers"] = json::orNull(m_seesInfantsToddlers);
    json["sees_children"] = json::orNull(m_seesChildren);
    json["sees_adolescents"] = json::orNull(m_seesAdolescents);
    json["sees_adults"] = json::orNull(m_seesAdults);
    json["sees_geriatrics"] = json::orNull(m_seesGeriatrics);
    return json;
}

QStringList DoctorLocationFlags::agesTreatedNames() const
{
    // The table pairs each flag with its name, and its order is the order of the result. The flags
    // are held by reference, so nothing is copied; the table lives only during this call, while
    // the members surely exist.
    const std::pair<const std::optional<bool> &, const char16_t *> ages[] = {
        { m_seesNewborns, u"seesNewborns" }, { m_seesInfantsToddlers, u"seesInfantsToddlers" },
        { m_seesChildren, u"seesChildren" }, { m_seesAdolescents, u"seesAdolescents" },
        { m_seesAdults, u"seesAdults" },     { m_seesGeriatrics, u"seesGeriatrics" },
    };
    QStringList names;
    // With newborns true, children false, adults true and the rest none, the result is
    // "seesNewborns", "seesAdults".
    for (const auto &[flag, name] : ages) {
        // False and none are both skipped, so an empty list does not tell whether the groups were
        // denied or just not given.
        if (records::isTrue(flag))
            names.append(QString::fromUtf16(name));
    }
    return names;
}

} // namespace vozurive
