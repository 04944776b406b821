#pragma once

#include "core/records/Contact.h"
#include "ui/widgets/Tappable.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

namespace vozurive {

class NamedSectionRegistry;
class UrlLauncher;

// Where a phone number's label stands relative to the number.
enum class PhoneNumberTypeLocation { top, bottom, right };

// "PhoneNumberTypeLocation." followed by the value's name.
QString toString(PhoneNumberTypeLocation location);

// One phone, fax or e-mail contact of a contact block: its icon and the number (with its label) or
// the address, in the link style. A tap (or Enter / Space) dials the number or writes to the
// address through the URL launcher; when that fails and the row is still on screen, a snack bar
// says "Unable to call " or "Unable to email " with the value as received.
class ClickableContact : public Tappable
{
    Q_OBJECT

public:
    ClickableContact(const Contact &contact, NamedSectionRegistry *bodyHeights, int index,
                     PhoneNumberTypeLocation numberTypeLocation, UrlLauncher *launcher,
                     QWidget *parent = nullptr);

    const Contact &contact() const { return m_contact; }
    int index() const { return m_index; }
    PhoneNumberTypeLocation numberTypeLocation() const { return m_numberTypeLocation; }

    bool isPhone() const { return m_contact.type() == ContactType::phone; }
    bool isEmail() const { return m_contact.type() == ContactType::email; }
    bool isFax() const { return m_contact.isFax(); }
    // The number in its display form, or the address unchanged; empty when there is neither.
    QString displayValue() const;
    // Material Icons name: "print" for a fax, "email" for an address, "phone" otherwise.
    QString icon() const;

    // "+1" followed by the number's digits, any "+1" in it dropped first.
    static QString dialledNumber(const QString &phoneNumber);
    // "tel:+1…" for a phone contact, "mailto:…" for an e-mail contact.
    QUrl uri() const;

    // Opens the dialer or the mail client; the result tells whether it opened.
    QCoro::Task<bool> launch();
    // What a tap does: launch, and on failure the snack bar.
    void activate();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QCoro::Task<> activateAsync();

    Contact m_contact;
    int m_index;
    PhoneNumberTypeLocation m_numberTypeLocation;
    UrlLauncher *m_launcher;
};

} // namespace vozurive
