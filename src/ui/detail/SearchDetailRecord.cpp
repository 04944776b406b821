/*
 * Answers the detail screen's questions about its one record by passing each to the doctor or the
 * location it holds. isDoctor() picks the side, and doctor() or location() then opens it, throwing
 * when the record is of the other kind. Headings, distance text, biography markup and chips are
 * put together anew on each call, and nothing here changes the record.
 */
#include "ui/detail/SearchDetailRecord.h"

#include "core/log/VozuriveError.h"

namespace vozurive {

using namespace Qt::StringLiterals;

// The reference points into this record, so it must not outlive it.
const Doctor &SearchDetailRecord::doctor() const
{
    if (!m_doctor)
        throw VozuriveError(u"Doctor is null"_s);
    return *m_doctor;
}

const Location &SearchDetailRecord::location() const
{
    if (!m_location)
        throw VozuriveError(u"Location is null"_s);
    return *m_location;
}

QString SearchDetailRecord::id() const
{
    // A conditional runs only the branch it picks, so the accessor that would throw is not
    // reached.
    return isDoctor() ? doctor().providerId() : location().locationId();
}

QString SearchDetailRecord::name() const
{
    return isDoctor() ? doctor().wholeName() : location().name();
}

QString SearchDetailRecord::itemTypeDisplayName() const
{
    return isDoctor() ? u"Doctor"_s : u"Location"_s;
}

std::optional<Address> SearchDetailRecord::address() const
{
    if (isDoctor())
        return doctor().address();
    return location().address();
}

QString SearchDetailRecord::addressHeading() const
{
    const std::optional<Address> shown = address();
    if (!shown)
        return {};
    // A missing and an empty location name both end as "Address"; a doctor's address named "North
    // Clinic" is headed "North Clinic". For a location that name is not looked at.
    if (isDoctor()) {
        const QString name = shown->locationName().value_or(QString());
        return name.isEmpty() ? u"Address"_s : name;
    }
    return u"Address"_s;
}

double SearchDetailRecord::distanceMiles() const
{
    return isDoctor() ? doctor().distanceMiles() : location().distanceMiles();
}

QString SearchDetailRecord::distanceText() const
{
    // 2.34 gives "2.3 mi" and 3 gives "3.0 mi". QString::number writes a point whatever the
    // locale.
    return QString::number(distanceMiles(), 'f', 1) + u" mi"_s;
}

const StarRating &SearchDetailRecord::rating() const
{
    return isDoctor() ? doctor().rating() : location().rating();
}

QString SearchDetailRecord::directoryUpdatedText() const
{
    return isDoctor() ? doctor().directoryUpdatedText() : location().directoryUpdatedText();
}

Contacts SearchDetailRecord::contacts() const
{
    return isDoctor() ? doctor().contacts() : location().contacts();
}

std::optional<DoctorContactInfo> SearchDetailRecord::doctorContactInfo() const
{
    if (isDoctor())
        return doctor().contactInfo();
    return std::nullopt;
}

std::optional<LocationContactInfo> SearchDetailRecord::locationContactInfo() const
{
    if (isDoctor()) {
        // A doctor has these details only through a linked location, so without one there is
        // nothing to return.
        if (doctor().location())
            return doctor().location()->contactInfo();
        return std::nullopt;
    }
    return location().contactInfo();
}

const ProviderURLs &SearchDetailRecord::urls() const
{
    return isDoctor() ? doctor().urls() : location().urls();
}

QString SearchDetailRecord::bioHTML() const
{
    // Stays unset when the biography is missing or a location has no attributes; both then give
    // the empty text that hasBio() tests for.
    std::optional<QString> bio;
    if (isDoctor())
        bio = doctor().attributes().bioHtml();
    else if (location().attributes())
        bio = location().attributes()->bioHtml();
    if (!bio)
        return {};
    return u"<html><body style=\"zoom:2\"><style>a {color:black; text-decoration: none;}</style>"_s + *bio
        + u"</body></html>"_s;
}

QStringList SearchDetailRecord::locationChips() const
{
    if (!isLocation())
        return {};
    const Location &shown = location();
    QStringList chips;
    // An unset flag counts as false, so a chip needs a definite yes: walk-ins true, imaging unset
    // and lab draws true give "Walk-ins", "Has Lab".
    if (shown.openWhen().now().value_or(false))
        chips.append(u"Open Now"_s);
    if (shown.flags().acceptWalkIns().value_or(false))
        chips.append(u"Walk-ins"_s);
    if (shown.hasReservations())
        chips.append(u"Reserve Spot"_s);
    if (shown.flags().onsiteImaging().value_or(false))
        chips.append(u"Has Imaging"_s);
    if (shown.flags().onsiteLabDraws().value_or(false))
        chips.append(u"Has Lab"_s);
    return chips;
}

} // namespace vozurive
