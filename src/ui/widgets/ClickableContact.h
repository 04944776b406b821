#pragma once

#include "core/records/Contact.h"
#include "ui/widgets/Tappable.h"

#include <QUrl>
#include <qcoro/qcorotask.h>

namespace vozurive {

class CopyableText;
class NamedSectionRegistry;
class UrlLauncher;

// Where a phone number's label stands relative to the number.
enum class PhoneNumberTypeLocation { top, bottom, right };

// "PhoneNumberTypeLocation." followed by the value's name.
QString toString(PhoneNumberTypeLocation location);

// One phone, fax or e-mail contact of a contact block: its icon and the number (with its label) or
// the address, in the link style. A tap (or Enter / Space) dials the number or writes to the
// address through the URL launcher; when that fails and the row is still on screen, a snack bar
// says "Unable to call " or "Unable to email " with the value as received. Its "Copy" (context
// menu, Ctrl+C while focused, or assistive technology) copies the value as shown.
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
    static QUrl uriOf(const Contact &contact);

    // Opens the dialer or the mail client; the result tells whether it opened.
    QCoro::Task<bool> launch();
    // Opens the contact's link when the launcher can; false when there is no launcher, no value or
    // no application for it.
    static QCoro::Task<bool> launchContact(Contact contact, UrlLauncher *launcher);
    // What a tap does: launch, and on failure the snack bar.
    void activate();
    // What a tap on any widget that calls or writes to `contact` does: launch it, and when that
    // fails while `anchor` is still on screen, the snack bar "Unable to call " or "Unable to email "
    // with the value as received. An error is logged; the screen keeps what it shows.
    static void activateContact(const Contact &contact, UrlLauncher *launcher, QWidget *anchor);

    // The row's "Copy" action and context menu.
    CopyableText *copyable() const { return m_copyable; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Contact m_contact;
    int m_index;
    PhoneNumberTypeLocation m_numberTypeLocation;
    UrlLauncher *m_launcher;
    CopyableText *m_copyable;
};

} // namespace vozurive
