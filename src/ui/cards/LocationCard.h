#pragma once

#include "core/records/Location.h"
#include "core/records/ProfileImageType.h"
#include "ui/cards/ResultCard.h"

#include <memory>
#include <optional>

namespace vozurive {

class SearchOptions;

// One care location of a search result: photo, rating, distance, wrapped name, opening hours,
// address and what the location offers, each with its spoken label. A tap fetches the location's
// detail behind a loading page.
class LocationCard : public ResultCard
{
    Q_OBJECT

public:
    LocationCard(Location location, ProfileImageType type, const AppContext &context,
                 std::shared_ptr<const SearchOptions> searchOptions = {}, QWidget *parent = nullptr);

    const Location &location() const { return m_location; }
    ProfileImageType profileImageType() const { return m_profileImageType; }

    // The location name of the address, or "Location" when it has none.
    QString locationName() const;
    // "Location <name>, <miles> miles away"
    QString semanticsLabelString() const;
    // "Location <name> is open now, and offers walk-ins, onsite lab draws", or empty.
    QString semanticsLabelOffers() const;
    static QString offersLabel(const Location &location, const QString &locationName);
    // The chips' labels in their order.
    static QStringList chipLabels(const Location &location);

protected:
    void logSelection() const override;
    QString loadingMessage() const override;
    RecordKind recordKind() const override { return RecordKind::location; }
    QString recordId() const override { return m_location.locationId(); }
    QString recordName() const override { return locationName(); }

private:
    void build();

    Location m_location;
    ProfileImageType m_profileImageType;
};

} // namespace vozurive
