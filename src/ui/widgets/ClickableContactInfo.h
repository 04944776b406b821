#pragma once

#include "core/records/Contacts.h"
#include "core/records/DoctorContactInfo.h"
#include "core/records/LocationContactInfo.h"

#include <QList>
#include <QWidget>
#include <optional>

namespace vozurive {

class ClickableContact;
class NamedSectionRegistry;
class UrlLauncher;

// The "Contact Information" block of a detail screen: the heading and at most three contact rows
// (Contacts::displayContacts), each with its label to the right of the number when the window is
// wider than 410, above it otherwise. No contact: an empty box. The block and its rows carry the
// keys "contacts", "contacts.header", "contact.<i>" and "contact.<i>.row" of the registry.
class ClickableContactInfo : public QWidget
{
    Q_OBJECT

public:
    // Throws VozuriveError "Invalid contactInfoParm" when both contact infos are none.
    ClickableContactInfo(const std::optional<DoctorContactInfo> &doctorContactInfo,
                         const std::optional<LocationContactInfo> &locationContactInfo,
                         NamedSectionRegistry *bodyHeights, UrlLauncher *launcher, int windowWidth,
                         QWidget *parent = nullptr);

    const Contacts &contacts() const { return m_contacts; }
    const QList<Contact> &displayContacts() const { return m_displayContacts; }
    const QList<ClickableContact *> &rows() const { return m_rows; }

    static constexpr int labelRightAboveWidth = 410;

    // The first phone number among the rows the block would show that is not a fax; none when there
    // is no such number (or no contact info at all).
    static std::optional<Contact>
    firstPhoneContact(const std::optional<DoctorContactInfo> &doctorContactInfo,
                      const std::optional<LocationContactInfo> &locationContactInfo);

private:
    static Contacts makeContacts(const std::optional<DoctorContactInfo> &doctorContactInfo,
                                 const std::optional<LocationContactInfo> &locationContactInfo);

    Contacts m_contacts;
    QList<Contact> m_displayContacts;
    QList<ClickableContact *> m_rows;
};

} // namespace vozurive
