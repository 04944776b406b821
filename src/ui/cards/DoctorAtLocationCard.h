#pragma once

#include "core/records/Doctor.h"
#include "core/records/LocationProvider.h"
#include "core/records/ProfileImageType.h"
#include "ui/cards/CompactCard.h"

#include <memory>
#include <optional>

namespace vozurive {

class SearchOptions;

class ProfileImage;

// One doctor who practises at a location, inside the location's detail screen: photo (50), whole
// name and specialties on one line each, and a forward arrow, painted by the card itself. A tap
// fetches the doctor's detail and opens it with a "Return to " link naming the location.
class DoctorAtLocationCard : public CompactCard
{
    Q_OBJECT

public:
    // Throws when the provider cannot be shown (no whole name).
    DoctorAtLocationCard(LocationProvider locationDoctor, ProfileImageType profileImageType,
                         const AppContext &context, std::shared_ptr<const SearchOptions> searchOptions,
                         const QString &returnTo, QWidget *parent = nullptr);

    // The card, or an empty box when it cannot be built (the error is logged as
    // "Error in DoctorAtLocationCard.build: ").
    static QWidget *create(const LocationProvider &locationDoctor, ProfileImageType profileImageType,
                           const AppContext &context, std::shared_ptr<const SearchOptions> searchOptions,
                           const QString &returnTo);

    const LocationProvider &locationDoctor() const { return m_locationDoctor; }
    // 4 above the name when the provider has specialties, else 15.
    int namePadding() const { return m_locationDoctor.hasSpecialties() ? 4 : 15; }
    QString wholeName() const { return m_locationDoctor.name().wholeName().value_or(QString()); }
    QString specialtiesText() const { return m_locationDoctor.specialties().join(u", "_s); }
    ProfileImage *squareProfileImage() const { return m_image; }

    static constexpr int avatarColumnWidth = 70;
    static constexpr int avatarSide = 50;
    static constexpr int arrowColumnWidth = 40;

    QSize sizeHint() const override;

protected:
    void logSelection() const override;
    QString loadingMessage() const override { return u"Loading details for "_s + wholeName(); }
    RecordKind recordKind() const override { return RecordKind::doctor; }
    QString recordId() const override { return m_locationDoctor.providerId().value_or(QString()); }
    QString recordName() const override { return wholeName(); }
    void paintEvent(QPaintEvent *event) override;

private:
    LocationProvider m_locationDoctor;
    ProfileImageType m_profileImageType;
    ProfileImage *m_image;
    QFont m_nameFont;
    QFont m_specialtyFont;
    QColor m_specialtyColor;
};

} // namespace vozurive
