#pragma once

#include "core/records/Doctor.h"
#include "core/records/ProfileImageType.h"
#include "ui/cards/ResultCard.h"

#include <memory>

namespace vozurive {

class SearchOptions;

// One doctor of a search result: photo, rating, distance, care-team line, name, health-system
// records logo, specialties, primary address, offers chips and the soonest appointment, each with
// its spoken label. A tap fetches the doctor's detail behind a loading page.
class DoctorCard : public ResultCard
{
    Q_OBJECT

public:
    DoctorCard(Doctor doctor, ProfileImageType type, const AppContext &context,
               std::shared_ptr<const SearchOptions> searchOptions = {}, QWidget *parent = nullptr);

    const Doctor &doctor() const { return m_doctor; }
    ProfileImageType profileImageType() const { return m_profileImageType; }

    const QString &doctorWholeName() const { return m_doctor.wholeName(); }
    // "Doctor <name>, <miles> miles away"
    QString semanticsLabelString() const;
    // "Doctor <name> offers new patient scheduling, online scheduling, video visits", or empty.
    QString semanticsLabelOffers() const;
    static QString offersLabel(const Doctor &doctor);

protected:
    void logSelection() const override;
    QString loadingMessage() const override;
    RecordKind recordKind() const override { return RecordKind::doctor; }
    QString recordId() const override { return m_doctor.providerId(); }
    QString recordName() const override { return doctorWholeName(); }

private:
    void build();

    Doctor m_doctor;
    ProfileImageType m_profileImageType;
};

} // namespace vozurive
