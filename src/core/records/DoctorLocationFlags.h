#pragma once

#include "core/json/Json.h"
#include "core/json/JsonValue.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace vozurive {

// The yes/no properties of a doctor, in general or at one location: new patients, scheduling,
// visits, services on site and the age groups seen. A none flag counts as false.
class DoctorLocationFlags
{
public:
    // The empty record: every field none.
    DoctorLocationFlags() = default;

    static DoctorLocationFlags fromJson(json::Value json);
    Json toJson() const;

    const std::optional<bool> &acceptNewPatients() const { return m_acceptNewPatients; }
    const std::optional<bool> &openScheduling() const { return m_openScheduling; }
    const std::optional<bool> &directScheduling() const { return m_directScheduling; }
    const std::optional<bool> &videoVisits() const { return m_videoVisits; }
    const std::optional<bool> &tytocareVisits() const { return m_tytocareVisits; }
    const std::optional<bool> &isPcp() const { return m_isPcp; }
    const std::optional<bool> &isSpecialist() const { return m_isSpecialist; }
    const std::optional<bool> &usesHealthSystemsEmr() const { return m_usesHealthSystemsEmr; }
    const std::optional<bool> &hasVideoProfile() const { return m_hasVideoProfile; }
    const std::optional<bool> &acceptWalkIns() const { return m_acceptWalkIns; }
    const std::optional<bool> &onsiteImaging() const { return m_onsiteImaging; }
    const std::optional<bool> &onsiteLabDraws() const { return m_onsiteLabDraws; }
    const std::optional<bool> &seesNewborns() const { return m_seesNewborns; }
    const std::optional<bool> &seesInfantsToddlers() const { return m_seesInfantsToddlers; }
    const std::optional<bool> &seesChildren() const { return m_seesChildren; }
    const std::optional<bool> &seesAdolescents() const { return m_seesAdolescents; }
    const std::optional<bool> &seesAdults() const { return m_seesAdults; }
    const std::optional<bool> &seesGeriatrics() const { return m_seesGeriatrics; }

    // The names of the age flags that are true ("seesNewborns", "seesInfantsToddlers", "seesChildren",
    // "seesAdolescents", "seesAdults", "seesGeriatrics"), in that order.
    QStringList agesTreatedNames() const;
    bool hasAgesTreated() const { return !agesTreatedNames().isEmpty(); }

private:
    std::optional<bool> m_acceptNewPatients;
    std::optional<bool> m_openScheduling;
    std::optional<bool> m_directScheduling;
    std::optional<bool> m_videoVisits;
    std::optional<bool> m_tytocareVisits;
    std::optional<bool> m_isPcp;
    std::optional<bool> m_isSpecialist;
    std::optional<bool> m_usesHealthSystemsEmr;
    std::optional<bool> m_hasVideoProfile;
    std::optional<bool> m_acceptWalkIns;
    std::optional<bool> m_onsiteImaging;
    std::optional<bool> m_onsiteLabDraws;
    std::optional<bool> m_seesNewborns;
    std::optional<bool> m_seesInfantsToddlers;
    std::optional<bool> m_seesChildren;
    std::optional<bool> m_seesAdolescents;
    std::optional<bool> m_seesAdults;
    std::optional<bool> m_seesGeriatrics;
};

} // namespace vozurive
