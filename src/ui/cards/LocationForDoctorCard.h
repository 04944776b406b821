#pragma once

#include "core/records/DoctorLocation.h"
#include "core/records/Location.h"
#include "core/records/ProfileImageType.h"
#include "ui/cards/CompactCard.h"

#include <memory>
#include <optional>

namespace vozurive {

class SearchOptions;

class ClickableAddress;
class ProfileImage;

// One place where a doctor practises, inside the doctor's detail screen: photo (60) with the
// distance under it, the location name and its clickable address, and a forward arrow. Read as one
// node: "<name>, <miles> miles away.". A tap fetches the location's detail and opens it with a
// "Return to " link naming the doctor.
class LocationForDoctorCard : public CompactCard
{
    Q_OBJECT

public:
    // Throws when the location cannot be shown (no distance, or no location name).
    LocationForDoctorCard(DoctorLocation doctorLocation, ProfileImageType profileImageType,
                          const AppContext &context, std::shared_ptr<const SearchOptions> searchOptions,
                          const QString &returnTo, QWidget *parent = nullptr);

    // The card, or an empty box when it cannot be built (the error is logged as
    // "Error in LocationForDoctor.build(context): ").
    static QWidget *create(const DoctorLocation &doctorLocation, ProfileImageType profileImageType,
                           const AppContext &context, std::shared_ptr<const SearchOptions> searchOptions,
                           const QString &returnTo);

    const DoctorLocation &doctorLocation() const { return m_doctorLocation; }
    QString locationName() const { return m_doctorLocation.locationName(); }
    // 2 above the name when the location has both a name and an address, else 15.
    int namePadding() const { return m_doctorLocation.hasLocationNameAndAddress() ? 2 : 15; }
    // "x.y mi"
    QString distanceText() const;
    ClickableAddress *address() const { return m_address; }

    static constexpr int avatarColumnWidth = 80;
    static constexpr int avatarSide = 60;
    static constexpr int arrowColumnWidth = 40;

protected:
    void logSelection() const override;
    QString loadingMessage() const override { return u"Loading details for "_s + locationName(); }
    RecordKind recordKind() const override { return RecordKind::location; }
    QString recordId() const override { return m_doctorLocation.locationId().value_or(QString()); }
    QString recordName() const override { return locationName(); }
    void paintEvent(QPaintEvent *event) override;

private:
    DoctorLocation m_doctorLocation;
    ProfileImageType m_profileImageType;
    ProfileImage *m_image = nullptr;
    ClickableAddress *m_address = nullptr;
};

} // namespace vozurive
