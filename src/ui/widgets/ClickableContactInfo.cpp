/*
 * Assembles a heading and a stack of contact rows from a doctor's and a location's contact
 * details. The contacts are gathered in the constructor's initializer list, where missing input
 * throws before any child widget exists; the constructor body then builds the rows and falls back
 * to an empty box on an exception. firstPhoneContact() searches the same display list without
 * creating a widget, so its answer agrees with the rows.
 */
#include "ui/widgets/ClickableContactInfo.h"

#include "core/log/CustomLogger.h"
#include "core/log/VozuriveError.h"
#include "ui/widgets/BorderContainer.h"
#include "ui/widgets/BoxNoOp.h"
#include "ui/widgets/ClickableContact.h"
#include "ui/widgets/NamedSectionHeight.h"
#include "ui/widgets/SectionHeading.h"

#include <QVBoxLayout>

namespace vozurive {

using namespace Qt::StringLiterals;

// Runs in the initializer list, outside the constructor's try block, so its exception reaches the
// caller and does not end in the empty box.
Contacts ClickableContactInfo::makeContacts(const std::optional<DoctorContactInfo> &doctorContactInfo,
                                            const std::optional<LocationContactInfo> &locationContactInfo)
{
    if (!doctorContactInfo && !locationContactInfo)
        throw VozuriveError(u"Invalid contactInfoParm"_s);
    return Contacts(doctorContactInfo, locationContactInfo);
}

std::optional<Contact>
ClickableContactInfo::firstPhoneContact(const std::optional<DoctorContactInfo> &doctorContactInfo,
                                        const std::optional<LocationContactInfo> &locationContactInfo)
{
    if (!doctorContactInfo && !locationContactInfo)
        return std::nullopt;
    for (const Contact &contact : Contacts(doctorContactInfo, locationContactInfo).displayContacts()) {
        if (contact.type() == ContactType::phone && !contact.isFax())
            return contact;
    }
    return std::nullopt;
}

// Members are initialized in the order of their declaration, so m_contacts has to stay declared
// before m_displayContacts, which is computed from it.
ClickableContactInfo::ClickableContactInfo(const std::optional<DoctorContactInfo> &doctorContactInfo,
                                           const std::optional<LocationContactInfo> &locationContactInfo,
                                           NamedSectionRegistry *bodyHeights, UrlLauncher *launcher,
                                           int windowWidth, QWidget *parent)
    : QWidget(parent)
    , m_contacts(makeContacts(doctorContactInfo, locationContactInfo))
    , m_displayContacts(m_contacts.displayContacts())
{
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->setSpacing(0);
    try {
        if (m_displayContacts.isEmpty()) {
            box->addWidget(new BoxNoOp);
            return;
        }
        // The comparison is strict: a width of 410 puts the labels on top, 411 puts them at the
        // right. The width is not stored, so a later resize does not move them.
        const PhoneNumberTypeLocation where = windowWidth > labelRightAboveWidth
            ? PhoneNumberTypeLocation::right
            : PhoneNumberTypeLocation::top;
        auto *column = new QWidget;
        auto *items = new QVBoxLayout(column);
        items->setContentsMargins(0, 0, 0, 0);
        items->setSpacing(0);
        SectionHeading::Options heading;
        heading.fontSize = 14;
        heading.ellipsis = true;
        auto *header = new SectionHeading(u"Contact Information"_s, heading);
        items->addWidget(header);

        auto *list = new QWidget;
        auto *rows = new QVBoxLayout(list);
        rows->setContentsMargins(0, 0, 0, 0);
        rows->setSpacing(0);
        for (int i = 0; i < m_displayContacts.size(); ++i) {
            // The position in the list also becomes the number in the row's registry keys, so the
            // first row is "contact.0".
            auto *row = new ClickableContact(m_displayContacts.at(i), bodyHeights, i, where, launcher);
            m_rows.append(row);
            rows->addWidget(row);
        }
        items->addWidget(new BorderContainer(u"contacts.list"_s, list));
        auto *block = new BorderContainer(u"ClickableContactInfo"_s, column);
        if (bodyHeights) {
            bodyHeights->section(u"contacts.header"_s).attach(header);
            bodyHeights->section(u"contacts"_s).attach(block);
        }
        box->addWidget(block);
    } catch (const std::exception &error) {
        clog().error(u"ClickableContactInfo.build - "_s + QString::fromUtf8(error.what()), error);
        // Only direct children are collected because each deletes its own descendants; a recursive
        // list would hold pointers that are already deleted by the time they are reached. m_rows
        // is emptied as well, so that rows() does not offer rows of the abandoned block.
        qDeleteAll(findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly));
        m_rows.clear();
        box->addWidget(new BoxNoOp);
    }
}

} // namespace vozurive
